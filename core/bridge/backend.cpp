// Bodies of the bridge's own functions.
#include "bridge/generated/api.h"
#include "core/bridge/failure_texts.h"
#include "core/bridge/fault.h"

namespace tovra::bridge {

// Prepares the process for the bridge's fault reports. Panic texts carry no
// stack trace in this build, so there is nothing to switch on yet.
void api::init_app() {}

void api::deliberate_panic() { throw Fault("deliberate panic to exercise the bridge boundary"); }

// No table awaits a row mapping: the list is always empty.
std::vector<std::string> api::tables_awaiting_row_mapping() { return {}; }
std::vector<std::string> api::pull_tables_awaiting_row_mapping() { return {}; }

std::vector<std::string> api::domain_label_symbologies() { return label_symbologies(); }
std::vector<std::string> api::domain_stock_adjustment_system_reasons() { return stock_adjustment_system_reasons(); }

}  // namespace tovra::bridge
