#include "core/domain/documents/document_history.h"

#include "core/domain/documents/document_nodes.h"
#include "core/store/store.h"
#include "core/store/stored_json.h"

namespace tovra::store {
namespace {

using nlohmann::json;

// The manifest travels between devices and is compared for exact equality:
// the texts, the array orders and the integer kind of the zero defaults are
// part of that format.
constexpr std::string_view kDocumentManifestText = R"manifest(
{
 "sales_quotes": {
  "headerDefaults": {
   "number": "",
   "date": "",
   "customerId": "",
   "remarks": "",
   "validUntil": "",
   "subtotal": 0,
   "tax": 0,
   "freight": 0,
   "total": 0
  },
  "lineDefaults": {
   "id": "",
   "productId": "",
   "unitId": "",
   "taxCodeId": "",
   "discountType": "",
   "sourceLocationId": "",
   "sourceSublocationId": "",
   "documentLineNote": "",
   "sku": "",
   "description": "",
   "lineNumber": 0,
   "discountValue": 0,
   "quantity": 0,
   "unitPrice": 0,
   "lineTotal": 0
  },
  "lineTable": "sales_quote_lines",
  "parentColumn": "salesQuoteId",
  "editableStatuses": [
   "draft",
   "sent",
   "declined"
  ],
  "pricing": {
   "mode": [
    "disabled",
    "inclusive",
    "exclusive"
   ],
   "rounding": [
    "nearest",
    "up",
    "down"
   ]
  },
  "creationStatuses": [
   "draft",
   "sent",
   "accepted",
   "declined"
  ]
 },
 "sales_orders": {
  "headerDefaults": {
   "number": "",
   "date": "",
   "customerId": "",
   "paymentTermId": "",
   "priceLevelId": "",
   "billingAddressId": "",
   "shippingAddressId": "",
   "taxCodeId": "",
   "salesRepId": "",
   "customerReference": "",
   "validUntil": "",
   "terms": "",
   "salesRep": "",
   "remarks": "",
   "subtotal": 0,
   "tax": 0,
   "freight": 0,
   "total": 0
  },
  "lineDefaults": {
   "id": "",
   "productId": "",
   "unitId": "",
   "taxCodeId": "",
   "discountType": "",
   "sourceLocationId": "",
   "sourceSublocationId": "",
   "documentLineNote": "",
   "sku": "",
   "description": "",
   "lineNumber": 0,
   "discountValue": 0,
   "quantity": 0,
   "unitPrice": 0,
   "lineTotal": 0
  },
  "lineTable": "sales_order_lines",
  "parentColumn": "salesOrderId",
  "editableStatuses": [
   "draft",
   "open"
  ],
  "pricing": {
   "mode": [
    "disabled",
    "inclusive",
    "exclusive"
   ],
   "rounding": [
    "nearest",
    "up",
    "down"
   ]
  },
  "creationStatuses": [
   "draft",
   "open",
   "cancelled"
  ]
 },
 "purchase_orders": {
  "headerDefaults": {
   "number": "",
   "date": "",
   "expectedDate": "",
   "supplierId": "",
   "paymentTermId": "",
   "supplierAddressId": "",
   "shipToLocationId": "",
   "taxCodeId": "",
   "supplierReference": "",
   "requestedBy": "",
   "remarks": "",
   "subtotal": 0,
   "tax": 0,
   "freight": 0,
   "total": 0
  },
  "lineDefaults": {
   "id": "",
   "productId": "",
   "unitId": "",
   "taxCodeId": "",
   "discountType": "",
   "sourceLocationId": "",
   "sourceSublocationId": "",
   "documentLineNote": "",
   "sku": "",
   "description": "",
   "lineNumber": 0,
   "discountValue": 0,
   "quantity": 0,
   "unitPrice": 0,
   "lineTotal": 0
  },
  "lineTable": "purchase_order_lines",
  "parentColumn": "purchaseOrderId",
  "editableStatuses": [
   "draft",
   "open",
   "ordered"
  ],
  "pricing": {
   "mode": [
    "disabled",
    "inclusive",
    "exclusive"
   ],
   "rounding": [
    "nearest",
    "up",
    "down"
   ]
  },
  "creationStatuses": [
   "draft",
   "open",
   "ordered",
   "received",
   "cancelled"
  ]
 }
})manifest";

}  // namespace

const json& document_manifest() {
  static const json manifest = json::parse(kDocumentManifestText);
  return manifest;
}

bool is_document_table(std::string_view table) { return document_manifest().contains(table); }

StoreResult<std::vector<DocumentHead>> load_document_heads(Store& store, std::string_view table,
                                                           std::string_view record_id) {
  TOVRA_TRY(ensure_document_node_tables(store.connection()));
  auto statement =
      TOVRA_TRY(store.connection().cached("SELECT operation_id,parent_id,snapshot,accepted,active FROM "
                                          "sync_document_nodes WHERE company_id=?1 AND "
                                          "table_name=?2 AND record_id=?3"));
  statement.bind_all(store.company_id(), table, record_id);
  std::vector<DocumentHead> heads;
  while (TOVRA_TRY(statement.step())) {
    DocumentHead head;
    head.operation_id = statement.column_text(0);
    head.parent_id = statement.column_optional_text(1);
    head.snapshot = TOVRA_TRY(parse_stored_json(statement.column_text(2)));
    head.accepted = statement.column_int64(3) != 0;
    head.active = statement.column_int64(4) != 0;
    heads.push_back(std::move(head));
  }
  return heads;
}

StoreResult<void> apply_document_event(Store& store, const json& event) {
  static constexpr std::string_view kRequired[] = {"tableName", "recordId", "operationId", "mutationId",
                                                   "actorDeviceId"};
  for (std::string_view key : kRequired) {
    if (!json_text_value(event, key)) return refuse("Missing " + std::string(key));
  }
  DocumentNode node;
  node.operation_id = *json_text_value(event, "operationId");
  node.parent_id = json_text_value(event, "parentId");
  node.snapshot = json_member(event, "snapshot");
  node.accepted = true;
  node.active = true;
  return record_document_node(store, *json_text_value(event, "tableName"), *json_text_value(event, "recordId"), node,
                              *json_text_value(event, "mutationId"), *json_text_value(event, "actorDeviceId"),
                              std::nullopt);
}

StoreResult<void> rebuild_document_projections(Store& store) {
  TOVRA_TRY(ensure_document_node_tables(store.connection()));
  auto statement = TOVRA_TRY(store.connection().prepare(
      "SELECT DISTINCT table_name,record_id FROM sync_document_nodes WHERE company_id=?1"));
  statement.bind(1, store.company_id());
  while (TOVRA_TRY(statement.step())) {
    // Projection of a document's current snapshot onto its header and line
    // rows belongs to the document snapshot code, which this build does not
    // have yet: the history stays authoritative and is projected once it does.
  }
  return {};
}

}  // namespace tovra::store
