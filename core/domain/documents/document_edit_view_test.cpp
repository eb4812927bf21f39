// The pieces of the document edit view that decide on their own: the head of
// a document's history and the snapshot built from rows.
#include "core/domain/documents/document_edit_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovra::store {
namespace {

using nlohmann::json;

DocumentHead node(std::string id, std::optional<std::string> parent, bool accepted, bool active = true) {
  return DocumentHead{std::move(id), std::move(parent), json{{"op", "x"}}, accepted, active};
}

TEST(CheckDocumentHistory, WalksAcceptedThenOnePendingChain) {
  struct Case {
    const char* what;
    std::vector<DocumentHead> nodes;
    bool follow_pending;
    std::string head;  // "" none; "!" + text for a refusal
  } cases[] = {
      {"no nodes", {}, true, ""},
      {"only a pending root", {node("b", std::nullopt, false)}, true, ""},
      {"accepted chain", {node("c", "b", true), node("a", std::nullopt, true), node("b", "a", true)}, true, "c"},
      {"pending after accepted", {node("a", std::nullopt, true), node("p", "a", false)}, true, "p"},
      {"pending not followed", {node("a", std::nullopt, true), node("p", "a", false)}, false, "a"},
      {"inactive pending ignored", {node("a", std::nullopt, true), node("p", "a", false, false)}, true, "a"},
      {"two pending children stop", {node("a", std::nullopt, true), node("p", "a", false), node("q", "a", false)},
       true, "a"},
      {"pending chain", {node("a", std::nullopt, true), node("p", "a", false), node("q", "p", false)}, true, "q"},
      {"accepted fork", {node("a", std::nullopt, true), node("b", "a", true), node("c", "a", true)}, true,
       "!Accepted document history forks"},
      {"two roots", {node("a", std::nullopt, true), node("b", std::nullopt, true)}, true,
       "!Accepted document history forks"},
      {"duplicate", {node("a", std::nullopt, true), node("a", std::nullopt, false)}, true,
       "!Duplicate document event"},
  };
  for (const Case& c : cases) {
    auto head = check_document_history(c.nodes, c.follow_pending);
    if (!c.head.empty() && c.head[0] == '!') {
      ASSERT_FALSE(head) << c.what;
      EXPECT_EQ(head.error().text(), c.head.substr(1)) << c.what;
      continue;
    }
    ASSERT_TRUE(head) << c.what << ": " << head.error().text();
    EXPECT_EQ(*head ? (*head)->operation_id : std::string(), c.head) << c.what;
  }
}

TEST(BuildDocumentSnapshot, FillsManifestFieldsFromRowsOrDefaults) {
  StoredRow header{{"customer_id", "c-9"}, {"valid_until", nullptr}, {"remarks", "hi"}, {"not_in_manifest", 1}};
  std::vector<StoredRow> lines = {json{{"id", "l2a"}, {"line_number", 2}}, json{{"id", "l1"}, {"line_number", 1}},
                                  json{{"id", "l2b"}, {"line_number", 2}}, json{{"id", "l0"}, {"line_number", 1.5}}};
  auto snapshot = build_document_snapshot("sales_orders", header, lines, json{{"mode", "disabled"}});
  ASSERT_TRUE(snapshot) << snapshot.error().text();
  const json& h = (*snapshot)["header"];
  EXPECT_EQ(h["customerId"], "c-9");
  EXPECT_FALSE(h.contains("notInManifest"));
  EXPECT_FALSE(h.contains("not_in_manifest"));
  EXPECT_EQ(h["validUntil"], "") << "a null takes the default";
  std::vector<std::string> order;
  for (const json& line : (*snapshot)["lines"]) order.push_back(line["id"]);
  EXPECT_EQ(order, (std::vector<std::string>{"l0", "l1", "l2a", "l2b"}));
  EXPECT_EQ((*snapshot)["pricing"], (json{{"mode", "disabled"}}));

  auto unsupported = build_document_snapshot("invoices", header, {}, json());
  ASSERT_FALSE(unsupported);
  EXPECT_EQ(unsupported.error().text(), "Unsupported document");
}

TEST(SnapshotFieldValue, CamelCaseThenColumnThenDefault) {
  EXPECT_EQ(snapshot_field_value(json{{"unitPrice", 3}, {"unit_price", 4}}, "unitPrice", 0), 3);
  EXPECT_EQ(snapshot_field_value(json{{"unit_price", 4}}, "unitPrice", 0), 4);
  EXPECT_EQ(snapshot_field_value(json{{"unitPrice", nullptr}, {"unit_price", 4}}, "unitPrice", 0), 0)
      << "a null under the camelCase key ends the search";
  EXPECT_EQ(snapshot_field_value(json::object(), "unitPrice", 7), 7);
}

}  // namespace
}  // namespace tovra::store
