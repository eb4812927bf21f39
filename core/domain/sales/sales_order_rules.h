#pragma once
// Which sales orders are till sales, and the named view of the sales order
// list that a route parameter selects. A till sale has no flag column: it is
// told from the order's number and terms alone.

#include <string>

#include "core/store/error.h"

namespace tovra::domain {

// A till receipt: terms "POS receipt" in any case, or a "POS-" number (any
// case) unless the terms mark a credit sale.
bool is_pos_receipt(std::string number, std::string terms);
// A till receipt or a till sale on credit (terms beginning "POS credit").
bool is_pos_sale(std::string number, std::string terms);

// The named list view of the route's view parameter (its JSON text: a JSON
// string, or null when there is none); "all" for any other name. A text
// that is not JSON fails with the reader's message.
Result<std::string> sales_order_list_view_from_query(std::string query_json);

}  // namespace tovra::domain
