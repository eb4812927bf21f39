#pragma once
// The command palette: a layer of the window's modal stack with one query
// field that finds pages, settings fields, business records and record
// actions. showCommandPalette opens it (or closes it when it is open),
// waits for the pick and carries it out: a page or record opens through the
// tab navigator's leave-guarded operation, a settings command first asks the
// settings screen to jump to its field, an action runs after the palette has
// gone.

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/shell/command_palette_model.h"
#include "app/shell/tab_leave_guard.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace tovra::app::shell {

using PaletteSearch = std::function<QCoro::Task<std::vector<SearchHit>>(QString query)>;

// What one opening reads; read when the palette opens, never cached.
struct CommandPaletteServices {
  std::function<MenuGates()> gates;
  SettingsSearchIndex settingsIndex;
  bool offersHaptics = false;
  bool browserSignIn = false;
  PaletteSearch search;
  // One set of record views per opening.
  std::function<PaletteRecordViews()> makeViews;
  TabNavigator* navigator = nullptr;
  // Asks the settings screen to jump to a field key.
  std::function<void(const QString& key)> settingsJump;
};

class CommandPaletteDialog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDebounceMs = 150;

  CommandPaletteDialog(std::vector<AppPaletteCommand> commands, std::vector<AppPaletteCommand> settingsCommands,
                       PaletteSearch search, PaletteRecordViews views, QWidget* parent = nullptr);
  ~CommandPaletteDialog() override;

  PaletteModel& model() { return model_; }
  // Whether the window is narrower than the phone width (no detail pane).
  void setPhoneWidth(bool phone);

 signals:
  // The pick (std::monostate: closed with no result).
  void chosen(const PaletteChoice& choice);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void queryChanged(const QString& text);
  QCoro::Task<> runSearch(QString text);
  void rebuild();
  void choose(const PaletteChoice& choice);
  QWidget* makeRow(const PaletteItem& item, bool selected, int row);
  void fillLook(const std::vector<PaletteItem>& items, const std::vector<PaletteItem>& shown, int shownIndex);

  PaletteModel model_;
  PaletteSearch search_;
  PaletteRecordViews views_;
  bool phone_ = false;
  bool done_ = false;
  QTimer debounce_;
  QString pendingText_;
  QLineEdit* query_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* spinner_ = nullptr;
  QWidget* chips_ = nullptr;
  QHBoxLayout* chipsLayout_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QWidget* look_ = nullptr;
  QVBoxLayout* lookLayout_ = nullptr;
  QWidget* footer_ = nullptr;
};

// Opens the palette over the window of `context`, or closes the open one.
// Completes after the palette has closed and its pick has been carried out.
QCoro::Task<> showCommandPalette(QWidget* context, CommandPaletteServices services);

// showCommandPalette for a key or a button: a failure is shown to the user
// as a notice (the app's failure message) instead of reaching the caller.
QCoro::Task<> openCommandPalette(QWidget* context, CommandPaletteServices services);

}  // namespace tovra::app::shell
