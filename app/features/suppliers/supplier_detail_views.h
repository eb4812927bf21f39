#pragma once
// Views of the supplier detail screen: the contact bar of the header, the
// tab row, the overview tab and its two building blocks (a titled section
// and a label-and-value row). The views are stateless: they draw what they
// are given and report taps to the screen. The view-model functions below
// them are pure.
//
// Contact targets open through the desktop's URL handler
// (QDesktopServices::openUrl), never through a command line. The phone is
// reduced to digits and "+"; the e-mail address is checked (one "@", no
// blanks, no control characters, nothing that would add mail headers) and
// percent-encoded; an address that fails the check is treated as a target
// that could not be opened, so it is copied instead.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/l10n/localizations.h"

class QLabel;

namespace tovra::app::features {

enum class SupplierPageTab { overview, orders, deliveries, payments, returns, products, activity };

const std::array<SupplierPageTab, 7>& supplierPageTabs();
QString supplierTabName(SupplierPageTab tab);
QString supplierTabLabel(const ui::TovraLocalizations& l10n, SupplierPageTab tab);

// The phone with every character other than 0-9 and "+" removed.
QString dialDigits(const QString& phone);
// A checked e-mail address, or none when it cannot safely become a mailto link.
bool isMailAddress(const QString& address);

struct ContactActionView {
  QString name;   // call, whatsApp, email
  QString label;
  bool enabled = false;
  std::optional<QUrl> target;  // none: opening fails and the value is copied
  QString copyValue;
};

// The three contact actions in order. `whatsAppNumber` gives the phone in
// international form (the country profile's rule).
std::array<ContactActionView, 3> contactActions(const ui::TovraLocalizations& l10n, const QString& phone,
                                                const QString& email,
                                                const std::function<QString(const QString&)>& whatsAppNumber);

// The supplier's payment terms in words.
QString supplierTermsText(const ui::TovraLocalizations& l10n, std::optional<long long> days);
// A section's action text: "See all " with the count, or "See all" alone.
QString seeAllText(const ui::TovraLocalizations& l10n, std::optional<int> count);
// The shown value of a label-and-value row ("–" for an empty value).
QString kvValueText(const QString& value);
// The two overview groups stand side by side from this width on.
inline constexpr int kOverviewSideBySideWidth = 840;
bool overviewStacked(int availableWidth);

// What the tab row counts; none for the tabs that show no count.
struct SupplierTabCounts {
  int orders = 0;
  int deliveries = 0;
  int payments = 0;
  int returns = 0;
  int products = 0;
};
std::optional<int> supplierTabCount(const SupplierTabCounts& counts, SupplierPageTab tab);

// ---- Views

// Opens a URL with the desktop's handler; false when it could not.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener desktopUrlOpener();

class SupplierContactTrio : public QWidget {
  Q_OBJECT

 public:
  SupplierContactTrio(const QString& phone, const QString& email, QWidget* parent = nullptr,
                      UrlOpener opener = desktopUrlOpener(),
                      std::function<QString(const QString&)> whatsAppNumber = {});
  // Taps an action (as a click would); does nothing for a disabled one.
  void activate(const QString& name);

 signals:
  // A value was copied because its target could not be opened.
  void copied(const QString& value, const QString& message);

 private:
  std::array<ContactActionView, 3> actions_;
  UrlOpener opener_;
};

class SupplierTabs : public QWidget {
  Q_OBJECT

 public:
  SupplierTabs(SupplierTabCounts counts, SupplierPageTab current, std::function<void(SupplierPageTab)> onChange,
               QWidget* parent = nullptr);
};

class SupplierSection : public QWidget {
  Q_OBJECT

 public:
  SupplierSection(const QString& title, std::optional<QString> action, std::function<void()> onAction,
                  std::vector<QWidget*> children, QWidget* parent = nullptr);
};

class SupplierKv : public QWidget {
  Q_OBJECT

 public:
  SupplierKv(const QString& label, const QString& value, bool first, QWidget* parent = nullptr);
  bool first() const { return first_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool first_;
};

// The overview tab: two groups of sections, side by side from 840 wide.
class SupplierOverview : public QWidget {
  Q_OBJECT

 public:
  struct Contact {
    QString contact, phone, email, address;
    std::optional<long long> termsDays;
  };
  // `lastCosts`, `payments`, `ageing`, `orders` and `activity` are the short
  // lists the screen builds; the overview takes ownership.
  SupplierOverview(Contact contact, SupplierTabCounts counts, QWidget* lastCosts, QWidget* payments, QWidget* ageing,
                   QWidget* orders, QWidget* activity, std::function<void(SupplierPageTab)> onChange,
                   QWidget* parent = nullptr);
  bool stacked() const { return stacked_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange();
  QWidget* first_ = nullptr;
  QWidget* second_ = nullptr;
  bool stacked_ = true;
};

}  // namespace tovra::app::features
