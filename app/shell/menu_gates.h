#pragma once
// MenuGates: the one bundle of inputs that decides which modules and pages a
// user sees in the side menu, the drawer, the menu bar, the command palette
// and the attention counts. Access is denied by default: a page opens only
// when the signed-in user's role is granted it by the role catalogue; with no
// role, an unknown role or no catalogue nothing but support and help is
// reachable.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tovra::app::shell {

enum class MenuSeat { hub, peer };

// The attention counts, in computing order: count key -> count (none while
// its records load). A key is present only when its page is visible.
using AttentionCounts = std::vector<std::pair<QString, std::optional<int>>>;

struct MenuGates {
  bool restaurantEnabled = false;
  bool simpleMode = false;
  QString businessType = QStringLiteral("retail");  // "retail", "wholesale" or "restaurant"
  MenuSeat seat = MenuSeat::hub;
  std::optional<QString> role;
  // The role catalogue's answer for (role id, page id): the role has the
  // page's feature and the permission the page requires. None (no catalogue
  // known) grants nothing.
  std::function<bool(const QString& roleId, const QString& pageId)> roleCatalog;

  // The label a menu shows for a page: "This hub" for lan-hosting on a till
  // joined to a hub, else the label unchanged.
  QString entryLabel(const QString& pageId, const QString& label) const;
  bool entryReachable(const std::optional<QString>& pageId) const;
  // Reachable and not hidden by simple mode.
  bool entryVisible(const QString& pageId) const;
  // The restaurant module only while the restaurant runs; any module only
  // when one of its pages is reachable.
  bool moduleVisible(const QString& moduleId, const QStringList& pageIds) const;
};

// The pages that simple mode hides (advanced pages), and those of them that a
// wholesale business keeps.
bool hiddenInSimpleMode(const QString& pageId, const QString& businessType);

}  // namespace tovra::app::shell
