#include "core/bridge/jobs/documents.h"

#include <fmt/format.h>

#include "core/bridge/argument_checks.h"
#include "core/bridge/workspace_read.h"
#include "core/bridge/workspace_thread.h"
#include "core/domain/documents/document_edit_view.h"
#include "core/store/json_text.h"

namespace tovra::bridge {

Result<store::DocumentSchema> document_schema(store::Store& store, DocumentKind kind) {
  store::StoreResult<store::DocumentSchema> schema = [&] {
    switch (kind) {
      case DocumentKind::salesOrder:
        return store::sales_order_document_schema(store);
      case DocumentKind::purchaseOrder:
        return store::purchase_order_document_schema(store);
      case DocumentKind::salesQuote:
        return store::sales_quote_document_schema(store);
    }
    return store::StoreResult<store::DocumentSchema>(std::unexpected(store::StoreError::write_refused(
        fmt::format("document kind {} is not known", static_cast<std::int32_t>(kind)))));
  }();
  if (!schema) return std::unexpected(Error(schema.error()));
  return *schema;
}

Result<std::string> documents_lines(store::Store& store, DocumentKind kind, const std::string& document_id) {
  auto schema = document_schema(store, kind);
  if (!schema) return std::unexpected(schema.error());
  auto lines = store::list_rows_by_parent(*schema, document_id);
  if (!lines) return std::unexpected(Error(lines.error()));
  return store::rows_json_text(*lines);
}

Result<std::string> documents_next_number(store::Store& store, DocumentKind kind, const std::string& prefix) {
  auto schema = document_schema(store, kind);
  if (!schema) return std::unexpected(schema.error());
  auto number = store::next_document_number_for_schema(*schema, prefix);
  if (!number) return std::unexpected(Error(number.error()));
  return std::move(*number);
}

Result<std::string> documents_edit_view(WorkspaceRegistry& registry, std::int64_t handle, DocumentKind kind,
                                        const std::string& record_id, const nlohmann::json& pricing) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  store::Store& store = *(*workspace)->store;
  auto schema = document_schema(store, kind);
  if (!schema) return std::unexpected(schema.error());
  auto view = store::build_document_edit_view(store, schema->header.table->name, record_id, pricing);
  if (!view) return std::unexpected(Error(view.error()));
  return store::canonical_json(*view);
}

// ---- Bridge functions

Result<std::string> api::document_lines(ReadHandle handle, DocumentKind kind, std::string document_id) {
  return run_workspace_read(handle,
                            [&](store::Store& store) { return documents_lines(store, kind, document_id); });
}

Result<std::string> api::document_edit_view(std::int64_t handle, DocumentKind kind, std::string id,
                                            std::string pricing_json) {
  auto pricing = parse_json_text(pricing_json);
  if (!pricing) return std::unexpected(pricing.error());
  return run_on_workspace_thread(
      [handle, kind, id = std::move(id), pricing = std::move(*pricing)](WorkspaceRegistry& registry) {
        return documents_edit_view(registry, handle, kind, id, pricing);
      });
}

Result<std::string> api::next_document_number(ReadHandle handle, DocumentKind kind, std::string prefix) {
  return run_workspace_read(handle,
                            [&](store::Store& store) { return documents_next_number(store, kind, prefix); });
}

}  // namespace tovra::bridge
