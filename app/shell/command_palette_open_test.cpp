#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <stdexcept>

#include "app/ui/tovra_message.h"
#include "app/shell/command_palette.h"
#include "app/shell/command_palette_test_native.h"

namespace tovra::app::shell {
namespace {

// A palette that cannot open tells the user why, and can be opened again.
TEST(OpenCommandPalette, AFailureIsShownAsANotice) {
  testing::FakePaletteNative native;
  QWidget window;
  window.resize(1000, 800);
  window.show();
  CommandPaletteServices services;
  services.gates = [] { return testing::allPagesGates(); };
  services.makeViews = []() -> PaletteRecordViews {
    throw std::runtime_error("Could not read the customer list.");
  };

  auto task = openCommandPalette(&window, services);
  ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }));
  QStringList shown;
  for (ui::TovraToastCard* toast : window.findChildren<ui::TovraToastCard*>("tovra.toast")) shown << toast->spec().text;
  EXPECT_TRUE(shown.contains("Could not read the customer list.")) << shown.join("|").toStdString();
  EXPECT_EQ(window.findChild<CommandPaletteDialog*>(), nullptr);
  EXPECT_FALSE(paletteOpenProvider().isOpen());
}

}  // namespace
}  // namespace tovra::app::shell
