#include "app/shell/command_palette.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/shell/command_palette_test_native.h"

namespace tovra::app::shell {
namespace {

using testing::allPagesGates;
using testing::FakePaletteNative;

QCoro::Task<std::vector<SearchHit>> answer(std::vector<SearchHit> hits) { co_return hits; }

struct PaletteFixture : ::testing::Test {
  FakePaletteNative native;
  QWidget window;
  TabsController tabs{"/app/home"};
  TabLeaveGuards guards;
  QStringList went;
  TabNavigator navigator{&tabs, &guards, [this](const QString& location) { went << location; }};
  QStringList events;
  QStringList searched;

  PaletteFixture() {
    window.resize(1000, 800);
    window.show();
  }

  CommandPaletteServices services() {
    CommandPaletteServices s;
    s.gates = [] { return allPagesGates(); };
    s.settingsIndex = [](const ui::TovraLocalizations&, bool, bool) {
      return std::vector<SettingsSearchEntry>{{QStringLiteral("receipt-footer"), SettingsTab::sales,
                                               QStringLiteral("Receipt footer"), std::nullopt, {}}};
    };
    s.search = [this](QString query) {
      searched << query;
      return answer({SearchHit{SearchRecordKind::customer, QStringLiteral("c1"), QStringLiteral("Acme Traders"),
                               QString(), 3}});
    };
    s.navigator = &navigator;
    s.settingsJump = [this](const QString& key) {
      events << QStringLiteral("jump ") + key + QStringLiteral(" with active ") + tabs.state().activePageId.value_or("none");
    };
    return s;
  }

  CommandPaletteDialog* dialog() { return window.findChild<CommandPaletteDialog*>(); }

  void type(const QString& text) {
    auto* field = dialog()->findChild<QLineEdit*>(QStringLiteral("palette.query"));
    ASSERT_NE(field, nullptr);
    field->setText(text);
  }

  // Selects the shown row with the view key and presses Enter in the field.
  void pick(const QString& key) {
    PaletteModel& model = dialog()->model();
    const auto shown = model.shown();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i].viewKey() == key) model.select(static_cast<int>(i));
    }
    QTest::keyClick(dialog()->findChild<QLineEdit*>(QStringLiteral("palette.query")), Qt::Key_Return);
  }
};

TEST_F(PaletteFixture, PickingAPageOpensItsTabAndClearsTheOpenFlag) {
  auto task = showCommandPalette(&window, services());
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(paletteOpenProvider().isOpen());
  EXPECT_FALSE(dialog()->findChild<QWidget*>(QStringLiteral("palette.count"))->isVisibleTo(dialog()));
  ASSERT_NE(dialog()->findChild<QWidget*>(QStringLiteral("palette.general:dashboard")), nullptr);
  type(QStringLiteral("products"));
  pick(QStringLiteral("palette.inventory:products"));
  QCoro::waitFor(std::move(task));
  EXPECT_FALSE(paletteOpenProvider().isOpen());
  EXPECT_EQ(tabs.state().activePageId, QStringLiteral("product-list"));
  EXPECT_EQ(went.size(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(PaletteFixture, ASettingsCommandJumpsBeforeTheSettingsTabOpens) {
  auto task = showCommandPalette(&window, services());
  type(QStringLiteral("receipt footer"));
  pick(QStringLiteral("palette.settings:receipt-footer"));
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(events, QStringList{"jump receipt-footer with active none"});
  EXPECT_EQ(tabs.state().activePageId, QStringLiteral("settings"));
}

TEST_F(PaletteFixture, ARecordHitOpensItsRecordTabAfterTheDebouncedSearch) {
  auto task = showCommandPalette(&window, services());
  type(QStringLiteral("ac"));
  type(QStringLiteral("acme"));
  EXPECT_TRUE(searched.isEmpty());  // waits for the pause in typing
  QTest::qWait(CommandPaletteDialog::kDebounceMs + 150);
  EXPECT_EQ(searched, QStringList{"acme"});
  ASSERT_NE(dialog()->findChild<QWidget*>(QStringLiteral("palette.hit.customer.c1")), nullptr);
  pick(QStringLiteral("palette.hit.customer.c1"));
  QCoro::waitFor(std::move(task));
  ASSERT_TRUE(tabs.state().activePage());
  EXPECT_EQ(tabs.state().activePage()->pageId, QStringLiteral("edit-customer-c1"));
  EXPECT_EQ(tabs.state().activePage()->path, QStringLiteral("/app/sales/customers/c1"));
}

TEST_F(PaletteFixture, AGuardedTabIsNotLeftWhenItsGuardRefuses) {
  tabs.noteLocation(tabs.open(*tovraPageById(QStringLiteral("customer-list"))));
  guards.registerGuard(QStringLiteral("customer-list"), [] { return []() -> QCoro::Task<bool> { co_return false; }(); });
  auto task = showCommandPalette(&window, services());
  type(QStringLiteral("products"));
  pick(QStringLiteral("palette.inventory:products"));
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(tabs.state().activePageId, QStringLiteral("customer-list"));
}

TEST_F(PaletteFixture, OpeningWhileOpenClosesThePalette) {
  auto first = showCommandPalette(&window, services());
  ASSERT_NE(dialog(), nullptr);
  QCoro::waitFor(showCommandPalette(&window, services()));
  QCoro::waitFor(std::move(first));
  EXPECT_FALSE(paletteOpenProvider().isOpen());
  EXPECT_FALSE(tabs.state().activePageId);
}

TEST_F(PaletteFixture, EscapeClosesWithNoResult) {
  auto task = showCommandPalette(&window, services());
  QTest::keyClick(dialog()->findChild<QLineEdit*>(QStringLiteral("palette.query")), Qt::Key_Escape);
  QCoro::waitFor(std::move(task));
  EXPECT_FALSE(tabs.state().activePageId);
  EXPECT_TRUE(went.isEmpty());
}

}  // namespace
}  // namespace tovra::app::shell
