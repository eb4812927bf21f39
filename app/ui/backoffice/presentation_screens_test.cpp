// Renders the toasts, sheets and a few back-office components offscreen, at
// a desktop and a phone size, in the light and the dark theme, for anyone
// to look at (the paths are printed).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/ui/backoffice/small_parts.h"
#include "app/ui/backoffice/states.h"
#include "app/ui/l10n/localizations.h"
#include "app/ui/modal_route.h"
#include "app/ui/motion.h"
#include "app/ui/tovra_message.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::ui {
namespace {

class Cut : public TovraMotionSettings {
 public:
  bool reduceMotion() const override { return true; }
};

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
  TovraMotion::setSettings(std::make_shared<Cut>());
  const QString folder = QDir::current().absoluteFilePath("screens");
  QDir().mkpath(folder);
  enum class Shown { toastAndSheet, calm, modal };
  for (auto [width, height] : {std::pair{1280, 800}, std::pair{390, 844}}) {
    for (bool dark : {false, true}) {
      for (Shown shown : {Shown::toastAndSheet, Shown::calm, Shown::modal}) {
        QWidget window;
        applyTovraTheme(&window, TovraTheme::of(dark, TovraTypography::standard()));
        window.resize(width, height);
        auto* page = componentsPage(&window);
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
