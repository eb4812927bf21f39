#pragma once
// How much of the chrome bar the page's buttons may take, and the cached
// one-line measurement of chrome texts that feeds it.
//
// The bar's trailing part holds, left to right, the action pills, the
// primary action, the search pill and the fixed items (point of sale, "More
// actions"); each is preceded by a gap of 10. When the title would get less
// than it wants, actions leave the bar from the end of the list, then the
// primary collapses to a 34-wide icon, then the search pill does.

#include <QFont>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace tovra::app::ui {

struct ChromeBarFit {
  double titleWidth = 0;
  bool primaryAsIcon = false;
  bool searchAsIcon = false;
  int shownActions = 0;
  bool operator==(const ChromeBarFit&) const = default;
};

inline constexpr double kChromeGap = 10;
inline constexpr double kChromeIconWidth = 34;

ChromeBarFit fitChromeBar(const std::vector<double>& fixedWidths, std::optional<double> primaryWidth,
                          std::optional<double> searchWidth, const std::vector<double>& actionWidths,
                          double availableWidth, double minimumTitleWidth, double wantedTitleWidth);

// Process-wide cache of one-line text widths keyed by (text, font, text
// scale). It never holds more than kCapacity entries: a lookup that finds it
// full empties it wholesale first. GUI thread only, like the fonts it uses.
class TovraChromeTextWidths {
 public:
  static constexpr std::size_t kCapacity = 513;

  // The width of the text laid out on one line, left to right, in that font
  // scaled by textScale.
  static double of(const QString& text, const QFont& font, double textScale = 1.0);
  static std::size_t size();
  static void clear();
};

}  // namespace tovra::app::ui
