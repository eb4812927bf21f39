#pragma once
// The screen of the "/start" gate: three choice cards (desktop) or three
// actions (phone width), the cloud monitor chip and, when offered, a demo.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/features/entry/entry_choice.h"
#include "app/ui/l10n/localizations.h"

class QLabel;
class QPushButton;
class QStackedLayout;

namespace tovra::app::features::entry {

class EntryChoiceScreen : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    EntryState* state = nullptr;
    std::function<EntryPreferences()> preferences;
    EntryPreferenceWriter writer;
    bool sampleWorkspacesOffered = false;
    std::function<void(const QString& articleId)> openHelp;
  };

  explicit EntryChoiceScreen(Services services, QWidget* parent = nullptr);

  // "new", "signIn" or "join".
  const QString& selectedCard() const { return selected_; }
  void selectCard(const QString& id);
  // Re-reads the preferences (the frame is empty while they load).
  void refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void choose(EntryChoice choice, bool newShop);
  void applyLayout();
  // The text in the language of the catalogue installed above this screen.
  QString text(ui::CatalogueText caption) const;

  Services services_;
  QString selected_ = QStringLiteral("new");
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* desktop_ = nullptr;
  QWidget* phone_ = nullptr;
  QPushButton* continue_ = nullptr;
  std::vector<std::pair<QString, QPushButton*>> cards_;
  std::vector<QLabel*> illustrations_;
};

}  // namespace tovra::app::features::entry
