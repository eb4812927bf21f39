// Toasts, the quiet button, and the calm and compact modal presentations.
#include "app/ui/backoffice/states.h"

#include <QCoroTask>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/modal_route.h"
#include "app/ui/motion_fixture.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::ui {
namespace {

using Presentation = MotionTest;

TEST(ToastPlacement, CentredAt360OrSixteenFromTheSides) {
  const struct {
    std::optional<double> width;
    bool aboveDock;
    TovraToastPlacement expected;
  } cases[] = {
      {1000, false, {320, 320, 16}},
      {380, false, {16, 16, 16}},
      {392, false, {16, 16, 16}},
      {393, true, {16.5, 16.5, 96}},
      {std::nullopt, false, {16, 16, 16}},
      {1280, true, {460, 460, 96}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toastPlacement(c.width, c.aboveDock), c.expected) << c.width.value_or(-1) << " " << c.aboveDock;
  }
  EXPECT_EQ(toastDuration(TovraToastTone::done), std::chrono::seconds(4));
  EXPECT_EQ(toastDuration(TovraToastTone::plain), std::chrono::seconds(4));
  EXPECT_EQ(toastDuration(TovraToastTone::failed), std::chrono::hours(24));
}

TEST_F(Presentation, ANewToastReplacesTheOneOnScreenAfterItHasLeft) {
  QWidget window;
  window.resize(1000, 700);
  auto* first = showTovraMessage(&window, QStringLiteral("Saved"), TovraToastTone::done);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible() || !window.isVisible());
  // The card (without its shadow) is 360 wide, centred, 16 above the bottom.
  const QRect card = first->geometry().marginsRemoved(TovraToastCard::shadowMargins());
  EXPECT_EQ(card.left(), 320);
  EXPECT_EQ(card.width(), 360);
  EXPECT_EQ(card.bottom() + 1, 700 - 16);

  QPointer<TovraToastCard> old(first);
  auto* second = showTovraMessage(&window, QStringLiteral("Sent"));
  EXPECT_FALSE(second->isVisibleTo(&window));  // waits while the first leaves
  ASSERT_TRUE(QTest::qWaitFor([&] { return old == nullptr; }, 2000));
  EXPECT_TRUE(second->isVisibleTo(&window));
  EXPECT_EQ(window.findChildren<TovraToastCard*>().size(), 1);

  // Reduced motion: the replacement is a cut.
  reduce(true);
  QPointer<TovraToastCard> gone(second);
  auto* above = showTovraMessage(&window, QStringLiteral("Queued"), TovraToastTone::plain, true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gone, nullptr);
  EXPECT_TRUE(above->isVisibleTo(&window));
  EXPECT_EQ(above->geometry().marginsRemoved(TovraToastCard::shadowMargins()).bottom() + 1, 700 - 96);
}

TEST_F(Presentation, AFailedToastStaysUntilTappedAndNoContextShowsNothing) {
  reduce(true);
  QWidget window;
  window.resize(380, 700);
  QPointer<TovraToastCard> failed(showTovraMessage(&window, QStringLiteral("Could not save"), TovraToastTone::failed));
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->geometry().marginsRemoved(TovraToastCard::shadowMargins()).left(), 16);
  QTest::qWait(50);
  EXPECT_NE(failed, nullptr);
  const QPoint inside = failed->rect().marginsRemoved(TovraToastCard::shadowMargins()).center();
  QTest::mouseClick(failed, Qt::LeftButton, {}, inside);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(failed, nullptr);

  EXPECT_EQ(showTovraMessage(nullptr, QStringLiteral("nowhere")), nullptr);
}

TEST(QuietButton, InactiveWithoutACallbackEvenWhenEnabled) {
  int pressed = 0;
  TovraModalQuietButton none({QStringLiteral("Skip"), {}, {}, false, QStringLiteral("skip")}, true);
  EXPECT_FALSE(none.active());
  EXPECT_EQ(none.drawnOpacity(), 0.5);
  TovraModalQuietButton off({QStringLiteral("Skip"), [&] { ++pressed; }, {}, false, QStringLiteral("skip")}, false);
  off.resize(off.sizeHint());
  QTest::mouseClick(&off, Qt::LeftButton);
  EXPECT_EQ(pressed, 0);
  TovraModalQuietButton on({QStringLiteral("Remove"), [&] { ++pressed; }, QStringLiteral("close"), true,
                            QStringLiteral("remove")});
  on.resize(on.sizeHint());
  QTest::mouseClick(&on, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(on.objectName(), QStringLiteral("remove"));
  EXPECT_EQ(on.drawnOpacity(), 1.0);
}

TEST(CompactModal, HeightLimitsFollowTheWindowAndTheKeyboard) {
  const struct {
    QSizeF window;
    double keyboard;
    QSizeF expected;
  } cases[] = {
      {{1280, 700}, 450, {980, 240}},  // the lower limit
      {{1280, 700}, 0, {980, 640}},    // the upper limit
      {{390, 600}, 0, {390, 552}},
      {{390, 844}, 300, {390, 496}},
  };
  for (const auto& c : cases) EXPECT_EQ(compactModalLimits(c.window, c.keyboard), c.expected);
}

TEST_F(Presentation, CalmSheetIgnoresTapsOutsideUnlessDismissible) {
  reduce(true);
  for (bool dismissible : {false, true}) {
    QWidget window;
    window.resize(800, 600);
    auto* sheet = new TovraCalmSheet;
    auto task = showTovraCalmSheet(&window, sheet, dismissible);
    auto* page = window.findChild<QWidget*>(QStringLiteral("calm.scrim"));
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(task.isReady(), dismissible);
    if (!dismissible) {
      TovraModalRoute::of(sheet)->pop(QStringLiteral("done"));
      ASSERT_TRUE(task.isReady());
      EXPECT_EQ(QCoro::waitFor(task).toString(), QStringLiteral("done"));
    } else {
      EXPECT_FALSE(QCoro::waitFor(task).isValid());
    }
  }
}

TEST_F(Presentation, CompactLooksEnterWithMotionAndCutWhenReduced) {
  for (bool reduced : {true, false}) {
    reduce(reduced);
    QWidget window;
    window.resize(390, 844);
    auto* body = new QWidget;
    body->setMinimumSize(200, 300);
    auto task = showCompactSheet(&window, body);
    auto* route = TovraModalRoute::of(body);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->look(), TovraModalLook::compactSheet);
    if (reduced) {
      EXPECT_EQ(route->progress(), 1.0);
    } else {
      EXPECT_LT(route->progress(), 1.0);
      ASSERT_TRUE(QTest::qWaitFor([&] { return route->progress() == 1.0; }, 2000));
    }
    // At rest the sheet stands on the bottom edge.
    QWidget* frame = body->parentWidget();
    EXPECT_EQ(frame->geometry().bottom() + 1, 844);
    QPointer<TovraModalRoute> alive(route);
    route->pop(42);
    EXPECT_EQ(QCoro::waitFor(task).toInt(), 42);
    if (reduced) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(alive, nullptr);
    } else {
      EXPECT_NE(alive, nullptr);  // leaving
      ASSERT_TRUE(QTest::qWaitFor([&] { return alive == nullptr; }, 2000));
    }
  }
}

TEST_F(Presentation, CompactModalIsCentredWithinItsLimits) {
  reduce(true);
  QWidget window;
  window.resize(1280, 700);
  auto* body = new QWidget;
  body->setMinimumSize(500, 2000);
  auto task = showCompactModal(&window, body);
  QWidget* card = body->parentWidget();
  EXPECT_EQ(card->height(), 640);
  EXPECT_EQ(card->geometry().center().x(), 639);
  TovraModalRoute::of(body)->outsideTap();
  EXPECT_TRUE(task.isReady());
}

}  // namespace
}  // namespace tovra::app::ui
