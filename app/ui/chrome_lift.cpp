#include "app/ui/chrome_lift.h"

#include <algorithm>

namespace tovra::app::ui {

bool sameLiftTag(const std::shared_ptr<const TovraLiftTag>& a, const std::shared_ptr<const TovraLiftTag>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->kind != b->kind || a->key != b->key) return false;
  switch (a->kind) {
    case TovraLiftTag::Kind::stateTag:
      return a->label == b->label && a->tone == b->tone && a->waiting == b->waiting && a->dense == b->dense;
    case TovraLiftTag::Kind::spacer:
      return a->width == b->width && a->height == b->height && !a->hasChild;
    case TovraLiftTag::Kind::row:
      return std::ranges::equal(a->children, b->children, sameLiftTag);
    case TovraLiftTag::Kind::other:
      return false;
  }
  return false;
}

bool TovraChromeLift::sameAs(const TovraChromeLift& o) const {
  return title == o.title && subtitle == o.subtitle && dot == o.dot && sameLiftTag(tag, o.tag) &&
         static_cast<bool>(onBack) == static_cast<bool>(o.onBack) && menuKey == o.menuKey &&
         sameMenuItems(menu, o.menu) &&
         std::ranges::equal(actions, o.actions, [](const auto& x, const auto& y) { return x.sameAs(y); });
}

}  // namespace tovra::app::ui
