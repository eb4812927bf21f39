#pragma once
// The small choice menu: a screen passes the rectangle of the tapped control
// and the choices, and gets back the value of the chosen one, or none when
// the menu was dismissed. On wide windows a card stands under (or above)
// the control on a transparent barrier; on phone-width windows the choices
// become a side sheet with larger rows. Keys: the card "tovra.menu", each
// choice its own key or "tovra.menu.<value as text>".

#include <QCoroTask>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>
#include <vector>

namespace tovra::app::ui {

struct TovraMenuChoice {
  QVariant value;
  QString label;
  QString icon;                  // empty: no glyph tile (unless selected)
  std::optional<QString> detail;  // one line under the label
  bool selected = false;          // highlighted, with a check mark
  bool destructive = false;       // danger colours
  bool dividerBefore = false;     // a hairline above it
  QString key;                    // replaces the default view key
};

// The view key of a choice.
QString menuChoiceKey(const TovraMenuChoice& choice);

// The card with the caption and the rows; `touch` rows are 56 px high, else 48.
// `onChosen` gets the value of a tapped row.
QWidget* buildTovraMenuCard(QWidget* parent, const std::optional<QString>& caption,
                            const std::vector<TovraMenuChoice>& choices, bool touch,
                            std::function<void(const QVariant&)> onChosen);

// The layer of a wide window: a transparent barrier that closes the menu
// when tapped, and the card placed by popupMenuPosition.
class TovraMenuLayer : public QWidget {
  Q_OBJECT

 public:
  TovraMenuLayer(QWidget* window, QRectF anchor, const std::optional<QString>& caption,
                 const std::vector<TovraMenuChoice>& choices, bool alignRight, double width);
  // Closes with a result (none: dismissed); idempotent.
  void finish(std::optional<QVariant> value);

 signals:
  void closed(std::optional<QVariant> value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void place();
  QWidget* card_ = nullptr;
  QRectF anchor_;
  bool alignRight_;
  bool done_ = false;
};

QCoro::Task<std::optional<QVariant>> showTovraMenu(QWidget* context, QRectF anchor, std::optional<QString> caption,
                                                  std::vector<TovraMenuChoice> choices, bool alignRight = false,
                                                  double width = 300);

}  // namespace tovra::app::ui
