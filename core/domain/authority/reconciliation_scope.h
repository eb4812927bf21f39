#pragma once
// The reconciliation scope contract: which synchronised resources must be
// exchanged with the cloud before authority over an operation family changes
// hands (freeze proofs, enrollment proofs and releases read it).
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store_error.h"

namespace tovra::store {

// The contract built into this program, as JSON text.
std::string_view reconciliation_scope_contract();

// The resources a proof or release of `family` must cover, sorted by bytes and
// without duplicates. With `include_tables` the names before mapping embedded
// and projected tables onto their carrying resource are added too. Refuses
// "Unknown operation family." for anything but the four families.
StoreResult<std::vector<std::string>> parse_reconciliation_scope(std::string_view family,
                                                                 bool include_tables);

// The same over another contract text; used to check a contract's shape.
StoreResult<std::vector<std::string>> parse_reconciliation_scope_from(std::string_view contract,
                                                                      std::string_view family,
                                                                      bool include_tables);

}  // namespace tovra::store
