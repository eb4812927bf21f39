#pragma once
// What the command palette shows of a record hit beyond its title, and the
// record actions it offers. The palette itself only arranges these; the
// global search side fills them (one set of views per palette opening).

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/shell/palette_search_hit.h"

namespace tovra::app::shell {

// Payment states of an order, as its state tag shows them.
enum class OrderPaymentState { paid, partPaid, unpaid, overdue };

struct PaletteTag {
  QString text;
  QString tone;  // the state tag's tone name
  bool operator==(const PaletteTag&) const = default;
};

// The row view of a hit; every field but the monogram may be absent.
struct PaletteHitView {
  QString monogram;
  std::optional<QString> productId;  // a product whose picture replaces the tile
  std::optional<QString> detail;
  std::optional<QString> amount;
  std::optional<PaletteTag> tag;
  bool operator==(const PaletteHitView&) const = default;
};

// A record action: the palette closes with it and runs `run` afterwards.
struct PaletteAction {
  QString id;  // "sale", "pay" or "look"
  QString label;
  std::optional<QString> detail;
  QString icon;
  std::function<void()> run;
};

struct PaletteLookRow {
  QString label;
  QString value;
  bool strong = false;
  bool operator==(const PaletteLookRow&) const = default;
};

struct PaletteLookButton {
  QString label;
  bool highlighted = false;
  // What the button closes the palette with: the hit itself (open its page)
  // or an action to run after the palette has gone.
  std::optional<SearchHit> hit;
  std::optional<PaletteAction> action;
};

// The detail pane of a hit.
struct PaletteLook {
  QString tile;  // monogram
  bool brandTile = false;
  QString title;
  QString subtitle;
  std::vector<PaletteLookRow> rows;
  std::vector<PaletteLookButton> buttons;
};

// The three view functions of one palette opening.
struct PaletteRecordViews {
  std::function<PaletteHitView(const SearchHit&)> describe;
  std::function<std::vector<PaletteAction>(const std::vector<SearchHit>&)> actions;
  std::function<std::optional<PaletteLook>(const SearchHit&)> look;
};

}  // namespace tovra::app::shell
