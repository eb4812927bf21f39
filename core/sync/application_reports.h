#pragma once
// Application reports: every replica (the hub and each terminal installation,
// by replica id and incarnation) reports which changes it has applied. The
// store keeps the latest report of each replica incarnation with a flag that
// says whether the receiver acknowledged it, the counter reports take their
// numbers from, and the incarnations of terminal replicas.
//
// A stored report body is the compact canonical JSON text of the report
// object (members in byte order), so serialising the same report again gives
// the same text; the acknowledgement matches on that text.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "core/store/sqlite.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

inline constexpr std::string_view kAcknowledgementDoesNotConfirm =
    "The acknowledgement does not confirm this application report.";
inline constexpr std::string_view kStoredReportUnreadable = "Stored application report is unreadable.";

// Creates application_report_sequences, application_acknowledgements and
// terminal_incarnations with their two partial unique indexes, as one batch.
StoreResult<void> ensure_application_report_tables(Store& store);

// Whether `acknowledgement` confirms `report` for `company_id` (the checks of
// acknowledge_application_report, without the store).
bool acknowledgement_confirms_report(std::string_view company_id, const nlohmann::json& report,
                                     const nlohmann::json& acknowledgement);

// Marks the stored report acknowledged when the acknowledgement confirms it;
// refuses otherwise. When the stored row has meanwhile been replaced by a
// newer report, nothing changes and the call still succeeds.
StoreResult<void> acknowledge_application_report(Store& store, const nlohmann::json& report,
                                                 const nlohmann::json& acknowledgement);

// The company's unacknowledged report bodies, by replica id and incarnation.
// One unreadable body fails the whole listing.
StoreResult<std::vector<nlohmann::json>> list_unacknowledged_application_reports(Store& store);

}  // namespace tovra::store
