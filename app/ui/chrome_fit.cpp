#include "app/ui/chrome_fit.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>

namespace tovra::app::ui {

ChromeBarFit fitChromeBar(const std::vector<double>& fixedWidths, std::optional<double> primaryWidth,
                          std::optional<double> searchWidth, const std::vector<double>& actionWidths,
                          double availableWidth, double minimumTitleWidth, double wantedTitleWidth) {
  double fixed = 0;
  for (double w : fixedWidths) fixed += w + kChromeGap;
  // Running sums of (width + gap) over the first n actions.
  std::vector<double> actionSums(actionWidths.size() + 1, 0.0);
  for (std::size_t i = 0; i < actionWidths.size(); ++i) actionSums[i + 1] = actionSums[i] + actionWidths[i] + kChromeGap;

  const auto titleFor = [&](int n, bool p, bool s) {
    double trailing = actionSums[static_cast<std::size_t>(n)] + fixed;
    if (primaryWidth) trailing += (p ? kChromeIconWidth : *primaryWidth) + kChromeGap;
    if (searchWidth) trailing += (s ? kChromeIconWidth : *searchWidth) + kChromeGap;
    return availableWidth - trailing;
  };

  std::vector<ChromeBarFit> candidates;
  for (int n = static_cast<int>(actionWidths.size()); n >= 0; --n) candidates.push_back({0, false, false, n});
  if (primaryWidth) candidates.push_back({0, true, false, 0});
  if (searchWidth) candidates.push_back({0, primaryWidth.has_value(), true, 0});

  for (ChromeBarFit& c : candidates) {
    c.titleWidth = titleFor(c.shownActions, c.primaryAsIcon, c.searchAsIcon);
    if (c.titleWidth >= wantedTitleWidth) return c;
  }
  ChromeBarFit last = candidates.back();
  // A width that is not a number compares false and stays as it is.
  if (last.titleWidth < minimumTitleWidth) last.titleWidth = minimumTitleWidth;
  return last;
}

namespace {

struct WidthKey {
  QString text;
  QString font;
  double scale;
  bool operator==(const WidthKey&) const = default;
};

size_t qHash(const WidthKey& k, size_t seed = 0) noexcept { return qHashMulti(seed, k.text, k.font, k.scale); }

QHash<WidthKey, double>& widths() {
  static QHash<WidthKey, double> cache;
  return cache;
}

double measure(const QString& text, const QFont& font, double scale) {
  QFont f = font;
  if (scale != 1.0) {
    if (f.pointSizeF() > 0) {
      f.setPointSizeF(f.pointSizeF() * scale);
    } else if (f.pixelSize() > 0) {
      f.setPixelSize(std::max(1, qRound(f.pixelSize() * scale)));
    }
  }
  return QFontMetricsF(f).horizontalAdvance(text);
}

}  // namespace

double TovraChromeTextWidths::of(const QString& text, const QFont& font, double textScale) {
  auto& cache = widths();
  if (static_cast<std::size_t>(cache.size()) >= kCapacity) cache.clear();
  const WidthKey key{text, font.key(), textScale};
  if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
  const double width = measure(text, font, textScale);
  cache.insert(key, width);
  return width;
}

std::size_t TovraChromeTextWidths::size() { return static_cast<std::size_t>(widths().size()); }

void TovraChromeTextWidths::clear() { widths().clear(); }

}  // namespace tovra::app::ui
