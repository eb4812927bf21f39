#include "app/shell/main_root_view.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

#include "app/shell/app_shell.h"
#include "app/shell/command_palette.h"
#include "app/shell/device_prefs.h"
#include "app/shell/gates.h"
#include "app/shell/main_window.h"
#include "app/shell/menu_gates.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/router.h"
#include "app/shell/tab_leave_guard.h"
#include "app/shell/tabs.h"
#include "app/shell/theme_mode.h"
#include "app/shell/window_frame.h"
#include "app/ui/tovra_theme.h"

namespace tovra::app::shell {

namespace {

class RootView : public QWidget {
 public:
  RootView(ProviderContainer& container, MainWindow& window, const RootViewComposer& composer)
      : container_(container) {
    setObjectName("root");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A new theme mode or typography rebuilds the theme.
    const bool dark = applyTheme(window);
    themeSubscription_ =
        container.listen(themeModeProvider, [this, &window](const ThemeMode&) { applyTheme(window); });
    typographySubscription_ = container.listen(
        typographyProvider, [this, &window](const ui::TovraTypography&) { applyTheme(window); });

    notice_ = new QLabel(this);
    notice_->setObjectName("root.notice");
    notice_->setWordWrap(true);
    notice_->setContentsMargins(16, 8, 16, 8);
    notice_->hide();

    auto* content = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    contentColumn->addWidget(notice_);
    contentColumn->addWidget(routedScreen(composer, content), 1);

    if (auto* controls = container.read(windowControlsProvider)) {
      column->addWidget(new TovraWindowFrame(controls, content, dark, *ui::l10n(this), this));
    } else {
      column->addWidget(content);
    }

    // The store stays open for the whole session; a failure is shown above
    // the routed screen.
    storeSubscription_ = container.listen(
        storeProvider,
        [this](const AsyncValue<std::shared_ptr<native::NativeWorkspace>>& store) { showStore(store); }, true);
  }

 private:
  QWidget* routedScreen(const RootViewComposer& composer, QWidget* parent) {
    RootViewParts parts = composer ? composer(container_, this) : RootViewParts{};
    entryChoice_ = std::move(parts.entryChoice);
    shellParts_ = parts;
    shellParts_.screens = {};
    refresh_ = new AuthRefresh(this);
    router_ = new Router(container_.read(initialRouteProvider), refresh_,
                         [this] {
                           RedirectInputs inputs;
                           inputs.gateTarget = gate();
                           inputs.access = access();
                           // No signed-in role yet: the landing of a user without one.
                           inputs.landing = TabsController::homePath();
                           return inputs;
                         },
                         this);
    tabs_ = container_.read(tabsProvider);
    guards_ = container_.read(tabLeaveGuardProvider);
    navigator_ = new TabNavigator(tabs_.get(), guards_.get(), [this](const QString& location) { router_->go(location); },
                                  this);
    RouterScreens screens = std::move(parts.screens);
    screens.shell = [this](QWidget* page, const QString& uri) { return shellAround(page, uri); };
    view_ = new RouterView(
        router_, [this] { return gate(); }, [this] { return access(); }, std::move(screens), RouterSession{}, parent);
    shownGate_ = gate();
    // Anything a gate reads re-runs the redirect, which rebuilds the view.
    const auto regate = [this] { this->regate(); };
    if (parts.watch) parts.watch(regate);
    gateSubscriptions_.push_back(
        container_.listen(devicePreferencesProvider, [regate](const AsyncValue<DevicePreferences>&) { regate(); }));
    gateSubscriptions_.push_back(
        container_.listen(workspaceBootstrapProvider, [regate](const AsyncValue<WorkspaceBootstrap>&) { regate(); }));
    view_->rebuild();
    return view_;
  }

  std::optional<QString> gate() {
    GateInputs inputs;
    if (entryChoice_) {
      inputs.entryChoice = entryChoice_();
    } else if (const auto* prefs = container_.read(devicePreferencesProvider).valueOrNull()) {
      inputs.entryChoice = prefs->entryChoice;
    }
    const auto& bootstrap = container_.read(workspaceBootstrapProvider);
    inputs.bootstrapLoaded = !bootstrap.isLoading();
    inputs.hasActiveWorkspace = bootstrap.hasValue() && bootstrap.valueOrNull()->activeWorkspace.has_value();
    return appGateTarget(inputs);
  }

  void regate() {
    if (router_ == nullptr) return;
    const std::optional<QString> next = gate();
    const std::optional<QString> previous = std::exchange(shownGate_, next);
    refresh_->gateTargetChanged(previous, next);
  }

  // No signed-in user yet: no role, so nothing opens (access is denied by
  // default).
  PageAccess access() const { return PageAccess{}; }

  MenuGates menuGates() const {
    MenuGates gates;
    gates.role = access().roleId;
    return gates;
  }

  AppShellState shellState() {
    AppShellState state;
    state.gates = menuGates();
    state.access = access();
    state.themeMode = container_.read(themeModeProvider);
    if (const auto* prefs = container_.read(devicePreferencesProvider).valueOrNull()) {
      state.menuPinned = prefs->menuPinned;
    }
    if (shellParts_.shellState) shellParts_.shellState(state);
    return state;
  }

  // Refreshes every shown shell once the current event is done, so that a
  // burst of provider changes costs one rebuild.
  void scheduleShellRefresh() {
    if (shellRefreshPending_) return;
    shellRefreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
      shellRefreshPending_ = false;
      for (AppShell* shell : findChildren<AppShell*>()) shell->refresh();
    });
  }

  // The hooks of pages that other pages call, as this root view fills them.
  // They outlive this view, so they find the tab navigator of the caller's
  // window when they are called.
  GlobalHooks globalHooks() const {
    GlobalHooks hooks = shellParts_.globalHooks;
    auto opener = [](const char* pageId) {
      return [pageId](QWidget* context) {
        const TovraPage* page = tovraPageById(QString::fromLatin1(pageId));
        TabNavigator* navigator = context ? context->window()->findChild<TabNavigator*>() : nullptr;
        if (navigator && page) navigator->leaveTab(QPointer<QObject>(context), TabMove::open(*page));
      };
    };
    // The settings page stands in for its templates tab until the settings
    // screen has tabs.
    hooks.openTemplateSettings = opener("settings");
    hooks.openHelp = opener("help");
    return hooks;
  }

  // The back-office shell around a page; one per shown location.
  QWidget* shellAround(QWidget* page, const QString& uri) {
    auto shown = std::make_shared<QPointer<AppShell>>();
    const auto refreshShell = [shown] {
      if (*shown) (*shown)->refresh();
    };
    AppShell::Services services;
    services.navigator = navigator_;
    services.go = [this](const QString& location) { router_->go(location); };
    services.state = [this] { return shellState(); };
    services.openPage = [this](const QString& pageId) {
      if (const TovraPage* target = tovraPageById(pageId)) navigator_->leaveTab(nullptr, TabMove::open(*target));
    };
    services.commandPalette = [this, shown] {
      if (!*shown) return;
      CommandPaletteServices palette;
      // The palette offers what the shell's menu offers: the same gates.
      palette.gates = [this] { return shellState().gates; };
      palette.navigator = navigator_;
      openCommandPalette(*shown, std::move(palette));
    };
    services.cycleTheme = [this, refreshShell] {
      container_.notifier(themeModeProvider)->cycle();
      refreshShell();
    };
    services.setMenuPinned = [this, refreshShell](bool pinned) {
      container_.notifier(devicePreferencesProvider)->setMenuPinned(pinned);
      refreshShell();
    };
    services.syncItem = shellParts_.syncItem;
    services.updateItem = shellParts_.updateItem;
    services.showSavedStatusDetail = [this, shown](const QString& label, int queued) {
      if (*shown && shellParts_.showSavedStatusDetail) shellParts_.showSavedStatusDetail(*shown, label, queued);
    };
    services.showTillSessions = [this, shown] {
      if (*shown && shellParts_.showTillSessions) shellParts_.showTillSessions(*shown);
    };
    services.lock = shellParts_.lock;
    services.globalHooks = globalHooks();
    if (!shellWatched_) {
      shellWatched_ = true;
      if (shellParts_.watchShell) shellParts_.watchShell([this] { scheduleShellRefresh(); });
    }
    auto* shell = new AppShell(std::move(services));
    *shown = shell;
    shell->setPage(uri, page);
    noteShellShown(shell);
    return shell;
  }

  // Counts the shown shells: what the parts start for the back office runs
  // from the first shell until the last one is gone. Kept apart from this
  // view, since its shells go after it.
  struct ShellLife {
    int shells = 0;
    std::function<void()> stop;
  };

  void noteShellShown(AppShell* shell) {
    if (!shellParts_.shellShown) return;
    if (shellLife_->shells++ == 0) {
      QPointer<TabNavigator> navigator = navigator_;
      shellLife_->stop = shellParts_.shellShown([navigator](const QString& pageId) {
        const TovraPage* target = tovraPageById(pageId);
        if (navigator && target) navigator->leaveTab(nullptr, TabMove::open(*target));
      });
    }
    QObject::connect(shell, &QObject::destroyed, [life = shellLife_] {
      if (--life->shells > 0) return;
      if (auto stop = std::exchange(life->stop, nullptr)) stop();
    });
  }

  // Answers whether the applied theme is the dark one.
  bool applyTheme(MainWindow& window) {
    if (QApplication::style()->name() != "fusion") QApplication::setStyle(QStyleFactory::create("Fusion"));
    const bool dark = paintsDark(container_.read(themeModeProvider), systemPrefersDark());
    ui::applyTovraTheme(&window, ui::TovraTheme::of(dark, container_.read(typographyProvider)));
    return dark;
  }

  void showStore(const AsyncValue<std::shared_ptr<native::NativeWorkspace>>& store) {
    if (const auto* open = store.valueOrNull()) {
      qInfo().noquote() << "Workspace store open for company" << QString::fromStdString((*open)->companyId());
      notice_->hide();
    } else if (store.hasError()) {
      QString text;
      try {
        std::rethrow_exception(store.error());
      } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
      } catch (...) {
        text = "unknown failure";
      }
      qWarning().noquote() << "Workspace store failed:" << text;
      notice_->setText("Tovra could not open the workspace: " + text);
      notice_->show();
    }
  }

  ProviderContainer& container_;
  std::function<std::optional<EntryChoice>()> entryChoice_;
  RootViewParts shellParts_;  // without the screens
  bool shellWatched_ = false;
  std::shared_ptr<ShellLife> shellLife_ = std::make_shared<ShellLife>();
  bool shellRefreshPending_ = false;
  AuthRefresh* refresh_ = nullptr;
  Router* router_ = nullptr;
  RouterView* view_ = nullptr;
  std::shared_ptr<TabsController> tabs_;
  std::shared_ptr<TabLeaveGuards> guards_;
  TabNavigator* navigator_ = nullptr;
  std::optional<QString> shownGate_;
  std::vector<Subscription> gateSubscriptions_;
  QLabel* notice_ = nullptr;
  Subscription themeSubscription_;
  Subscription typographySubscription_;
  Subscription storeSubscription_;
};

}  // namespace

QWidget* buildRootView(ProviderContainer& container, MainWindow& window, const RootViewComposer& composer) {
  return new RootView(container, window, composer);
}

}  // namespace tovra::app::shell
