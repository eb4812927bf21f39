#pragma once
// Quote conversion sync tables. Converting a quote into an order is decided
// once by the owning hub or the cloud; the decision comes back as an
// immutable conversion bundle. Rows that belong to a conversion that has not
// arrived wait in a buffer. The protocol is negotiated per company: whether
// the peer supports conversions, whether conversion sync is enabled, and
// whether the conversion floor has been reached.
//
// Tables (all keyed by company_id first): the batch of
// ensure_quote_conversion_tables creates sync_quote_conversion_capability,
// sync_quote_conversions, sync_quote_conversion_intents and
// sync_quote_conversion_buffer; sync_quote_conversion_support and
// sync_quote_conversion_floor are created by their own writers. None of the
// operations opens a savepoint except the bundle application.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "core/store/store_error.h"

namespace tovra::store {

class Store;

StoreResult<void> ensure_quote_conversion_tables(Store& store);

StoreResult<void> set_quote_conversion_enabled(Store& store, bool enabled);
StoreResult<void> set_quote_conversion_supported(Store& store, bool supported);
// Creates the floor table when missing; the floor never falls.
StoreResult<void> set_quote_conversion_floor(Store& store, bool active);

// The company's enabled flag; false without a row.
StoreResult<bool> quote_conversion_enabled(Store& store);
StoreResult<bool> has_active_quote_conversion_intent(Store& store, std::string_view source_id);
// True as soon as the company has a floor row, whatever its value; false on
// any failure (a missing table included).
bool quote_conversion_floor_exists(Store& store);

// Stored conversion bodies by id; one unreadable body fails the listing.
StoreResult<std::vector<nlohmann::json>> list_quote_conversions(Store& store);
// The stored conversion of this id / of this source quote, if any.
StoreResult<std::optional<nlohmann::json>> quote_conversion_body(Store& store, std::string_view conversion_id);
StoreResult<std::optional<nlohmann::json>> read_quote_conversion_body(Store& store, std::string_view source_id);

// Buffers `row` of (table, record) until its conversion (the row's
// conversionId, else conversion_id) arrives: true when buffered, false when
// the row names no conversion or the conversion is stored already (the
// caller then applies the row itself).
StoreResult<bool> upsert_quote_conversion_buffer(Store& store, std::string_view table, std::string_view record_id,
                                                 const nlohmann::json& row);

// Stamps an outgoing change payload with the protocol markers the company
// negotiated: __origin_protocol_version 1 when the peer supports conversions,
// __review_protocol_version 1 when it supports reviews and no older business
// write is queued. Failed reads stamp nothing.
void quote_sync_capabilities(Store& store, nlohmann::json& payload);

// Takes the conversion bundle out of a message (its member "bundle", parsed
// when it is text, else the message itself) and applies it with
// apply_decided_quote_conversion.
StoreResult<void> apply_quote_conversion_bundle(Store& store, const nlohmann::json& message);

// Applies one decided conversion bundle, all or nothing, inside its own
// savepoint (quote_conversion_apply.cpp).
StoreResult<void> apply_decided_quote_conversion(Store& store, const nlohmann::json& bundle);

}  // namespace tovra::store
