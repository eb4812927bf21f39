#include "app/shell/window_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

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
