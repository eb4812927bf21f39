#pragma once
// Toasts: a short floating card near the bottom of the window that confirms
// an action or reports a failure. The window is the messenger: it shows one
// toast at a time, and a new toast first sends the one on screen out (it
// animates out; a cut under reduced motion) and then comes in. A toast stays
// 4 seconds; a failed one stays a day, that is until it is dismissed (a tap
// on it) or replaced.

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace tovra::app::ui {

enum class TovraToastTone { done, plain, failed };

struct TovraToastCardSpec {
  QString icon = QStringLiteral("info");
  QString text;
  QString detail;
  TovraToastTone tone = TovraToastTone::plain;
  // Wrapping cards grow taller than 54 and show every line of the text.
  bool wrap = false;
  QString actionLabel;
  std::function<void()> onAction;
};

// The floating card: ink on a light canvas, white on a dark one, with a
// tone circle, the text and detail, and an optional action pill. The widget
// is larger than the card by its shadow (shadowMargins()).
class TovraToastCard : public QWidget {
  Q_OBJECT

 public:
  explicit TovraToastCard(TovraToastCardSpec spec, QWidget* parent = nullptr);
  const TovraToastCardSpec& spec() const { return spec_; }
  // The card's height for a card width.
  int cardHeight(int cardWidth) const;
  static QMargins shadowMargins() { return {28, 16, 28, 40}; }
  // The action pill's rectangle in widget coordinates (empty without an action).
  QRectF actionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF cardRect() const;
  TovraToastCardSpec spec_;
};

// Where a toast stands in a window of `windowWidth` (none: unknown, read as
// 392): 360 wide and centred when the window is wider than 392, else 16 from
// each side; 96 above the bottom edge when `aboveDock`, else 16.
struct TovraToastPlacement {
  double left = 16;
  double right = 16;
  double bottom = 16;
  friend bool operator==(const TovraToastPlacement&, const TovraToastPlacement&) = default;
};
TovraToastPlacement toastPlacement(std::optional<double> windowWidth, bool aboveDock);
// How long a toast of this tone stays.
std::chrono::milliseconds toastDuration(TovraToastTone tone);

// Shows the card over the context's window (which takes it over); answers
// the card, or nullptr with nothing shown when the context has no window.
TovraToastCard* showTovraToast(QWidget* context, TovraToastCard* card, bool aboveDock = false);
// A card of the icon, text and tone, shown through showTovraToast.
TovraToastCard* showTovraMessage(QWidget* context, const QString& text, TovraToastTone tone = TovraToastTone::plain,
                                 bool aboveDock = false, const QString& icon = QStringLiteral("info"));

}  // namespace tovra::app::ui
