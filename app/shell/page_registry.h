#pragma once
// The page registry: every back-office page with its id, path, English title
// and screen; the record (detail) routes and the two full-screen till routes;
// the module menu layout and its flat lists. All tables are fixed at
// build time and built once on first use; nothing here changes at run time.

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/ui/app_menu_state.h"

class QWidget;

namespace tovra::app::shell {

// Builds a fresh screen view; the caller takes ownership of the widget.
using ScreenBuilder = std::function<QWidget*()>;
// Builds the screen of a record route from its ":id" text (absent when the
// location had none).
using DetailScreenBuilder = std::function<QWidget*(const std::optional<QString>& id)>;

// The state error thrown by a record tab handle when someone calls it.
inline constexpr const char* kRecordHandleError =
    "A record tab handle has no screen of its own; its route is served by a TovraDetailRoute matched on its "
    "path.";

struct TovraPage {
  QString pageId;
  QString path;   // absolute, under /app/; a list view carries ?view=<name>
  QString title;  // English; also the key of its localized title
  ScreenBuilder screen;
  // True for the tab of an open record, whose screen the detail route serves.
  bool isRecordTab = false;

  // Builds the page's screen; throws std::logic_error for a record tab handle.
  QWidget* buildScreen() const;
};

// A page value for a record tab: its screen builder is the record handle.
TovraPage recordTabPage(QString pageId, QString path, QString title);

struct TovraDetailRoute {
  QString pattern;  // exactly one segment is ":id"
  QString pageId;   // the page whose tab and menu entry the record belongs to
  DetailScreenBuilder screen;
};

struct TovraModeRoute {
  QString path;
  QString pageId;
  ScreenBuilder screen;
};

using ui::TovraModuleSignal;

struct TovraModule {
  QString moduleId;
  QString label;
  QString icon;
  TovraModuleSignal signal = TovraModuleSignal::none;
};

struct TovraMenuEntrySpec {
  QString pageId;
  QString label;
  QString icon;
  QString description;
  std::optional<QString> createPageId;
  std::optional<QString> createLabel;
  bool gettingStarted = false;
};

struct TovraMenuGroupSpec {
  QString title;
  std::vector<TovraMenuEntrySpec> entries;
  bool divider = false;
};

struct TovraAttentionSpec {
  QString countKey;
  QString label;
  std::optional<QString> targetPageId;
  bool problem = false;
};

struct TovraModuleMenuSpec {
  std::vector<TovraMenuGroupSpec> groups;
  std::optional<QString> primaryActionLabel;
  std::optional<QString> primaryActionPageId;
  bool primaryActionCreates = false;
  std::vector<TovraAttentionSpec> attention;
  std::optional<QString> attentionHint;
};

// One row of a module's flat menu list.
struct TovraFlatMenuRecord {
  QString groupTitle;
  QString label;
  QString icon;
  QString pageId;
  bool operator==(const TovraFlatMenuRecord&) const = default;
};

// The fixed glyphs of the flat lists.
inline constexpr const char* kCreateIcon = "add";
inline constexpr const char* kGoToIcon = "arrow-forward";
inline constexpr const char* kAttentionIcon = "priority-high";
inline constexpr const char* kNeedsAttentionGroup = "Needs attention";

// The pages, in registry order (the router's route order).
const std::vector<TovraPage>& tovraPages();
// Lookup by page id; nullptr when not registered.
const TovraPage* tovraPageById(const QString& pageId);
const std::vector<TovraDetailRoute>& tovraDetailRoutes();
const std::vector<TovraModeRoute>& tovraModeRoutes();
// The pages whose path holds no "?", in registry order.
std::vector<const TovraPage*> routablePages();
// The first page whose path equals the text exactly, query included.
const TovraPage* tovraPageForPath(const QString& path);
// The page that a location (path and optional query) shows for a page of its
// path: a list view when the query names one, else the given page.
const TovraPage& routedPage(const TovraPage& page, const QString& location);

// The initial route from the value of TOVRA_INITIAL_ROUTE (absent when
// unset): the value unchanged when not empty, else "/app/home".
QString resolveInitialRoute(const std::optional<QString>& environmentValue);
// The app's first location, read from the environment once per run.
const QString& tovraInitialRoute();

// The eight modules of the side menu, in order.
const std::vector<TovraModule>& tovraModules();
// The module menu layout of a module; nullptr for an unknown id.
const TovraModuleMenuSpec* moduleMenuSpec(const QString& moduleId);
// A module's flat menu list.
std::vector<TovraFlatMenuRecord> flattenModuleMenu(const TovraModuleMenuSpec* spec);
// Every module's flat list, in module order.
std::vector<std::pair<QString, std::vector<TovraFlatMenuRecord>>> tovraMenu();
// Whether the menu of a module may list a page.
bool menuShowsPage(const QString& moduleId, const QString& pageId, bool restaurantEnabled);

// The design id and designer view that a design route's ":id" names.
struct DesignRouteTarget {
  QString designId;
  QString view;
  bool operator==(const DesignRouteTarget&) const = default;
};
DesignRouteTarget designRouteTarget(const std::optional<QString>& id);

// What the sales order record route shows.
enum class SalesOrderPageView { empty, progress, documentPage, form };
// `orderStatus` is the status of the order when the loaded list holds it.
SalesOrderPageView salesOrderPageView(const std::optional<QString>& id, bool listLoading,
                                      const std::optional<QString>& orderStatus);

// A plain view with a page's title, for pages whose screen is not built yet.
QWidget* placeholderScreen(const QString& title, const QString& objectName);

}  // namespace tovra::app::shell
