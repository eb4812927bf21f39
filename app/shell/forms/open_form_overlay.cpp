#include "app/shell/forms/open_form_overlay.h"

#include <QSet>
#include <QWidget>

#include "app/ui/l10n/localizations.h"
#include "app/ui/modal_route.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::shell {
namespace {

QString pick(const QObject* context, const QString& english, const QString& swahili) {
  return ui::pick(*ui::l10n(context), english, swahili);
}

OverlayForm form(const QString& pageId, const std::optional<QString>& recordId, OverlayForm::Frame frame,
                 const char* title = "", const char* titleSw = "", const char* description = "",
                 const char* descriptionSw = "") {
  return OverlayForm{pageId,
                     recordId,
                     frame,
                     QString::fromUtf8(title),
                     QString::fromUtf8(titleSw),
                     QString::fromUtf8(description),
                     QString::fromUtf8(descriptionSw),
                     false};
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
  options.description = pick(context, overlay.description, overlay.descriptionSw);
  options.padded = false;
  options.scrollable = false;
  options.fitContent = overlay.fitContent;
  const QString title = overlay.title.isEmpty() ? plainTitle : pick(context, overlay.title, overlay.titleSw);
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

std::optional<OverlayForm> overlayFormFor(const QString& pageId, const std::optional<QString>& recordId) {
  using Frame = OverlayForm::Frame;
  const bool withRecord = recordId.has_value();
  if (pageId == QLatin1String("pos-requisition") || pageId == QLatin1String("new-requisition")) {
    return form(pageId, std::nullopt, Frame::own);
  }
  if (pageId == QLatin1String("new-customer")) {
    return form(pageId, std::nullopt, Frame::dialog, "New customer", "Mteja mpya",
                "Identity, contact, and billing details.", "Utambulisho, mawasiliano na taarifa za bili.");
  }
  if (pageId == QLatin1String("new-supplier") || pageId == QLatin1String("edit-supplier")) {
    return withRecord ? form(pageId, recordId, Frame::dialog, "Edit supplier", "Hariri msambazaji",
                             "Identity, contact, and address details.",
                             "Utambulisho, mawasiliano na taarifa za anwani.")
                      : form(pageId, recordId, Frame::dialog, "New supplier", "Msambazaji mpya",
                             "Identity, contact, and address details.",
                             "Utambulisho, mawasiliano na taarifa za anwani.");
  }
  if (pageId == QLatin1String("product-category") || pageId == QLatin1String("new-product-category") ||
      pageId == QLatin1String("new-location") || pageId == QLatin1String("new-sublocation")) {
    return form(pageId, std::nullopt, Frame::own);
  }
  if (pageId == QLatin1String("new-product") || pageId == QLatin1String("edit-product")) {
    return withRecord ? form(pageId, recordId, Frame::sheet, "Edit product", "Hariri bidhaa",
                             "SKU, pricing, inventory defaults, and images.",
                             "SKU, bei, mipangilio chaguomsingi ya stoku na picha.")
                      : form(pageId, recordId, Frame::sheet, "New product", "Bidhaa mpya",
                             "SKU, pricing, inventory defaults, and stock setup.",
                             "SKU, bei, mipangilio chaguomsingi ya stoku na usanidi wa stoku.");
  }
  if (pageId == QLatin1String("supplier-payment") && withRecord) {
    return form(pageId, recordId, Frame::dialog, "Record payment", "Rekodi malipo",
                "Money paid to the supplier against this order.",
                "Fedha zilizolipwa kwa msambazaji kwa oda hii.");
  }
  if (pageId == QLatin1String("stock-adjustment")) {
    OverlayForm adjust = form(pageId, recordId, Frame::sheet, "Add stock", "Ongeza stoku",
                              "Add stock to a product at a location.", "Ongeza stoku ya bidhaa katika eneo fulani.");
    adjust.fitContent = true;
    return adjust;
  }
  return std::nullopt;
}

void openTovraPage(QWidget* context, const OpenPageServices& services, const QString& pageId,
                   const std::optional<QString>& recordId) {
  const PageAccess access = services.access ? services.access() : PageAccess{};
  if (!access.allows(pageId)) {
    ui::showTovraMessage(context, pick(context, QStringLiteral("Your role cannot do this. Ask the owner."),
                                       QStringLiteral("Akaunti yako hairuhusiwi kufanya hili. Muulize mmiliki.")),
                         4000);
    return;
  }
  TabNavigator* navigator = services.navigator;
  const QPointer<QObject> view(context);
  if (pageId == QLatin1String("edit-customer") && recordId) {
    const std::optional<QString> name = services.customerName ? services.customerName(*recordId) : std::nullopt;
    const QString title = name && !name->isEmpty()
                              ? *name
                              : pick(context, QStringLiteral("Edit customer"), QStringLiteral("Hariri mteja"));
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
    const QString title = pick(context, QStringLiteral("Receive "), QStringLiteral("Pokea ")) + number;
    if (navigator != nullptr) {
      navigator->leaveTab(view, TabMove::open(recordTabPage(QStringLiteral("receive-") + *recordId,
                                                            QStringLiteral("/app/purchasing/receiving/") + *recordId,
                                                            title)));
    }
    return;
  }
  if (const std::optional<OverlayForm> overlay = overlayFormFor(pageId, recordId)) {
    showOverlay(context, services, *overlay);
    return;
  }
  const TovraPage* page = tovraPageById(pageId);
  if (page == nullptr || navigator == nullptr) return;
  navigator->leaveTab(view, TabMove::open(*page));
}

}  // namespace tovra::app::shell
