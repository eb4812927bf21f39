#include "app/ui/backoffice/quick_look.h"

#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/modal_route.h"
#include "app/ui/theme.h"
#include "app/ui/typography.h"

namespace tovra::app::ui {
namespace {

TEST(DetailField, ValueTextColourAndWeight) {
  QWidget page;
  const TovraCompactTokens& t = compactTokens(&page);
  const struct {
    const char* value;
    TovraTone tone;
    const char16_t* shown;
    QColor colour;
  } cases[] = {{"", TovraTone::plain, u"\u2013", t.ink},
               {"1,200", TovraTone::good, u"1,200", t.good},
               {"-300", TovraTone::bad, u"-300", t.danger}};
  for (const auto& c : cases) {
    TovraDetailField field(QStringLiteral("Balance"), QString::fromUtf8(c.value), nullptr, c.tone, false, &page);
    EXPECT_EQ(field.shownValue(), QString::fromStdU16String(c.shown));
    EXPECT_EQ(field.valueColor(), c.colour);
  }
  TovraDetailField plain(QStringLiteral("Total"), QStringLiteral("9"), nullptr, TovraTone::plain, false, &page);
  TovraDetailField strong(QStringLiteral("Total"), QStringLiteral("9"), nullptr, TovraTone::plain, true, &page);
  EXPECT_GT(fontPixels(strong.valueFont()), fontPixels(plain.valueFont()));
  EXPECT_GT(strong.valueFont().weight(), plain.valueFont().weight());
}

TEST(DetailSection, RulesUnderEveryFieldButTheLast) {
  const auto fields = [](int n) {
    std::vector<QWidget*> out;
    for (int i = 0; i < n; ++i) out.push_back(new TovraDetailField(QStringLiteral("L"), QStringLiteral("V")));
    return out;
  };
  EXPECT_EQ(TovraDetailSection(QStringLiteral("Money"), {}, fields(3)).rules(), 2);
  EXPECT_EQ(TovraDetailSection(QStringLiteral("Money"), {}, fields(1)).rules(), 0);
  EXPECT_EQ(TovraDetailSection(QStringLiteral("Money"), {}, fields(3), false).rules(), 0);
}

TEST(QuickLook, OptionalActionsAndFootnoteAndLeaving) {
  QWidget window;
  window.resize(1280, 800);
  {
    auto task = showTovraQuickLook(
        &window, {QStringLiteral("INV-0042"), QStringLiteral("Asha · 3 May"), nullptr,
                  {new TovraDetailSection(QStringLiteral("Money"), {}, {new TovraDetailField(QStringLiteral("Total"),
                                                                                             QStringLiteral("9"))})},
                  nullptr, QString(), {}});
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("tovra.quickLook.actions")), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("tovra.quickLook.footnote")), nullptr);
    auto* sheet = window.findChild<QWidget*>(QStringLiteral("tovra.sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_GE(sheet->width(), 520);
    EXPECT_LT(sheet->width(), 640);
    TovraModalRoute::of(sheet->findChild<TovraQuickLookBody*>())->pop();
    EXPECT_TRUE(task.isReady());
  }
  bool opened = false;
  bool sheetGoneFirst = false;
  TovraDetailAction* open = nullptr;
  open = new TovraDetailAction(QStringLiteral("Open"), QStringLiteral("arrow"), [&] {
    leaveTovraQuickLook(open, [&] {
      opened = true;
      sheetGoneFirst = window.findChild<QWidget*>(QStringLiteral("tovra.sheet")) == nullptr ||
                       !window.findChild<QWidget*>(QStringLiteral("tovra.sheet"))->isVisible();
    });
  }, true);
  auto task = showTovraQuickLook(&window, {QStringLiteral("INV-0042"), QString(), nullptr, {}, nullptr,
                                           QStringLiteral("A quick look only."), {open}});
  EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("tovra.quickLook.actions")), nullptr);
  EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("tovra.quickLook.footnote")), nullptr);
  open->resize(open->sizeHint());
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_TRUE(task.isReady());
  EXPECT_FALSE(opened);  // not yet: after the sheet has gone
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 1000));
  EXPECT_TRUE(sheetGoneFirst);
}

}  // namespace
}  // namespace tovra::app::ui
