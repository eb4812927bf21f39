#pragma once
// Quote review sync tables. A quote synchronised under the older protocol is
// not edited in place elsewhere: a review is submitted and decided once by the
// owning hub or the cloud, and the decision comes back as an immutable review
// bundle (quote_review_bundle.h). Rows that name a review that has not arrived
// wait in a buffer.
//
// Tables (created together by ensure_quote_review_tables, all keyed by
// company_id first): sync_quote_review_capability, sync_quote_reviews,
// sync_quote_review_intents, sync_quote_review_buffer. None of the operations
// opens a savepoint.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

inline constexpr std::string_view kLegacyQueueReviewRequired =
    "LEGACY_QUEUE_REVIEW_REQUIRED: older queued business originals must finish or receive separate recovery "
    "before new business writes. Review decisions and retries remain available; originals were not changed.";

StoreResult<void> ensure_quote_review_tables(Store& store);

// supported and enabled take the new values; the floor only rises.
StoreResult<void> set_quote_review_capability(Store& store, bool supported, bool enabled, bool floor);

// The company's enabled flag; false without a row.
StoreResult<bool> quote_review_enabled(Store& store);
// The company's supported / floor flag; false on any failure (no table, no
// row). They do not create the tables.
bool quote_review_supported(Store& store);
bool quote_review_floor(Store& store);

StoreResult<bool> has_active_quote_review_intent(Store& store, std::string_view source_id);

// Stored review bodies by id; an unreadable body fails the whole listing.
StoreResult<std::vector<nlohmann::json>> list_quote_reviews(Store& store);
// The stored review of this id / of this reviewed quote, if any.
StoreResult<std::optional<nlohmann::json>> quote_review_body(Store& store, std::string_view review_id);
StoreResult<std::optional<nlohmann::json>> quote_review_body_by_source(Store& store, std::string_view source_id);

// Buffers `row` of (table, record) until review `review_id` arrives: true
// when buffered (a later row for the same key replaces the earlier one), false
// when the review is stored already and the caller must apply the row itself.
StoreResult<bool> upsert_quote_review_buffer(Store& store, std::string_view table, std::string_view record_id,
                                             const nlohmann::json& row, std::string_view review_id);

// True when the company has queued business writes of the older protocol
// (any operation but the three archives, whose payload is missing or carries
// neither a __legacy_quote_review nor a __review_protocol_version of 1). A
// failed test counts as none. Does not create the review tables.
bool older_business_writes_queued(Store& store);

// The guard before business writes: once the review floor is raised, refuses
// with kLegacyQueueReviewRequired while older business writes remain queued.
// Failed reads count as floor 0 / nothing queued.
StoreResult<void> legacy_queue_review_required(Store& store);

}  // namespace tovra::store
