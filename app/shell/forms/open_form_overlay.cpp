#include "app/shell/forms/open_form_overlay.h"

#include <QSet>
#include <QWidget>

#include "app/ui/l10n/localizations.h"
#include "app/ui/modal_route.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::shell {
namespace {

using L = ui::TovraLocalizations;

OverlayForm form(const QString& pageId, const std::optional<QString>& recordId, OverlayForm::Frame frame,
                 const L& catalogue, ui::CatalogueText title = nullptr,
                 ui::CatalogueText description = nullptr) {
  OverlayForm out{pageId, recordId, frame};
  if (title != nullptr) out.title = (catalogue.*title)();
  if (description != nullptr) out.description = (catalogue.*description)();
  return out;
}

void showOverlay(QWidget* context, const OpenPageServices& services, const OverlayForm& overlay) {
  if (overlay.frame == OverlayForm::Frame::own && services.ownDialog) {
    services.ownDialog(context, overlay);
    return;
  }
  QWidget* content = services.overlayContent ? services.overlayContent(overlay) : nullptr;
  const TovraPage* page = tovraPageById(overlay.pageId);
  const QString plainTitle = page != nullptr ? page->title : overlay.pageId;
  if (content == nullptr) {
    content = placeholderScreen(overlay.title.isEmpty() ? plainTitle : overlay.title,
                                QStringLiteral("overlay.") + overlay.pageId);
  }
  ui::TovraFormFrameOptions options;
  options.description = overlay.description;
  options.padded = false;
  options.scrollable = false;
  options.fitContent = overlay.fitContent;
  const QString title = overlay.title.isEmpty() ? plainTitle : overlay.title;
  // The overlay's result goes to the form that closes it; nobody waits here.
  if (overlay.frame == OverlayForm::Frame::sheet) {
    ui::showTovraFormSheet(context, content, title, options);
  } else {
    ui::showTovraFormDialog(context, content, title, options);
  }
}

}  // namespace

bool pageOpensAsOverlay(const QString& pageId) {
  static const QSet<QString> ids = {"pos-requisition",  "new-requisition",      "new-customer", "new-supplier",
                                    "edit-supplier",    "product-category",     "new-product-category",
                                    "new-location",     "new-sublocation",      "new-product",  "edit-product",
                                    "stock-adjustment"};
  return ids.contains(pageId);
}

std::optional<OverlayForm> overlayFormFor(const QString& pageId, const std::optional<QString>& recordId,
                                          const ui::TovraLocalizations& catalogue) {
  using Frame = OverlayForm::Frame;
  const bool withRecord = recordId.has_value();
  if (pageId == QLatin1String("pos-requisition") || pageId == QLatin1String("new-requisition")) {
    return form(pageId, std::nullopt, Frame::own, catalogue);
  }
  if (pageId == QLatin1String("new-customer")) {
    return form(pageId, std::nullopt, Frame::dialog, catalogue, &L::formNewCustomer,
                &L::formNewCustomerDescription);
  }
  if (pageId == QLatin1String("new-supplier") || pageId == QLatin1String("edit-supplier")) {
    return form(pageId, recordId, Frame::dialog, catalogue,
                withRecord ? &L::formEditSupplier : &L::formNewSupplier, &L::formSupplierDescription);
  }
  if (pageId == QLatin1String("product-category") || pageId == QLatin1String("new-product-category") ||
      pageId == QLatin1String("new-location") || pageId == QLatin1String("new-sublocation")) {
    return form(pageId, std::nullopt, Frame::own, catalogue);
  }
  if (pageId == QLatin1String("new-product") || pageId == QLatin1String("edit-product")) {
    return withRecord ? form(pageId, recordId, Frame::sheet, catalogue, &L::formEditProduct,
                             &L::formEditProductDescription)
                      : form(pageId, recordId, Frame::sheet, catalogue, &L::formNewProduct,
                             &L::formNewProductDescription);
  }
  if (pageId == QLatin1String("supplier-payment") && withRecord) {
    return form(pageId, recordId, Frame::dialog, catalogue, &L::formRecordSupplierPayment,
                &L::formRecordSupplierPaymentDescription);
  }
  if (pageId == QLatin1String("stock-adjustment")) {
    OverlayForm adjust =
        form(pageId, recordId, Frame::sheet, catalogue, &L::formAddStock, &L::formAddStockDescription);
    adjust.fitContent = true;
    return adjust;
  }
  return std::nullopt;
}

void openTovraPage(QWidget* context, const OpenPageServices& services, const QString& pageId,
                   const std::optional<QString>& recordId) {
  const PageAccess access = services.access ? services.access() : PageAccess{};
  if (!access.allows(pageId)) {
    ui::showTovraMessage(context, ui::l10n(context)->formRoleRefused());
    return;
  }
  TabNavigator* navigator = services.navigator;
  const QPointer<QObject> view(context);
  if (pageId == QLatin1String("edit-customer") && recordId) {
    const std::optional<QString> name = services.customerName ? services.customerName(*recordId) : std::nullopt;
    const QString title = name && !name->isEmpty() ? *name : ui::l10n(context)->formEditCustomer();
    if (navigator != nullptr) {
      navigator->leaveTab(view, TabMove::retarget(recordTabPage(QStringLiteral("edit-customer-") + *recordId,
                                                                QStringLiteral("/app/sales/customers/") +
                                                                    *recordId + QStringLiteral("/edit"),
                                                                title)));
    }
    return;
  }
  if (pageId == QLatin1String("receive-stock") && recordId) {
    const QString number = services.purchaseOrderNumber ? services.purchaseOrderNumber(*recordId) : QString();
    const QString title = ui::l10n(context)->formReceive(number);
    if (navigator != nullptr) {
      navigator->leaveTab(view, TabMove::open(recordTabPage(QStringLiteral("receive-") + *recordId,
                                                            QStringLiteral("/app/purchasing/receiving/") + *recordId,
                                                            title)));
    }
    return;
  }
  if (const std::optional<OverlayForm> overlay = overlayFormFor(pageId, recordId, *ui::l10n(context))) {
    showOverlay(context, services, *overlay);
    return;
  }
  const TovraPage* page = tovraPageById(pageId);
  if (page == nullptr || navigator == nullptr) return;
  navigator->leaveTab(view, TabMove::open(*page));
}

}  // namespace tovra::app::shell
