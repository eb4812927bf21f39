#pragma once
// Opening any page by its id: the role check, the short create and edit forms
// that open as overlays above the current page, record tabs, and registered
// pages in the tab strip.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "app/shell/gates.h"
#include "app/shell/tab_leave_guard.h"
#include "app/ui/l10n/localizations.h"

class QWidget;

namespace tovra::app::shell {

// The twelve page ids that open as overlay forms.
bool pageOpensAsOverlay(const QString& pageId);

// How one overlay form is shown.
struct OverlayForm {
  enum class Frame { dialog, sheet, own };  // own: a dialog that brings its own frame and title
  QString pageId;
  std::optional<QString> recordId;
  Frame frame = Frame::dialog;
  QString title;  // empty: the page's own title
  QString description;
  bool fitContent = false;
  bool operator==(const OverlayForm&) const = default;
};

// The overlay form of a page id and optional record id, or none; its title
// and description in the catalogue's language.
std::optional<OverlayForm> overlayFormFor(
    const QString& pageId, const std::optional<QString>& recordId,
    const ui::TovraLocalizations& catalogue = ui::TovraLocalizationsEn());

// What opening a page needs of the rest of the app.
struct OpenPageServices {
  TabNavigator* navigator = nullptr;
  std::function<PageAccess()> access;
  // The number of a purchase order among the loaded ones; empty when unknown.
  std::function<QString(const QString& purchaseOrderId)> purchaseOrderNumber;
  // The name of a customer, when known.
  std::function<std::optional<QString>(const QString& customerId)> customerName;
  // The form shown inside a dialog or sheet overlay (opened with the overlay
  // flag on); none gives a plain view.
  std::function<QWidget*(const OverlayForm& form)> overlayContent;
  // Shows a dialog that brings its own frame (stock request, category,
  // location); none gives a plain form dialog.
  std::function<void(QWidget* context, const OverlayForm& form)> ownDialog;
};

// Opens the page: refuses (with a notice) when the role may not open it,
// else opens its overlay form, its record tab or its tab. Does not wait for
// an overlay to close.
void openTovraPage(QWidget* context, const OpenPageServices& services, const QString& pageId,
                   const std::optional<QString>& recordId = std::nullopt);

}  // namespace tovra::app::shell
