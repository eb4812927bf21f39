#pragma once
// Applying a decided quote review bundle. The owning hub or the cloud decides
// a review once, either with a new offer that replaces the quote ("newOffer")
// or by linking the quote to an order ("linkOrder"); every device applies the
// decision as one all-or-nothing unit inside a store savepoint: the review is
// stored immutably, the review and conversion floors are raised, the reviewed
// quote is rewritten (keeping a local deletion) and its pending local edits
// retired, the replacing quote and its document event are written, rows that
// waited in the review buffer are applied, and this device's intent is closed.
//
// Applying the same bundle again changes nothing; a different bundle with the
// same id, or another review of the same quote, is refused.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/schema.h"
#include "core/store/store_error.h"

namespace tovra::store {

class Store;

StoreResult<void> apply_quote_review_decision(Store& store, const nlohmann::json& bundle);

// Takes the review bundle out of a message (its member "bundle", parsed when
// it is text, else the message itself) and applies it.
StoreResult<void> parse_quote_review_bundle(Store& store, const nlohmann::json& message);

// The member's text; otherwise "Missing review <member>".
StoreResult<std::string> require_review_text(const nlohmann::json& bundle, std::string_view member);

// The row's deleted_at value, absent when the row has no such member.
std::optional<nlohmann::json> stored_row_deleted_at(const StoredRow& row);

}  // namespace tovra::store
