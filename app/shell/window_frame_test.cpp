#include "app/shell/window_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "app/shell/device_prefs.h"
#include "app/shell/main_root_view.h"
#include "app/shell/main_window.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/theme_mode.h"
#include "testing/temp_dir.h"

namespace tovra::app::shell {
namespace {

TEST(WindowFit, CentresWithinTheWorkArea) {
  struct Case {
    QRect area;
    QRect bounds;
    QSize minimum;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1040}, {320, 120, 1280, 800}, {960, 640}},
      {{0, 0, 1366, 728}, {43, 0, 1280, 728}, {960, 640}},
      {{100, 50, 800, 600}, {100, 50, 800, 600}, {800, 600}},
      {{0, 0, 1281, 800}, {0, 0, 1280, 800}, {960, 640}},
      {{-1920, -200, 1920, 1080}, {-1600, -60, 1280, 800}, {960, 640}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fitWindowToWorkArea(c.area), (WindowFit{c.bounds, c.minimum}))
        << c.area.x() << "," << c.area.width();
  }
}

QImage glyphImage(Glyph glyph) {
  QImage image(10, 10, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintGlyph(p, glyph, Qt::black, 10);
  return image;
}

bool inked(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 0; }

TEST(CaptionGlyphs, RestoreDrawsTheFrontSquareAndTheBackEdge) {
  const QImage restore = glyphImage(Glyph::restore);
  EXPECT_TRUE(inked(restore, 0, 5));   // front square, left edge
  EXPECT_TRUE(inked(restore, 4, 9));   // front square, bottom edge
  EXPECT_TRUE(inked(restore, 7, 5));   // front square, right edge
  EXPECT_TRUE(inked(restore, 9, 0));   // back path, top right corner
  EXPECT_TRUE(inked(restore, 9, 7));   // back path, right edge down to 7.5
  EXPECT_FALSE(inked(restore, 9, 9));  // the back square stops at 7.5
  EXPECT_FALSE(inked(restore, 4, 5));  // outline only
  const QImage minimize = glyphImage(Glyph::minimize);
  EXPECT_TRUE(inked(minimize, 5, 5));
  EXPECT_FALSE(inked(minimize, 5, 3));
  const QImage close = glyphImage(Glyph::close);
  EXPECT_TRUE(inked(close, 5, 5));
  EXPECT_FALSE(inked(close, 5, 0));
}

TEST(FramelessWindow, NativeTitleBarOnlyForExactlyOne) {
  for (auto [value, framed] : {std::pair{"1", false}, {"true", true}, {"0", true}}) {
    setenv("TOVRA_NATIVE_TITLE_BAR", value, 1);
    QWidget window;
    EXPECT_EQ(initFramelessWindow(&window) != nullptr, framed) << value;
    EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), framed);
    EXPECT_GE(window.minimumWidth(), 1);  // fitted either way
  }
  unsetenv("TOVRA_NATIVE_TITLE_BAR");
}

TEST(FramelessWindow, CaptionButtonsFollowTheWindow) {
  MainWindow window;
  auto* controls = new WindowManagerControls(&window);
  window.setRootView(
      new TovraWindowFrame(controls, new QLabel("content"), false, ui::TovraLocalizationsEn()));
  window.resize(1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* maximize = window.findChild<QWidget*>("window.maximize");
  ASSERT_NE(maximize, nullptr);
  EXPECT_EQ(maximize->accessibleName(), "Maximize");
  controls->toggleMaximize();
  QTRY_VERIFY(controls->maximized());
  EXPECT_EQ(maximize->accessibleName(), "Restore down");
  controls->toggleMaximize();
  QTRY_VERIFY(!controls->maximized());
  EXPECT_EQ(maximize->accessibleName(), "Maximize");
  EXPECT_EQ(TovraWindowFrame::controlsOf(window.findChild<QLabel*>()), controls);
  QLabel outside;
  EXPECT_EQ(TovraWindowFrame::controlsOf(&outside), nullptr);
}

TEST(FramelessWindow, CaptionAreasTakeOverTheStrip) {
  MainWindow window;
  auto* controls = new WindowManagerControls(&window);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  auto* frame = new TovraWindowFrame(controls, content, false, ui::TovraLocalizationsEn());
  window.setRootView(frame);
  window.resize(1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* buttons = window.findChild<QWidget*>("window.close")->parentWidget();
  auto* strip = window.findChild<QWidget*>("window.strip");
  const auto check = [&](int contentTop, int buttonsHeight, bool stripShown, const char* when) {
    QApplication::processEvents();
    EXPECT_EQ(content->y(), contentTop) << when;
    EXPECT_EQ(content->height(), frame->height() - contentTop) << when;
    EXPECT_EQ(buttons->geometry(), QRect(frame->width() - 138, 0, 138, buttonsHeight)) << when;
    EXPECT_EQ(strip->isVisible(), stripShown) << when;
  };
  check(32, 32, true, "no caption area");

  const auto makeBar = [&](int height) {
    auto* bar = new QWidget(content);
    bar->setFixedHeight(height);
    new ui::TovraWindowCaptionArea(bar);
    column->addWidget(bar);
    bar->show();
    return bar;
  };
  QWidget* chrome = makeBar(48);
  EXPECT_EQ(ui::windowControlsOf(chrome), controls);
  check(0, 48, false, "a chrome bar");
  QWidget* till = makeBar(64);
  check(0, 64, false, "the area shown last wins");
  till->setFixedHeight(56);
  check(0, 56, false, "its height changed");
  delete till;
  check(0, 48, false, "the earlier area returns");
  chrome->hide();
  check(32, 32, true, "hidden areas do not count");
  chrome->show();
  check(0, 48, false, "shown again");

  // Outside a frame there are no controls and a caption area does nothing.
  QWidget loose;
  new ui::TovraWindowCaptionArea(&loose);
  loose.show();
  EXPECT_EQ(ui::windowControlsOf(&loose), nullptr);
}

TEST(FramelessWindow, CaptionButtonPressedAndDraggedOffDoesNotAct) {
  struct Counting : ui::TovraWindowControls {
    int closes = 0;
    void minimize() override {}
    void toggleMaximize() override {}
    void close() override { ++closes; }
    void startDrag() override {}
    void showSystemMenu() override {}
  } controls;
  TovraWindowCaptionButtons buttons(&controls, ui::TovraLocalizationsEn());
  buttons.resize(138, 32);
  buttons.show();
  auto* close = buttons.findChild<QWidget*>("window.close");
  QTest::mousePress(close, Qt::LeftButton, {}, {20, 10});
  QTest::mouseMove(close, {80, 10});
  QTest::mouseRelease(close, Qt::LeftButton, {}, {20, 10});
  EXPECT_EQ(controls.closes, 0);
  QTest::mouseClick(close, Qt::LeftButton, {}, {20, 10});
  EXPECT_EQ(controls.closes, 1);
}

TEST(WindowPlacement, KeepsTheSavedPlaceWhileItsCaptionShows) {
  const QRect primary(0, 0, 1920, 1040);
  const QRect second(1920, 0, 1280, 1024);
  const WindowFit fitted = fitWindowToWorkArea(primary);
  struct Case {
    const char* name;
    std::optional<WindowPlacement> saved;
    WindowFit expected;
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, fitted},
      {"empty bounds", WindowPlacement{QRect(), false}, fitted},
      {"kept as saved", WindowPlacement{{100, 80, 1000, 700}, false}, {{100, 80, 1000, 700}, {960, 640}}},
      {"on the second display", WindowPlacement{{2000, 100, 1100, 800}, true},
       {{2000, 100, 1100, 800}, {960, 640}}},
      {"below the minimum grows", WindowPlacement{{10, 10, 500, 300}, false}, {{10, 10, 960, 640}, {960, 640}}},
      {"larger than the area shrinks", WindowPlacement{{0, 0, 2500, 1500}, false},
       {{0, 0, 1920, 1040}, {960, 640}}},
      {"hanging off the right is moved in", WindowPlacement{{1700, 100, 1000, 700}, false},
       {{920, 100, 1000, 700}, {960, 640}}},
      {"caption above the top", WindowPlacement{{100, -10, 1000, 700}, false}, fitted},
      {"only 99 pixels show", WindowPlacement{{-901, 100, 1000, 700}, false}, fitted},
      {"100 pixels show", WindowPlacement{{-900, 100, 1000, 700}, false}, {{0, 100, 1000, 700}, {960, 640}}},
      {"display gone", WindowPlacement{{4000, 100, 1000, 700}, false}, fitted},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placeWindow(c.saved, {primary, second}, primary), c.expected) << c.name;
  }
}

TEST(WindowPlacement, RoundTripsThroughTheFile) {
  testing::TempDir dir;
  const QString file = QString::fromStdString((dir.path() / "sub" / "window.ini").string());
  EXPECT_EQ(loadWindowPlacement(file), std::nullopt);
  const WindowPlacement placement{{12, 34, 1100, 760}, true};
  ASSERT_TRUE(saveWindowPlacement(file, placement));
  EXPECT_EQ(loadWindowPlacement(file), placement);
  // A folder cannot be written as the file.
  EXPECT_FALSE(saveWindowPlacement(QString::fromStdString(dir.path().string()), placement));
}

TEST(EdgeResize, EdgesAndBounds) {
  const QSize size(800, 600);
  struct EdgeCase {
    QPoint pos;
    Qt::Edges edges;
  };
  const EdgeCase edgeCases[] = {
      {{400, 300}, {}},
      {{0, 300}, Qt::LeftEdge},
      {{5, 300}, Qt::LeftEdge},
      {{6, 300}, {}},
      {{799, 300}, Qt::RightEdge},
      {{794, 300}, Qt::RightEdge},
      {{400, 0}, Qt::TopEdge},
      {{400, 599}, Qt::BottomEdge},
      {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
      {{798, 598}, Qt::RightEdge | Qt::BottomEdge},
      {{800, 300}, {}},
      {{-1, 300}, {}},
  };
  for (const auto& c : edgeCases) {
    EXPECT_EQ(resizeEdgesAt(size, c.pos, 6), c.edges) << c.pos.x() << "," << c.pos.y();
  }
  const QRect start(100, 100, 800, 600);
  const QSize minimum(400, 300);
  struct BoundsCase {
    Qt::Edges edges;
    QPoint delta;
    QRect expected;
  };
  const BoundsCase boundsCases[] = {
      {Qt::RightEdge, {50, 20}, {100, 100, 850, 600}},
      {Qt::BottomEdge, {50, -20}, {100, 100, 800, 580}},
      {Qt::LeftEdge, {-30, 0}, {70, 100, 830, 600}},
      {Qt::LeftEdge | Qt::TopEdge, {30, 40}, {130, 140, 770, 560}},
      {Qt::LeftEdge, {1000, 0}, {500, 100, 400, 600}},     // the right edge stays
      {Qt::TopEdge, {0, 1000}, {100, 400, 800, 300}},      // the bottom edge stays
      {Qt::RightEdge, {-1000, 0}, {100, 100, 400, 600}},
      {Qt::BottomEdge | Qt::RightEdge, {-1000, -1000}, {100, 100, 400, 300}},
  };
  for (const auto& c : boundsCases) {
    EXPECT_EQ(resizedBounds(start, c.edges, c.delta, minimum), c.expected)
        << int(c.edges) << " " << c.delta.x() << "," << c.delta.y();
  }
}

TEST(FramelessWindow, DragsItsEdgesToResize) {
  unsetenv("TOVRA_NATIVE_TITLE_BAR");
  MainWindow window;
  ASSERT_NE(initFramelessWindow(&window), nullptr);
  window.setRootView(new QLabel("content"));
  window.setMinimumSize(300, 200);
  window.setGeometry(50, 40, 500, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QWindow* handle = window.windowHandle();
  // Events with the pointer's true global positions: a real pointer's do not
  // follow the window as it moves.
  const auto send = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons) {
    QMouseEvent e(type, local, global, Qt::LeftButton, buttons, {});
    QApplication::sendEvent(handle, &e);
  };
  const auto drag = [&](QPoint from, QPoint by) {
    const QPoint global = window.geometry().topLeft() + from;
    send(QEvent::MouseButtonPress, from, global, Qt::LeftButton);
    send(QEvent::MouseMove, from + by / 2, global + by / 2, Qt::LeftButton);
    send(QEvent::MouseMove, from + by, global + by, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, global + by, Qt::NoButton);
    QApplication::processEvents();
  };
  drag({499, 200}, {60, 0});  // right edge
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == QRect(50, 40, 560, 400); }, 2000)) << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height();
  drag({2, 2}, {20, 30});  // top-left corner: the opposite corner stays
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == QRect(70, 70, 540, 370); }, 2000)) << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height();
  drag({270, 369}, {0, -500});  // bottom edge, stopped by the minimum
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == QRect(70, 70, 540, 200); }, 2000)) << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height();
  // A press inside the window is the view's, not a resize.
  const QRect before = window.geometry();
  drag({270, 100}, {40, 40});
  EXPECT_EQ(window.geometry(), before);
  // Maximised, the edges do nothing.
  window.showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }));
  QTest::qWait(20);
  const QRect maximized = window.geometry();
  drag({window.width() - 1, 100}, {-100, 0});
  EXPECT_EQ(window.geometry(), maximized);
}

TEST(FramelessWindow, KeepsItsSizeAndPlaceAcrossStarts) {
  testing::TempDir dir;
  const QString file = QString::fromStdString((dir.path() / "window.ini").string());
  const std::vector<QRect> areas{{0, 0, 1920, 1040}};
  {
    MainWindow window;
    initFramelessWindow(&window, file);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setGeometry(130, 90, 1010, 705);
    QApplication::processEvents();
    window.close();
  }
  ASSERT_EQ(loadWindowPlacement(file), (WindowPlacement{{130, 90, 1010, 705}, false}));
  {
    MainWindow window;  // the next start
    restoreWindowPlacement(&window, file, areas, areas.front());
    EXPECT_EQ(window.geometry(), QRect(130, 90, 1010, 705));
    keepWindowPlacement(&window, file);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }));
  }  // closing by destruction still writes the last placement
  const auto saved = loadWindowPlacement(file);
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->maximized);
  EXPECT_EQ(saved->bounds, QRect(130, 90, 1010, 705));  // the normal bounds, not the maximised ones
  MainWindow again;
  restoreWindowPlacement(&again, file, areas, areas.front());
  EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

class NoStore : public native::WorkspaceCalls {
 public:
  QCoro::Task<std::int64_t> openWorkspaceStore(std::string, std::string) override { co_return 1; }
  QCoro::Task<void> closeWorkspaceStore(std::int64_t) override { co_return; }
};

// Renders the main window for anyone to look at.
TEST(MainWindowScreens, RenderDesktopAndPhoneWidths) {
  const QString folder = QDir::current().absoluteFilePath("screens");
  QDir().mkpath(folder);
  testing::TempDir workspace;
  const QString root = QString::fromStdString(workspace.path().string());
  for (auto [width, height, name] : {std::tuple{1280, 800, "main_window_1280x800.png"},
                                     std::tuple{390, 844, "main_window_390x844_phone.png"}}) {
    MainWindow window;
    auto* controls = new WindowManagerControls(&window);
    ProviderContainer container({
        overrideWithValue(windowControlsProvider, static_cast<ui::TovraWindowControls*>(controls)),
        overrideWithValue(workspaceCallsProvider,
                              std::shared_ptr<native::WorkspaceCalls>(std::make_shared<NoStore>())),
        overrideWith(workspaceRootDirectoryProvider,
                     std::function<QCoro::Task<QString>(Ref&)>(
                         [root](Ref&) -> QCoro::Task<QString> { co_return root; })),
        overrideWithValue(devicePrefsFileProvider, root + "/device.json"),
    });
    window.setRootView(buildRootView(container, window));
    window.resize(width, height);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.isCompact(), width < 600);
    QTest::qWait(50);
    const QString path = folder + "/" + name;
    ASSERT_TRUE(window.grab().save(path));
    std::printf("screen: %s\n", qPrintable(path));
    EXPECT_NE(window.findChild<QWidget*>("window.close"), nullptr);
  }
}

}  // namespace
}  // namespace tovra::app::shell
