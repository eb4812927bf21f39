#pragma once
// Document reads of the workspace: the live lines of one document and the
// next free document number, for the kind of document the app names.

#include <cstdint>
#include <string>

#include "bridge/generated/records.h"
#include "core/bridge/registry.h"
#include "core/domain/documents/document_numbers.h"

namespace tovra::bridge {

// The header table, line table and parent column of the kind, bound to the
// store.
Result<store::DocumentSchema> document_schema(store::Store& store, DocumentKind kind);

// ---- Read bodies (run_workspace_read: on a reader, or on the workspace
// thread inside the app's transaction)

// The document's live lines of the workspace company, by line_number, as a
// JSON array text.
Result<std::string> documents_lines(store::Store& store, DocumentKind kind, const std::string& document_id);
Result<std::string> documents_next_number(store::Store& store, DocumentKind kind, const std::string& prefix);

// ---- Job bodies (run on the workspace thread)

// The document's edit view (core/domain/documents/document_edit_view.h) as compact JSON
// text.
Result<std::string> documents_edit_view(WorkspaceRegistry& registry, std::int64_t handle, DocumentKind kind,
                                        const std::string& record_id, const nlohmann::json& pricing);

}  // namespace tovra::bridge
