#include "core/store/list_query/catalogue.h"

#include <algorithm>

namespace tovra::store::list_query {
namespace {

template <class T>
const T* by_name(const std::vector<T>& items, std::string_view name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
  return it == items.end() ? nullptr : &*it;
}

constexpr std::string_view kPaymentState =
    R"SQL(CASE WHEN t."status" = 'cancelled' AND t."paid" <= 0 THEN 'none' WHEN IFNULL(r.refunded, 0) > 0 THEN CASE WHEN IFNULL(r.refunded, 0) >= t."total" THEN 'refunded' ELSE 'partRefunded' END WHEN tovra_so_balance(t."paid", t."status", t."total") <= 0 THEN 'paid' WHEN t."paid" > 0 THEN 'part' ELSE 'unpaid' END)SQL";

constexpr std::string_view kChannel =
    R"SQL(CASE WHEN tovra_is_pos_sale(t."number", t."terms") THEN 'till' ELSE 'office' END)SQL";
constexpr std::string_view kBalance = R"SQL(tovra_so_balance(t."paid", t."status", t."total"))SQL";
constexpr std::string_view kPaidNet = R"SQL(MAX(0, MIN(t."paid", t."paid" - IFNULL(r.refunded, 0))))SQL";
constexpr std::string_view kTotalNet = R"SQL(MAX(0, MIN(t."total", t."total" - IFNULL(r.refunded, 0))))SQL";

// A payment belongs to a document when it names the document directly or
// carries an allocation entry whose documentId is exactly the document's id.
// Ids are compared whole (a substring test would let "SO-1" match "SO-10"),
// empty ids match nothing, and unreadable allocation texts are skipped rather
// than failing the list.
constexpr std::string_view kOfDocuments =
    R"SQL(t."sales_order_id" IN (SELECT value FROM json_each({p:documents}) WHERE value <> '') OR t."invoice_id" IN (SELECT value FROM json_each({p:documents}) WHERE value <> '') OR (IFNULL(t."allocations_json", '') <> '' AND EXISTS (SELECT 1 FROM json_each({p:documents}) d, json_each(CASE WHEN json_valid(t."allocations_json") THEN CASE WHEN json_type(t."allocations_json") = 'array' THEN t."allocations_json" ELSE '[]' END ELSE '[]' END) a WHERE d.value <> '' AND json_extract(CASE WHEN a.type = 'object' THEN a.value ELSE json_object() END, '$.documentId') = d.value)))SQL";

std::vector<ListDefinition> build_catalogue() {
  std::vector<ListDefinition> lists;

  ListDefinition so;
  so.name = "sales_orders";
  so.base_table = "sales_orders";
  so.watched_tables = {"sales_orders", "customer_payments"};
  so.sorts = {
      {"at", {R"(t."date")", R"(t."created_at")"}},
      {"number", {R"(lower(t."number"))", R"(t."number")"}},
      {"customer", {R"(lower(t."customer"))", R"(t."customer")"}},
      {"rep", {R"(lower(t."sales_rep"))", R"(t."sales_rep")"}},
      {"status", {R"(lower(t."status"))", R"(t."status")"}},
      {"payment", {kPaymentState}},
      {"paid", {kPaidNet}},
      {"balance", {kBalance}},
      {"total", {kTotalNet}},
  };
  so.id_expression = R"(t."id")";
  so.rowid_expression = "t.rowid";
  so.fields = {
      {FieldKind::Choice, std::nullopt, "status",
       R"(CASE WHEN t."status" IN ('fulfilled', 'complete') THEN 'fulfilled' ELSE t."status" END)"},
      {FieldKind::Choice, std::nullopt, "payment", kPaymentState},
      {FieldKind::Choice, std::nullopt, "rep", R"(t."sales_rep")"},
      {FieldKind::Choice, std::nullopt, "channel", kChannel},
      {FieldKind::Text, std::nullopt, "customer", R"(t."customer")"},
      {FieldKind::Number, std::nullopt, "amount", R"(t."total")"},
      {FieldKind::DateTime, R"(t."date")", "at",
       R"(t."date" || 'T' || IFNULL(strftime('%H:%M', t."created_at", {off}), '00:00'))"},
      {FieldKind::TimeOfDay, std::nullopt, "time",
       R"(IFNULL(CAST(strftime('%H', t."created_at", {off}) AS INTEGER) * 60 + CAST(strftime('%M', t."created_at", {off}) AS INTEGER), 0))"},
  };
  so.views = {
      {"unfulfilled", R"(t."status" = 'open')"},
      {"uninvoiced",
       R"(t."status" = 'open' AND t."invoiced" = 0 AND NOT tovra_is_pos_receipt(t."number", t."terms") AND t."total" > 0 AND t."invoiced" < t."total")"},
      {"unpaid", R"(t."paid" < t."total" AND t."status" NOT IN ('draft', 'cancelled', 'void'))"},
      {"backorders",
       R"({p:backorders} <> '' AND t."id" IN (SELECT value FROM json_each(CASE WHEN {p:backorders} <> '' THEN {p:backorders} ELSE '[]' END)))"},
      {"mine", R"({p:me} <> '' AND t."sales_rep_id" = {p:me})"},
  };
  so.search_expression =
      R"(t."number" || ' ' || t."customer" || ' ' || t."status" || ' ' || t."customer_reference" || ' ' || t."sales_rep")";
  so.totals = {
      {"total", kTotalNet, R"(MAX(0, t."total"))"},
      {"paid", kPaidNet, R"(MAX(0, t."paid"))"},
      {"balance", kBalance, kBalance},
  };
  so.groupings = {
      {"day", R"(t."date")", "at"},
      {"customer", R"(t."customer")", std::nullopt},
      {"rep", R"(t."sales_rep")", std::nullopt},
  };
  so.facts = {
      {"refunded", "IFNULL(r.refunded, 0)"},
      {"balance", kBalance},
      {"payment", kPaymentState},
      {"channel", kChannel},
  };
  so.options = {{"rep", R"(t."sales_rep")"}};
  so.join_clause =
      R"SQL((SELECT p."sales_order_id" AS so_id, -SUM(p."amount") AS refunded FROM "customer_payments" p WHERE p."company_id" = {company} AND p."amount" < 0 AND p."deleted_at" IS NULL AND p."sales_order_id" IS NOT NULL AND IFNULL(p."lifecycle_status", '') <> 'voided' GROUP BY p."sales_order_id") r ON r.so_id = t."id")SQL";
  so.join_marker = "r.refunded";
  so.join_row_lookup =
      R"SQL((SELECT -SUM(p."amount") FROM "customer_payments" p WHERE p."company_id" = {company} AND p."sales_order_id" = t."id" AND p."amount" < 0 AND p."deleted_at" IS NULL AND IFNULL(p."lifecycle_status", '') <> 'voided'))SQL";
  lists.push_back(std::move(so));

  ListDefinition pay;
  pay.name = "order_payments";
  pay.base_table = "customer_payments";
  pay.watched_tables = {"customer_payments"};
  pay.sorts = {{"at", {R"(t."date")", R"(t."created_at")"}}};
  pay.id_expression = R"(t."id")";
  pay.rowid_expression = "t.rowid";
  pay.views = {{"of_documents", kOfDocuments}};
  pay.search_expression = R"(t."number")";
  lists.push_back(std::move(pay));

  return lists;
}

}  // namespace

const ListView* ListDefinition::view(std::string_view n) const { return by_name(views, n); }
const ListField* ListDefinition::field(std::string_view n) const { return by_name(fields, n); }
const ListSort* ListDefinition::sort(std::string_view n) const { return by_name(sorts, n); }
const ListGrouping* ListDefinition::grouping(std::string_view n) const { return by_name(groupings, n); }
const ListOption* ListDefinition::option(std::string_view n) const { return by_name(options, n); }

std::span<const ListDefinition> list_catalogue() {
  static const std::vector<ListDefinition> catalogue = build_catalogue();
  return catalogue;
}

const ListDefinition* find_list(std::span<const ListDefinition> catalogue, std::string_view name) {
  for (const auto& list : catalogue) {
    if (list.name == name) return &list;
  }
  return nullptr;
}

}  // namespace tovra::store::list_query
