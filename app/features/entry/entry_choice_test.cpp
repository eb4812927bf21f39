#include "app/features/entry/entry_choice.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/features/entry/entry_choice_screen.h"
#include "testing/temp_dir.h"

namespace tovra::app::features::entry {
namespace {

void write(const std::filesystem::path& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path.string()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(EntryChoice, DevicePurposeFromTheWorkspaceFiles) {
  struct Case {
    const char* name;
    const char* workspaceJson;  // null: no file
    bool lanConnection;
    std::optional<EntryChoice> expected;
  };
  const Case cases[] = {
      {"no file", nullptr, false, std::nullopt},
      {"active workspace", R"({"activeWorkspace":{"workspaceId":"w"}})", false, EntryChoice::pos},
      {"joined till", R"({"activeWorkspace":{"workspaceId":"w"}})", true, EntryChoice::till},
      {"invalid json", R"({"activeWorkspace":)", false, std::nullopt},
      {"not an object", R"({"activeWorkspace":"w"})", true, std::nullopt},
      {"no workspace", R"({"activeWorkspace":null})", false, std::nullopt},
      {"array", R"([1,2])", false, std::nullopt},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    if (c.workspaceJson != nullptr) write(dir.path() / "workspace.json", c.workspaceJson);
    if (c.lanConnection) write(dir.path() / "lan-connection.json", "{}");
    EXPECT_EQ(deviceWorkspacePurpose(QString::fromStdString(dir.path().string())), c.expected) << c.name;
  }
}

TEST(EntryChoice, EffectiveChoice) {
  EntryState state;
  const EntryPreferences none{true, std::nullopt, false};
  const EntryPreferences stored{true, EntryChoice::cloud, false};
  const EntryPreferences asking{true, std::nullopt, true};
  const EntryPreferences loading{false, EntryChoice::cloud, false};
  const DevicePurpose pos = std::optional<EntryChoice>(EntryChoice::pos);

  EXPECT_EQ(effectiveEntryChoice(state, none, std::nullopt), std::nullopt);  // files still being read
  EXPECT_EQ(effectiveEntryChoice(state, none, pos), EntryChoice::pos);
  EXPECT_EQ(effectiveEntryChoice(state, stored, pos), EntryChoice::cloud);
  EXPECT_EQ(effectiveEntryChoice(state, asking, pos), std::nullopt);
  EXPECT_EQ(effectiveEntryChoice(state, loading, pos), std::nullopt);
  state.setSessionChoice(EntryChoice::till);
  EXPECT_EQ(effectiveEntryChoice(state, stored, pos), EntryChoice::till);
  // After a change of purpose the files no longer decide in this run.
  state.reset();
  EXPECT_EQ(effectiveEntryChoice(state, none, pos), std::nullopt);
  EXPECT_EQ(EntryState(true).sessionChoice(), EntryChoice::pos);
}

TEST(EntryChoice, ChoosingStoresUnlessTheDeviceAsks) {
  std::vector<std::string> writes;
  EntryPreferenceWriter writer;
  writer.setEntryChoice = [&](EntryChoice c) -> QCoro::Task<> {
    writes.push_back("store " + shell::entryChoiceKey(c).toStdString());
    co_return;
  };
  writer.setAskEntryChoice = [&](bool ask, std::optional<EntryChoice>) -> QCoro::Task<> {
    writes.push_back(ask ? "ask" : "remember");
    co_return;
  };
  EntryState state;
  chooseEntry(&state, EntryPreferences{true, std::nullopt, false}, writer, EntryChoice::pos, true);
  EXPECT_EQ(state.sessionChoice(), EntryChoice::pos);
  EXPECT_TRUE(state.newShop());
  chooseEntry(&state, EntryPreferences{true, std::nullopt, true}, writer, EntryChoice::till);
  EXPECT_FALSE(state.newShop());
  EXPECT_EQ(writes, (std::vector<std::string>{"store pos", "ask"}));

  EntryState demo;
  chooseDemo(&demo);
  EXPECT_EQ(demo.sessionChoice(), EntryChoice::pos);
  EXPECT_TRUE(demo.takeDemo());
  EXPECT_FALSE(demo.takeDemo());
}

TEST(EntryChoice, IllustrationHeight) {
  EXPECT_DOUBLE_EQ(entryIllustrationHeight(700, 1), 110);
  EXPECT_DOUBLE_EQ(entryIllustrationHeight(900, 1), 260);
  EXPECT_DOUBLE_EQ(entryIllustrationHeight(800, 1), 188);
  EXPECT_DOUBLE_EQ(entryIllustrationHeight(900, 1.2), 900 - 612 * 1.2);
}

TEST(EntryChoiceScreenTest, CardsAndActionsChooseOnBothLayouts) {
  struct Case {
    bool compact;
    const char* card;    // desktop: the card selected before continuing
    const char* button;  // the button pressed
    EntryChoice choice;
    bool newShop;
  };
  const Case cases[] = {
      {false, "entry.till", "entry.continue", EntryChoice::till, false},
      {false, "entry.pos", "entry.continue", EntryChoice::pos, true},
      {false, "entry.signIn", "entry.continue", EntryChoice::pos, false},
      {false, nullptr, "entry.cloud", EntryChoice::cloud, false},
      {true, nullptr, "entry.pos", EntryChoice::pos, true},
      {true, nullptr, "entry.signIn", EntryChoice::pos, false},
      {true, nullptr, "entry.till", EntryChoice::till, false},
  };
  for (const Case& c : cases) {
    EntryState state;
    EntryChoiceScreen screen({&state, [] { return EntryPreferences{true, std::nullopt, true}; }, {}, false, {}});
    screen.resize(c.compact ? 390 : 1200, 800);
    screen.show();
    QWidget* layout = screen.findChild<QWidget*>(c.compact ? "entry.phone" : "entry.desktop");
    ASSERT_TRUE(layout->isVisible()) << c.button;
    if (c.card != nullptr) layout->findChild<QPushButton*>(c.card)->click();
    layout->findChild<QPushButton*>(c.button)->click();
    EXPECT_EQ(state.sessionChoice(), c.choice) << c.button;
    EXPECT_EQ(state.newShop(), c.newShop) << c.button;
    EXPECT_EQ(screen.findChild<QPushButton*>("entry.demo"), nullptr);  // not offered
  }
}

TEST(EntryChoiceScreenTest, ContinueIsLabelledWithTheSelectedCard) {
  EntryState state;
  EntryChoiceScreen screen({&state, {}, {}, true, {}});
  auto* next = screen.findChild<QPushButton*>("entry.continue");
  EXPECT_EQ(next->text(), "Start a new shop");
  screen.selectCard("join");
  EXPECT_EQ(next->text(), "Join the main till");
  screen.findChild<QPushButton*>("entry.demo")->click();
  EXPECT_TRUE(state.demoRequested());
  EXPECT_EQ(state.sessionChoice(), EntryChoice::pos);
}

}  // namespace
}  // namespace tovra::app::features::entry
