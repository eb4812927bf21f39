// Renders the toasts, sheets and a few back-office components offscreen, at
// a desktop and a phone size, in the light and the dark theme, for anyone
// to look at (the paths are printed).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/ui/backoffice/pricing.h"
#include "app/ui/backoffice/quick_look.h"
#include "app/ui/backoffice/settings_kit.h"
#include "app/ui/backoffice/small_parts.h"
#include "app/ui/backoffice/states.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/modal_route.h"
#include "app/ui/motion.h"
#include "app/ui/tovra_message.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

// A page of components for the sheets and toasts to stand over.
QWidget* componentsPage(QWidget* window) {
  auto* page = new QWidget(window);
  page->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(12);
  const TovraLocalizationsEn en;
  auto* badges = new QHBoxLayout;
  for (const char* status : {"paid", "open", "overdue", "archived", "partially_paid"})
    badges->addWidget(new TovraStatusBadge(en, QString::fromUtf8(status)));
  badges->addWidget(new StateTag(QStringLiteral("Waiting"), StateTone::up, true, true));
  badges->addStretch(1);
  column->addLayout(badges);
  auto* dots = new QHBoxLayout;
  for (TovraStateDot d : {TovraStateDot::good, TovraStateDot::bad, TovraStateDot::check, TovraStateDot::none,
                          TovraStateDot::todo})
    dots->addWidget(new TovraDot(d, 10));
  dots->addSpacing(16);
  dots->addWidget(new TovraToggle(true, [](bool) {}));
  dots->addWidget(new TovraToggle(false, [](bool) {}));
  dots->addWidget(new TovraToggle(true));
  dots->addStretch(1);
  column->addLayout(dots);
  column->addWidget(new TovraFilledSwitch(QStringLiteral("Sell on credit"),
                                          QStringLiteral("Customers may pay later, up to their limit"), true,
                                          [](bool) {}));
  column->addWidget(new TovraFilledSwitch(QStringLiteral("Print receipts"), QString(), false));
  column->addWidget(new TovraSparkline({3, 5, 4, 8, 6, 9, 12, 10}, compactTokens(window).accent, 36));
  column->addWidget(new TovraLineLegend({{QStringLiteral("This week"), compactTokens(window).accent, false},
                                         {QStringLiteral("Last week"), compactTokens(window).inkFaint, true}}));
  auto* quiet = new QHBoxLayout;
  quiet->addWidget(new TovraModalQuietButton({QStringLiteral("Not now"), [] {}, {}, false, {}}));
  quiet->addWidget(new TovraModalQuietButton({QStringLiteral("Remove"), [] {}, QStringLiteral("close"), true, {}}));
  quiet->addWidget(new TovraModalQuietButton({QStringLiteral("Unavailable"), {}, {}, false, {}}));
  quiet->addStretch(1);
  column->addLayout(quiet);
  column->addWidget(new TovraEmptyState(QStringLiteral("No suppliers yet"),
                                        QStringLiteral("Suppliers you buy from will show here.")),
                    1);
  return page;
}

// A page of the settings kit and the pricing cells.
QWidget* settingsPage(QWidget* window) {
  auto* page = new QWidget(window);
  page->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(12);
  column->addWidget(new TovraSetupStrip(
      QStringLiteral("Set up your business"), QStringLiteral("3 of 6 done"), 0.5,
      {QStringLiteral("Business"), QStringLiteral("Taxes"), QStringLiteral("Receipts")},
      {new TovraTodoPill({QStringLiteral("Add a till"), QStringLiteral("2 min"), true, [] {}, false})}));
  column->addWidget(new TovraSectionHeading(QStringLiteral("Business"), QStringLiteral("What customers see."),
                                            QStringLiteral("3 areas")));
  column->addWidget(new TovraHubTile(
      {QStringLiteral("store"),
       QStringLiteral("Business profile"),
       QStringLiteral("Name, logo, address"),
       {{QStringLiteral("Tax number"), QStringLiteral("Missing"), TovraStateDot::bad, {}, [] {}, {}},
        {QStringLiteral("Currency"), QStringLiteral("TZS"), TovraStateDot::good, QStringLiteral("Set"), {}, {}},
        {QStringLiteral("Logo"), QStringLiteral("None yet"), TovraStateDot::none, {}, {}, {}}},
       QStringLiteral("Changed"),
       QStringLiteral("today by Asha"),
       [] {},
       {}}));
  TovraSettingRowSpec row;
  row.title = QStringLiteral("Print a receipt after each sale");
  row.subtitle = QStringLiteral("Uses the till's default printer");
  row.trailing = new TovraToggle(true, [](bool) {});
  row.showTag = true;
  row.tag = QStringLiteral("New");
  row.divider = true;
  column->addWidget(new TovraSettingRow(row));
  column->addWidget(new TovraFindField({QStringLiteral("Find a setting"), {}, {}, QStringLiteral("Ctrl K"),
                                        QStringLiteral("settings.find"), {}, {}, 44}));
  column->addWidget(new TovraEditorLineHeader({QStringLiteral("Product"), QStringLiteral("Qty"),
                                               QStringLiteral("Price"), QStringLiteral("Line total"),
                                               QStringLiteral("Sold by")}));
  auto* cells = new QHBoxLayout;
  cells->addWidget(new TovraUnitCell({QStringLiteral("Carton"), QStringLiteral("850 a piece"), false, false, false,
                                      [] {}}));
  cells->addWidget(new TovraPriceCell({QStringLiteral("By hand"), QStringLiteral("1,200"), QStringLiteral("1,100"),
                                       TovraPriceCellTone::byHand}));
  cells->addWidget(new TovraPriceCell({QStringLiteral("Wholesale \u00B7 10+"), {}, QStringLiteral("950"),
                                       TovraPriceCellTone::quantityBreak}));
  column->addLayout(cells);
  auto* chips = new QHBoxLayout;
  chips->addWidget(new TovraBreakChip({false, QStringLiteral("10+"), QStringLiteral("950"), [] {}, [] {}}));
  chips->addWidget(new TovraBreakChip({false, QStringLiteral("50+"), QStringLiteral("900"), {}, [] {}}));
  chips->addWidget(new TovraBreakChip({true, {}, {}, {}, [] {}}));
  chips->addStretch(1);
  column->addLayout(chips);
  column->addWidget(new TovraPriceLadder({{QStringLiteral("1,000"), QStringLiteral("1 to 9"), false},
                                          {QStringLiteral("950"), QStringLiteral("10 to 49"), true},
                                          {QStringLiteral("900"), QStringLiteral("50 or more"), false}}));
  column->addWidget(new TovraUnitOption({QStringLiteral("Carton"), QStringLiteral("12 pieces"),
                                         QStringLiteral("9,600"), QStringLiteral("800 a piece"), true, [] {}, true}));
  column->addStretch(1);
  return page;
}

QWidget* sheetBody(const QString& title, const QString& text) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QLabel(title);
  QFont f = heading->font();
  f.setPixelSize(18);
  f.setWeight(QFont::DemiBold);
  heading->setFont(f);
  column->addWidget(heading);
  auto* note = new QLabel(text);
  note->setWordWrap(true);
  column->addWidget(note);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(new TovraModalQuietButton({QStringLiteral("Cancel"), [] {}, {}, false, {}}));
  actions->addWidget(new TovraModalQuietButton({QStringLiteral("Leave"), [] {}, {}, true, {}}));
  column->addLayout(actions);
  return body;
}

TEST(PresentationScreens, SheetsAndToastsAtDesktopAndPhoneSizes) {
  registerTovraFonts();
  TovraMotion::setSettings(std::make_shared<TovraFixedMotion>(true));
  const QString folder = QDir::current().absoluteFilePath("screens");
  QDir().mkpath(folder);
  enum class Shown { toastAndSheet, calm, modal, quickLook, settings };
  for (auto [width, height] : {std::pair{1280, 800}, std::pair{390, 844}}) {
    for (bool dark : {false, true}) {
      for (Shown shown : {Shown::toastAndSheet, Shown::calm, Shown::modal, Shown::quickLook, Shown::settings}) {
        QWidget window;
        applyTovraTheme(&window, TovraTheme::of(dark, TovraTypography::standard()));
        window.resize(width, height);
        auto* page = shown == Shown::settings ? settingsPage(&window) : componentsPage(&window);
        page->setGeometry(0, 0, width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const char* what = "";
        switch (shown) {
          case Shown::toastAndSheet: {
            what = "sheet_toast";
            auto sheet = showCompactSheet(&window, sheetBody(QStringLiteral("Choose a unit"),
                                                             QStringLiteral("Pick how this line is sold.")));
            TovraToastCardSpec spec;
            spec.icon = QStringLiteral("check");
            spec.text = QStringLiteral("Supplier saved");
            spec.detail = QStringLiteral("Mama Mboga Wholesale");
            spec.tone = TovraToastTone::done;
            spec.actionLabel = QStringLiteral("Undo");
            showTovraToast(&window, new TovraToastCard(spec));
            break;
          }
          case Shown::calm: {
            what = "calm_sheet";
            auto* card = new TovraCalmSheet;
            card->body()->addWidget(sheetBody(QStringLiteral("Leave the hub?"),
                                              QStringLiteral("Tills joined to this device will stop syncing.")));
            auto sheet = showTovraCalmSheet(&window, card);
            showTovraMessage(&window, QStringLiteral("Could not reach the hub"), TovraToastTone::failed, true,
                             QStringLiteral("warning"));
            break;
          }
          case Shown::modal: {
            what = "compact_modal";
            auto modal = showCompactModal(
                &window, sheetBody(QStringLiteral("Discount"), QStringLiteral("Give 10% off this ticket?")));
            break;
          }
          case Shown::quickLook: {
            what = "quick_look";
            const TovraLocalizationsEn en;
            auto look = showTovraQuickLook(
                &window,
                {QStringLiteral("INV-0042"),
                 QStringLiteral("Mama Mboga \u00B7 3 May"),
                 nullptr,
                 {new TovraDetailSection(
                      QStringLiteral("Money"), QStringLiteral("TZS"),
                      {new TovraDetailField(QStringLiteral("Total"), QStringLiteral("120,000"), nullptr,
                                            TovraTone::plain, true),
                       new TovraDetailField(QStringLiteral("Paid"), QStringLiteral("80,000"), nullptr, TovraTone::good),
                       new TovraDetailField(QStringLiteral("Balance"), QStringLiteral("40,000"), nullptr,
                                            TovraTone::bad)}),
                  new TovraDetailSection(QStringLiteral("Customer"), {},
                                         {new TovraDetailField(QStringLiteral("Phone"), QString())})},
                 new TovraStatusBadge(en, QStringLiteral("partially_paid")),
                 QStringLiteral("A quick look only. Open the full page for history, documents and edits."),
                 {new TovraDetailAction(QStringLiteral("Open"), QStringLiteral("arrow"), [] {}, true),
                  new TovraDetailAction(QStringLiteral("Record payment"), QStringLiteral("add"), [] {})}});
            break;
          }
          case Shown::settings:
            what = "settings_pricing";
            break;
        }
        QTest::qWait(30);
        const QString path = folder + QStringLiteral("/kit_%1_%2x%3_%4.png")
                                          .arg(QString::fromUtf8(what))
                                          .arg(width)
                                          .arg(height)
                                          .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ASSERT_TRUE(window.grab().save(path));
        std::printf("screen: %s\n", qPrintable(path));
      }
    }
  }
  TovraMotion::setSettings(nullptr);
}

}  // namespace
}  // namespace tovra::app::ui
