#pragma once
// What a page header publishes into the chrome bar: its title, subtitle,
// status dot, state tag, back handler, actions and extra "More actions"
// entries. The bar rebuilds only when a published lift looks different from
// the one before (sameAs); handlers are never compared, since the bar calls
// the handlers of the latest lift at tap time.

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/chrome_bar.h"

namespace tovra::app::ui {

// The state tag drawn after the title: a state tag, a fixed-size spacer, a
// row of tags, or any other view (which only ever equals itself).
struct TovraLiftTag {
  enum class Kind { stateTag, spacer, row, other };
  Kind kind = Kind::other;
  QString key;
  // stateTag
  QString label;
  QString tone;
  bool waiting = false;
  bool dense = false;
  // spacer
  double width = 0;
  double height = 0;
  bool hasChild = false;
  // row
  std::vector<std::shared_ptr<const TovraLiftTag>> children;
};

// Same when the very same tag or both absent; else by kind: state tags by
// label, tone, waiting and dense; spacers by size when the first has no
// child; rows child by child. Other kinds never equal another object.
bool sameLiftTag(const std::shared_ptr<const TovraLiftTag>& a, const std::shared_ptr<const TovraLiftTag>& b);

struct TovraChromeLift {
  std::optional<QString> title;  // none: the bar keeps its own title
  std::optional<QString> subtitle;
  std::optional<QColor> dot;
  std::shared_ptr<const TovraLiftTag> tag;
  std::function<void()> onBack;  // set: the bar shows a back button
  std::vector<TovraChromeButton> actions;
  std::vector<TovraMenuItem> menu;
  std::optional<QString> menuKey;

  bool sameAs(const TovraChromeLift& other) const;
};

}  // namespace tovra::app::ui
