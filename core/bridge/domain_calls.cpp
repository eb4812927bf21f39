// The bridge functions whose work is a domain rule of core/domain: each hands
// its arguments to the rule and its answer back.
#include <utility>

#include "bridge/generated/api.h"
#include "core/domain/inventory/inventory_on_hand.h"
#include "core/domain/palette/palette_commands.h"
#include "core/domain/sales/sales_order_rules.h"

namespace tovra::bridge {

bool api::domain_is_pos_receipt(std::string number, std::string terms) {
  return domain::is_pos_receipt(std::move(number), std::move(terms));
}

bool api::domain_is_pos_sale(std::string number, std::string terms) {
  return domain::is_pos_sale(std::move(number), std::move(terms));
}

Result<std::string> api::domain_sales_order_list_view_from_query(std::string query_json) {
  return domain::sales_order_list_view_from_query(std::move(query_json));
}

Result<std::vector<DomainOnHandTotal>> api::domain_compute_on_hand_by_product(
    std::vector<DomainOnHandMovement> movements) {
  return domain::compute_on_hand_by_product(movements);
}

std::string api::domain_palette_slug(std::string name) { return domain::palette_slug(std::move(name)); }

std::string api::domain_menu_command_id(std::string prefix, std::string item,
                                        std::optional<std::string> variant) {
  return domain::menu_command_id(std::move(prefix), std::move(item), std::move(variant));
}

std::vector<int64_t> api::domain_filter_command_indices(std::vector<DomainPaletteCommand> commands,
                                                        std::string query) {
  return domain::filter_command_indices(commands, std::move(query));
}

std::optional<DomainShortcutDef> api::domain_shortcut_by_id(std::string shortcut_id) {
  return domain::shortcut_by_id(std::move(shortcut_id));
}

std::string api::domain_shortcut_display(std::string combo, bool symbols) {
  return domain::shortcut_display(std::move(combo), symbols);
}

}  // namespace tovra::bridge
