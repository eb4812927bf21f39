#include "core/store/lookup_indexes.h"

namespace tovra::store {

const std::vector<LookupIndex>& lookup_indexes() {
  static const std::vector<LookupIndex> indexes = {
      {"sales_order_lines_by_order", "sales_order_lines", {"company_id", "sales_order_id"}, {}, {}},
      {"sales_quote_lines_by_quote", "sales_quote_lines", {"company_id", "sales_quote_id"}, {}, {}},
      {"purchase_order_lines_by_order", "purchase_order_lines", {"company_id", "purchase_order_id"}, {}, {}},
      {"purchase_requisition_lines_by_requisition",
       "purchase_requisition_lines",
       {"company_id", "requisition_id"},
       {},
       {}},
      {"restaurant_order_lines_by_order",
       "restaurant_order_lines",
       {"company_id", "restaurant_order_id"},
       {},
       {}},
      {"restaurant_kitchen_items_by_order",
       "restaurant_kitchen_items",
       {"company_id", "restaurant_order_id"},
       {},
       {}},
      {"shift_stock_report_lines_by_report", "shift_stock_report_lines", {"company_id", "report_id"}, {}, {}},
      {"customer_payments_by_order", "customer_payments", {"company_id", "sales_order_id"}, {}, {}},
      {"customer_payments_by_customer", "customer_payments", {"company_id", "customer_id"}, {}, {}},
      {"customer_payments_by_shift", "customer_payments", {"company_id", "pos_shift_id"}, {}, {}},
      {"invoices_by_order", "invoices", {"company_id", "sales_order_id"}, {}, {}},
      {"invoices_by_customer", "invoices", {"company_id", "customer_id"}, {}, {}},
      {"sales_orders_by_customer", "sales_orders", {"company_id", "customer_id"}, {}, {}},
      {"stock_movements_by_document", "stock_movements", {"company_id", "related_document_id"}, {}, {}},
      {"shipments_by_order", "shipments", {"company_id", "sales_order_id"}, {}, {}},
      {"supplier_payments_by_order", "supplier_payments", {"company_id", "purchase_order_id"}, {}, {}},
      {"loyalty_transactions_by_customer", "loyalty_transactions", {"company_id", "customer_id"}, {}, {}},
      {"cash_movements_by_shift", "cash_movements", {"company_id", "shift_id"}, {}, {}},
      {"digital_receipt_deliveries_by_order",
       "digital_receipt_deliveries",
       {"company_id", "sales_order_id"},
       {},
       {}},
      {"sales_order_revisions_by_order", "sales_order_revisions", {"company_id", "sales_order_id"}, {}, {}},
      {"product_units_by_product", "product_units", {"company_id", "product_id"}, {}, {}},
      {"product_prices_by_product", "product_prices", {"company_id", "product_id"}, {}, {}},
      // Partial indexes: live sales orders only, newest first.
      {"sales_orders_by_date",
       "sales_orders",
       {},
       R"("company_id", "date" DESC, "created_at" DESC, "id" DESC)",
       R"("deleted_at" IS NULL)"},
      {"sales_orders_by_status",
       "sales_orders",
       {},
       R"("company_id", "status", "date" DESC)",
       R"("deleted_at" IS NULL)"},
      {"sales_orders_by_rep",
       "sales_orders",
       {},
       R"("company_id", "sales_rep_id", "date" DESC)",
       R"("deleted_at" IS NULL)"},
      {"sales_orders_awaiting_payment",
       "sales_orders",
       {},
       R"("company_id", "date" DESC)",
       R"("deleted_at" IS NULL AND "paid" < "total")"},
      {"customer_payments_refunds",
       "customer_payments",
       {},
       R"("company_id", "sales_order_id")",
       R"("amount" < 0 AND "deleted_at" IS NULL)"},
  };
  return indexes;
}

std::string lookup_index_sql(const LookupIndex& index) {
  std::string sql = "CREATE INDEX IF NOT EXISTS ";
  sql += quote_identifier(index.name);
  sql += " ON ";
  sql += quote_identifier(index.table);
  sql += " (";
  if (index.columns.empty()) {
    sql += index.key;
  } else {
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
      if (i > 0) sql += ", ";
      sql += quote_identifier(index.columns[i]);
    }
  }
  sql += ")";
  if (!index.condition.empty()) {
    sql += " WHERE ";
    sql += index.condition;
  }
  return sql;
}

SqliteResult<void> ensure_lookup_indexes(Connection& connection) {
  for (const LookupIndex& index : lookup_indexes()) {
    const bool exists = TOVRA_TRY(connection.query_int64(
                            "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1)",
                            {std::string(index.table)})) != 0;
    if (!exists) continue;
    TOVRA_TRY(connection.exec(lookup_index_sql(index)));
  }
  return {};
}

}  // namespace tovra::store
