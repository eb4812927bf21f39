#pragma once
// The welcome header at the top of the getting-started page: greets the
// signed-in user by first name, says how far the business is from selling,
// and offers "Skip for now" (key gettingStarted.skip) and, when the user may
// open the till, "Open POS" (key gettingStarted.pos).

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

struct WelcomeHeaderModel {
  QString title;
  QString subtitle;
  bool posChip = false;
  bool operator==(const WelcomeHeaderModel&) const = default;
};

// The first word of a name (white space trimmed and collapsed); empty for
// none.
QString firstName(const std::optional<QString>& name);

WelcomeHeaderModel welcomeHeaderModel(const std::optional<QString>& userName, const QString& companyName,
                                      bool mayOpenPos, const ui::TovraLocalizations& catalogue);

class WelcomeHeader : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    std::function<void()> dismissSetupGuide;  // device preferences
    std::function<void()> openHomepage;       // openTovraPage(homepage)
    std::function<void()> goToPos;            // go to "/pos"
  };
  WelcomeHeader(Services services, QWidget* parent = nullptr);
  void setModel(const WelcomeHeaderModel& model);
  const WelcomeHeaderModel& model() const { return model_; }

 private:
  Services services_;
  WelcomeHeaderModel model_;
};

}  // namespace tovra::app::shell
