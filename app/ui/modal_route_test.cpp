#include "app/ui/modal_route.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tovra::app::ui {
namespace {

enum class Outcome { closes, asks, ignored };

struct RouteCase {
  TovraModalDismiss dismiss;
  bool dirty;
  bool busy;
  bool outside;  // a tap outside, else Escape / back / close button
  Outcome outcome;
};

TEST(ModalRoute, GesturesObeyTheDismissalRule) {
  using D = TovraModalDismiss;
  const RouteCase cases[] = {
      {D::closable, true, false, true, Outcome::closes},      {D::closable, true, false, false, Outcome::closes},
      {D::guardUnsaved, false, false, true, Outcome::closes}, {D::guardUnsaved, true, false, true, Outcome::asks},
      {D::guardUnsaved, true, false, false, Outcome::asks},   {D::explicitOnly, false, false, true, Outcome::ignored},
      {D::explicitOnly, true, false, false, Outcome::asks},   {D::explicitOnly, false, false, false, Outcome::closes},
      {D::never, false, false, true, Outcome::ignored},       {D::never, false, false, false, Outcome::ignored},
      {D::closable, false, true, false, Outcome::ignored},    {D::guardUnsaved, false, true, true, Outcome::ignored},
  };
  int index = 0;
  for (const RouteCase& c : cases) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    std::optional<QVariant> result;
    auto open = [&]() -> QCoro::Task<> { result = co_await showModalRoute(&window, new QWidget, c.dismiss); };
    auto task = open();
    auto* route = window.findChild<TovraModalRoute*>();
    ASSERT_NE(route, nullptr);
    route->setDirty(c.dirty);
    route->setBusy(c.busy);
    if (c.outside) route->outsideTap();
    else route->backGesture();
    const bool asked = window.findChild<QPushButton*>("tovra.modal.discard") != nullptr;
    EXPECT_EQ(asked, c.outcome == Outcome::asks) << "case " << index;
    EXPECT_EQ(result.has_value(), c.outcome == Outcome::closes) << "case " << index;
    if (result) {
      EXPECT_FALSE(result->isValid()) << "case " << index;  // dismissed: no result
    }
    if (asked) {
      window.findChild<QPushButton*>("tovra.modal.discard")->click();
      EXPECT_TRUE(result.has_value()) << "case " << index;
    }
    ++index;
  }
}

TEST(ModalRoute, ConfirmDialogAnswersTrueOnlyForItsButton) {
  for (const char* pressed : {"ok.key", "tovra.dialog.cancel", "tovra.dialog.close", "outside"}) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    std::optional<bool> answer;
    auto ask = [&]() -> QCoro::Task<> {
      answer = co_await showTovraConfirmDialog(&window, "Delete", "Delete it?", "Delete", "Cancel", "ok.key", true);
    };
    auto task = ask();
    if (QString(pressed) == "outside") {
      window.findChild<TovraModalRoute*>()->outsideTap();
    } else {
      window.findChild<QPushButton*>(pressed)->click();
    }
    ASSERT_TRUE(answer.has_value()) << pressed;
    EXPECT_EQ(*answer, QString(pressed) == "ok.key") << pressed;
  }
}

TEST(ModalRoute, ALayerRemovedWithoutAResultStillAnswers) {
  auto* window = new QWidget;
  std::optional<QVariant> result;
  auto open = [&]() -> QCoro::Task<> {
    result = co_await showModalRoute(window, new QWidget, TovraModalDismiss::never);
  };
  auto task = open();
  delete window;
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->isValid());
}

}  // namespace
}  // namespace tovra::app::ui
