#include "core/bridge/jobs/rows.h"

#include <fmt/format.h>

#include <utility>

#include "core/bridge/argument_checks.h"
#include "core/bridge/jobs/lan_terminal_rules.h"
#include "core/bridge/workspace_read.h"
#include "core/bridge/workspace_thread.h"
#include "core/domain/documents/document_row_guard.h"
#include "core/domain/documents/workflow_write_guard.h"
#include "core/store/json_text.h"
#include "core/store/list_query/instance_registry.h"
#include "core/store/search.h"
#include "core/store/stored_json.h"
#include "core/store/text.h"

namespace tovra::bridge {

namespace {

// The stored version plus one when it is a non-negative integer, else 1; the
// largest version stays where it is rather than wrapping round.
std::int64_t next_row_version(const store::StoredRow& stored) {
  auto version = store::json_integer_member(stored, "version");
  if (!version || *version < 0) return 1;
  return *version == INT64_MAX ? *version : *version + 1;
}

// After the workspace rolled back a transaction that stayed open too long,
// the app's writes still belong to that transaction until it ends it: saved
// on their own they would land without the rest of their work.
Result<void> refuse_after_expired_transaction(const OpenWorkspace& workspace, std::int64_t handle) {
  if (!workspace.expired_transaction_id) return {};
  return std::unexpected(Error(fmt::format(
      "{}: transaction {} on workspace {} was rolled back because it stayed open too long; this write was "
      "not saved. End the transaction and do the work again.",
      kTransactionExpiredCode, *workspace.expired_transaction_id, handle)));
}

}  // namespace

Result<void> check_row_call(std::string_view table, RowCallUse use) {
  const store::TableDescriptor* descriptor = store::schema_table_by_name(table);
  if (descriptor == nullptr) return {};
  switch (descriptor->row_calls) {
    case store::RowCallAccess::ReadWrite:
      return {};
    case store::RowCallAccess::ReadOnly:
      if (use == RowCallUse::Read) return {};
      return std::unexpected(Error(fmt::format(
          "{} is written only by the workspace itself: its rows can be read, but not saved or deleted",
          table)));
    case store::RowCallAccess::None:
      break;
  }
  return std::unexpected(Error(fmt::format(
      "{} holds the workspace's own records: its rows cannot be read, saved or deleted by table name",
      table)));
}

RowWriteKind row_write_kind(WriteKind kind) {
  return kind == WriteKind::localCredential ? RowWriteKind::LocalCredential : RowWriteKind::Business;
}

Result<store::RowWrite> prepare_row_write(OpenWorkspace& workspace, std::string_view table,
                                          RowWriteKind kind) {
  const bool business = kind == RowWriteKind::Business;
  // The table rule's verdict takes effect only when a row is handed to the
  // save.
  auto verdict = check_lan_terminal_table(workspace.lan_terminal, table, business);
  auto bound = store::bind_schema_table(*workspace.store, table);
  if (!bound) return std::unexpected(Error(bound.error()));
  store::RowWrite write;
  write.bound = *bound;
  write.business = business;
  if (!verdict) {
    write.row_check = [refusal = verdict.error().text()](
                          const store::StoredRow&) -> std::optional<std::string> { return refusal; };
  }
  return write;
}

Result<void> save_workspace_row(OpenWorkspace& workspace, std::string_view table, const store::StoredRow& row,
                                RowWriteKind kind, bool record) {
  const bool business = kind == RowWriteKind::Business;
  auto invoice = check_lan_invoice_write(workspace, table, row, business, LanInvoiceWriteForm::Row);
  if (!invoice) return invoice;
  if (business) {
    auto workflow = store::guard_direct_workflow_write(*workspace.store, table, row);
    if (!workflow) return std::unexpected(Error(workflow.error()));
    auto guarded = store::guard_document_row_write(*workspace.store, table, row);
    if (!guarded) return std::unexpected(Error(guarded.error()));
  }
  auto write = prepare_row_write(workspace, table, kind);
  if (!write) return std::unexpected(write.error());
  write->business = write->business && record;
  auto saved = store::store_save_row_checked(*write, row);
  if (!saved) return std::unexpected(Error(saved.error()));
  return {};
}

Result<void> rows_save_row(WorkspaceRegistry& registry, std::int64_t handle, const std::string& table,
                           const store::StoredRow& row, RowWriteKind kind) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  if (auto refused = refuse_after_expired_transaction(**workspace, handle); !refused)
    return std::unexpected(refused.error());
  return save_workspace_row(**workspace, table, row, kind, true);
}

Result<void> rows_save_rows(WorkspaceRegistry& registry, std::int64_t handle, const std::string& table,
                            const std::vector<store::StoredRow>& rows, RowWriteKind kind) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  if (auto refused = refuse_after_expired_transaction(**workspace, handle); !refused)
    return std::unexpected(refused.error());
  OpenWorkspace& open = **workspace;
  return store::store_in_savepoint(*open.store, [&]() -> Result<void> {
    for (const store::StoredRow& row : rows) {
      auto saved = save_workspace_row(open, table, row, kind, true);
      if (!saved) return saved;
    }
    return {};
  });
}

Result<bool> rows_delete_row(WorkspaceRegistry& registry, std::int64_t handle, const std::string& table,
                             const std::string& id, const std::string& deleted_at, RowWriteKind kind) {
  auto workspace = registry.lookup(handle);
  if (!workspace) return std::unexpected(workspace.error());
  if (auto refused = refuse_after_expired_transaction(**workspace, handle); !refused)
    return std::unexpected(refused.error());
  OpenWorkspace& open = **workspace;
  auto write = prepare_row_write(open, table, kind);
  if (!write) return std::unexpected(write.error());
  // A blank time would hide the row from the live lists while it still
  // counted as not deleted everywhere else.
  if (store::is_blank(deleted_at)) return std::unexpected(Error("a deletion needs the time it was made"));
  auto stored = store::store_get_row(write->bound, id);
  if (!stored) return std::unexpected(Error(stored.error()));
  if (!*stored) return false;
  auto invoice = check_lan_invoice_write(open, table, **stored, kind == RowWriteKind::Business,
                                         LanInvoiceWriteForm::Delete);
  if (!invoice) return std::unexpected(invoice.error());
  store::StoredRow row = std::move(**stored);
  row["version"] = next_row_version(row);
  row["deleted_at"] = deleted_at;
  row["updated_at"] = deleted_at;
  if (kind == RowWriteKind::Business) {
    auto guarded = store::guard_document_row_write(*open.store, table, row);
    if (!guarded) return std::unexpected(Error(guarded.error()));
  }
  auto saved = store::store_save_row_checked(*write, row);
  if (!saved) return std::unexpected(Error(saved.error()));
  return true;
}

Result<std::string> rows_read_all(store::Store& store, const std::string& table) {
  auto bound = store::bind_schema_table(store, table);
  if (!bound) return std::unexpected(Error(bound.error()));
  auto rows = store::store_list_live_rows(*bound);
  if (!rows) return std::unexpected(Error(rows.error()));
  return store::rows_json_text(*rows);
}

Result<std::optional<std::string>> rows_read_by_id(store::Store& store, const std::string& table,
                                                   const std::string& id) {
  auto bound = store::bind_schema_table(store, table);
  if (!bound) return std::unexpected(Error(bound.error()));
  auto row = store::store_get_row(*bound, id);
  if (!row) return std::unexpected(Error(row.error()));
  if (!*row) return std::optional<std::string>();
  return std::optional<std::string>(store::canonical_json(**row));
}

Result<std::vector<std::string>> rows_search(store::Store& store, const std::string& kind, const std::string& query) {
  auto ids = store::search_entities(store, kind, query);
  if (!ids) return std::unexpected(Error(ids.error()));
  return std::move(*ids);
}

Result<std::string> rows_sellable_products(store::Store& store) {
  auto bound = store::bind_schema_table(store, "products");
  if (!bound) return std::unexpected(Error(bound.error()));
  auto rows = store::list_sellable_products(*bound);
  if (!rows) return std::unexpected(Error(rows.error()));
  return store::rows_json_text(*rows);
}

// ---- Bridge functions

Result<void> api::save_row(std::int64_t handle, std::string table, std::string row_json,
                           WriteKind write_kind) {
  auto row = parse_row_json(row_json);
  if (!row) return std::unexpected(row.error());
  if (auto refused = check_row_call(table, RowCallUse::Write); !refused) return refused;
  return run_on_workspace_thread([handle, table = std::move(table), row = std::move(*row),
                                  kind = row_write_kind(write_kind)](WorkspaceRegistry& registry) {
    return rows_save_row(registry, handle, table, row, kind);
  });
}

Result<void> api::save_rows(std::int64_t handle, std::string table, std::string rows_json,
                            WriteKind write_kind) {
  auto rows = parse_rows_json(rows_json);
  if (!rows) return std::unexpected(rows.error());
  if (auto refused = check_row_call(table, RowCallUse::Write); !refused) return refused;
  return run_on_workspace_thread([handle, table = std::move(table), rows = std::move(*rows),
                                  kind = row_write_kind(write_kind)](WorkspaceRegistry& registry) {
    return rows_save_rows(registry, handle, table, rows, kind);
  });
}

Result<bool> api::delete_row(std::int64_t handle, std::string table, std::string id, std::string deleted_at,
                             WriteKind write_kind) {
  if (auto refused = check_row_call(table, RowCallUse::Write); !refused)
    return std::unexpected(refused.error());
  return run_on_workspace_thread([handle, table = std::move(table), id = std::move(id),
                                  deleted_at = std::move(deleted_at),
                                  kind = row_write_kind(write_kind)](WorkspaceRegistry& registry) {
    return rows_delete_row(registry, handle, table, id, deleted_at, kind);
  });
}

Result<std::string> api::read_all(ReadHandle handle, std::string table) {
  if (auto refused = check_row_call(table, RowCallUse::Read); !refused)
    return std::unexpected(refused.error());
  return run_workspace_read(handle, [&](store::Store& store) { return rows_read_all(store, table); });
}

Result<std::optional<std::string>> api::read_by_id(ReadHandle handle, std::string table, std::string id) {
  if (auto refused = check_row_call(table, RowCallUse::Read); !refused)
    return std::unexpected(refused.error());
  return run_workspace_read(handle, [&](store::Store& store) { return rows_read_by_id(store, table, id); });
}

Result<std::vector<std::string>> api::search_workspace(ReadHandle handle, std::string kind, std::string query) {
  return run_workspace_read(handle, [&](store::Store& store) { return rows_search(store, kind, query); });
}

Result<std::string> api::sellable_products(ReadHandle handle) {
  return run_workspace_read(handle, [](store::Store& store) { return rows_sellable_products(store); });
}

Result<std::string> api::query_list(ReadHandle handle, std::string request_json) {
  const auto list_handle = static_cast<std::uint64_t>(handle.value());
  auto request = store::list_query::accept_list_request(list_handle, request_json);
  if (!request) return std::unexpected(Error(std::move(request).error()));
  return run_workspace_read(handle, [&](store::Store& store) -> Result<std::string> {
    auto answer = store::list_query::answer_list_request(store, list_handle, *request);
    if (!answer) return std::unexpected(Error(std::move(answer).error()));
    return std::move(*answer);
  });
}

void api::forget_list_instance(std::int64_t handle, std::string instance) {
  store::list_query::forget_list_instance(static_cast<std::uint64_t>(handle), instance);
}

}  // namespace tovra::bridge
