#include "app/shell/main_root_view.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "app/shell/main_window.h"
#include "app/shell/providers_workspace.h"
#include "app/shell/theme_mode.h"
#include "app/shell/window_frame.h"

#if __has_include("app/shell/router.h")
#include "app/shell/device_prefs.h"
#include "app/shell/gates.h"
#include "app/shell/router.h"
#define TOVRA_HAS_ROUTER 1
#endif

namespace tovra::app::shell {

QPalette tovraPalette(bool dark) {
  QPalette p;
  const QColor surface = dark ? QColor(0x11, 0x14, 0x18) : QColor(0xF7, 0xF8, 0xFA);
  const QColor base = dark ? QColor(0x1A, 0x1E, 0x24) : QColor(0xFF, 0xFF, 0xFF);
  const QColor ink = dark ? QColor(0xE6, 0xE8, 0xEB) : QColor(0x1F, 0x23, 0x28);
  const QColor muted = dark ? QColor(0x8B, 0x93, 0x9E) : QColor(0x6B, 0x72, 0x80);
  const QColor accent = dark ? QColor(0x4C, 0x9A, 0xFF) : QColor(0x1D, 0x5F, 0xD1);
  p.setColor(QPalette::Window, surface);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, surface);
  p.setColor(QPalette::WindowText, ink);
  p.setColor(QPalette::Text, ink);
  p.setColor(QPalette::ButtonText, ink);
  p.setColor(QPalette::Button, base);
  p.setColor(QPalette::PlaceholderText, muted);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, QColor(Qt::white));
  p.setColor(QPalette::Link, accent);
  return p;
}

namespace {

QWidget* routedScreen(ProviderContainer& container, QWidget* parent) {
#ifdef TOVRA_HAS_ROUTER
  const QString initial = qEnvironmentVariableIsEmpty("TOVRA_INITIAL_ROUTE")
                              ? QStringLiteral("/app/home")
                              : qEnvironmentVariable("TOVRA_INITIAL_ROUTE");
  auto* refresh = new AuthRefresh(parent);
  auto gate = [&container]() -> std::optional<QString> {
    GateInputs inputs;
    if (const auto* prefs = container.read(devicePreferencesProvider).valueOrNull())
      inputs.entryChoice = prefs->entryChoice;
    const auto& bootstrap = container.read(workspaceBootstrapProvider);
    inputs.bootstrapLoaded = !bootstrap.isLoading();
    inputs.hasActiveWorkspace = bootstrap.hasValue() && bootstrap.valueOrNull()->activeWorkspace.has_value();
    return appGateTarget(inputs);
  };
  auto* router = new Router(
      initial, refresh,
      [gate] {
        RedirectInputs inputs;
        inputs.gateTarget = gate();
        return inputs;
      },
      parent);
  auto* view = new RouterView(
      router, gate, [] { return PageAccess{}; }, RouterScreens{}, RouterSession{}, parent);
  view->rebuild();
  return view;
#else
  (void)container;
  auto* placeholder = new QLabel("Tovra", parent);
  placeholder->setAlignment(Qt::AlignCenter);
  return placeholder;
#endif
}

class RootView : public QWidget {
 public:
  RootView(ProviderContainer& container, MainWindow& window) : container_(container) {
    setObjectName("root");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const bool dark = paintsDark(container.read(themeModeProvider), systemPrefersDark());
    applyTheme(window, dark);
    themeSubscription_ = container.listen(themeModeProvider, [this, &window](const ThemeMode& mode) {
      applyTheme(window, paintsDark(mode, systemPrefersDark()));
    });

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
    contentColumn->addWidget(routedScreen(container, content), 1);

    if (auto* controls = container.read(windowControlsProvider)) {
      column->addWidget(new TovraWindowFrame(controls, content, dark, false, this));
    } else {
      column->addWidget(content);
    }

    // The store stays open for the whole session; a failure is shown above
    // the routed screen.
    storeSubscription_ = container.listen(
        storeProvider,
        [this](const AsyncValue<std::shared_ptr<NativeWorkspace>>& store) { showStore(store); }, true);
  }

 private:
  void applyTheme(MainWindow& window, bool dark) {
    if (QApplication::style()->name() != "fusion") QApplication::setStyle(QStyleFactory::create("Fusion"));
    window.setPalette(tovraPalette(dark));
  }

  void showStore(const AsyncValue<std::shared_ptr<NativeWorkspace>>& store) {
    if (const auto* open = store.valueOrNull()) {
      qInfo().noquote() << "Workspace store open:" << (*open)->path();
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
  QLabel* notice_ = nullptr;
  Subscription themeSubscription_;
  Subscription storeSubscription_;
};

}  // namespace

QWidget* buildRootView(ProviderContainer& container, MainWindow& window) {
  return new RootView(container, window);
}

}  // namespace tovra::app::shell
