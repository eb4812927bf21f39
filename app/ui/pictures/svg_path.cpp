#include "app/ui/pictures/svg_path.h"

#include <QHash>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace tovra::app::ui {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
  }
  void skipSeparator() {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    skipSpace();
  }
  bool atEnd() {
    skipSpace();
    return pos_ >= text_.size();
  }
  // True when a number (rather than a command letter) comes next.
  bool numberNext() {
    skipSeparator();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  std::optional<char> command() {
    skipSpace();
    if (pos_ >= text_.size()) return std::nullopt;
    return text_[pos_++];
  }
  std::optional<double> number() {
    skipSeparator();
    const std::size_t start = pos_;
    std::size_t i = pos_;
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i;
    bool any = i > digits;
    if (i < text_.size() && text_[i] == '.') {
      ++i;
      const std::size_t fraction = i;
      while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i;
      any = any || i > fraction;
    }
    if (!any) return std::nullopt;
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
      std::size_t j = i + 1;
      if (j < text_.size() && (text_[j] == '-' || text_[j] == '+')) ++j;
      const std::size_t exponent = j;
      while (j < text_.size() && std::isdigit(static_cast<unsigned char>(text_[j]))) ++j;
      if (j > exponent) i = j;
    }
    // from_chars reads no leading '+'.
    const std::size_t from = text_[start] == '+' ? start + 1 : start;
    double value = 0;
    const auto [end, error] = std::from_chars(text_.data() + from, text_.data() + i, value);
    if (error != std::errc() || end != text_.data() + i) return std::nullopt;
    pos_ = i;
    return value;
  }
  // An arc flag is one character, "0" or "1", and needs no separator after it.
  std::optional<bool> flag() {
    skipSeparator();
    if (pos_ >= text_.size() || (text_[pos_] != '0' && text_[pos_] != '1')) return std::nullopt;
    return text_[pos_++] == '1';
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The arc from `from` to `to` as cubics, by the centre form of the elliptical
// arc (radii scaled up when they cannot span the chord).
void arcTo(SvgPathSink& sink, QPointF from, double rx, double ry, double rotationDeg, bool large, bool sweep,
           QPointF to) {
  if (from == to) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0) {
    sink.lineTo(to);
    return;
  }
  const double phi = rotationDeg * std::numbers::pi / 180;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
  const double x1 = cosPhi * dx + sinPhi * dy;
  const double y1 = -sinPhi * dx + cosPhi * dy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double factor = std::sqrt(std::max(0.0, num / den));
  if (large == sweep) factor = -factor;
  const double cx1 = factor * rx * y1 / ry;
  const double cy1 = -factor * ry * x1 / rx;
  const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
  const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;

  const auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;

  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
  const double step = delta / segments;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  const auto point = [&](double t) {
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    return QPointF(cx + cosPhi * ex - sinPhi * ey, cy + sinPhi * ex + cosPhi * ey);
  };
  const auto derivative = [&](double t) {
    const double ex = -rx * std::sin(t), ey = ry * std::cos(t);
    return QPointF(cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey);
  };
  double t = theta1;
  for (int i = 0; i < segments; ++i) {
    const double next = t + step;
    const QPointF end = i + 1 == segments ? to : point(next);
    sink.cubicTo(point(t) + k * derivative(t), end - k * derivative(next), end);
    t = next;
  }
}

class PathSink : public SvgPathSink {
 public:
  void moveTo(QPointF p) override { path.moveTo(p); }
  void lineTo(QPointF p) override { path.lineTo(p); }
  void cubicTo(QPointF c1, QPointF c2, QPointF end) override { path.cubicTo(c1, c2, end); }
  void close() override { path.closeSubpath(); }
  QPainterPath path;
};

}  // namespace

bool readSvgPath(std::string_view data, SvgPathSink& sink) {
  Scanner in(data);
  QPointF current, start;
  // The second control point of the last cubic (for S) or the control point
  // of the last quadratic (for T); none after any other command.
  std::optional<QPointF> lastCubic, lastQuad;
  bool started = false;
  char op = 0;
  while (!in.atEnd()) {
    if (!in.numberNext()) {
      const auto c = in.command();
      if (!c) return false;
      op = *c;
    } else if (op == 0 || op == 'Z' || op == 'z') {
      return false;  // coordinates with no command to repeat
    }
    const bool rel = std::islower(static_cast<unsigned char>(op)) != 0;
    const QPointF base = rel ? current : QPointF();
    const auto pair = [&]() -> std::optional<QPointF> {
      const auto x = in.number();
      if (!x) return std::nullopt;
      const auto y = in.number();
      if (!y) return std::nullopt;
      return base + QPointF(*x, *y);
    };
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(op)));
    if (!started && upper != 'M') return false;
    std::optional<QPointF> nextCubic, nextQuad;
    switch (upper) {
      case 'M': {
        const auto p = pair();
        if (!p) return false;
        sink.moveTo(*p);
        current = start = *p;
        started = true;
        op = rel ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'L': {
        const auto p = pair();
        if (!p) return false;
        sink.lineTo(*p);
        current = *p;
        break;
      }
      case 'H': {
        const auto x = in.number();
        if (!x) return false;
        current = QPointF(rel ? current.x() + *x : *x, current.y());
        sink.lineTo(current);
        break;
      }
      case 'V': {
        const auto y = in.number();
        if (!y) return false;
        current = QPointF(current.x(), rel ? current.y() + *y : *y);
        sink.lineTo(current);
        break;
      }
      case 'C':
      case 'S': {
        std::optional<QPointF> c1;
        if (upper == 'C') {
          c1 = pair();
          if (!c1) return false;
        } else {
          c1 = lastCubic ? 2 * current - *lastCubic : current;
        }
        const auto c2 = pair();
        if (!c2) return false;
        const auto end = pair();
        if (!end) return false;
        sink.cubicTo(*c1, *c2, *end);
        nextCubic = *c2;
        current = *end;
        break;
      }
      case 'Q':
      case 'T': {
        std::optional<QPointF> q;
        if (upper == 'Q') {
          q = pair();
          if (!q) return false;
        } else {
          q = lastQuad ? 2 * current - *lastQuad : current;
        }
        const auto end = pair();
        if (!end) return false;
        sink.cubicTo(current + 2.0 / 3.0 * (*q - current), *end + 2.0 / 3.0 * (*q - *end), *end);
        nextQuad = *q;
        current = *end;
        break;
      }
      case 'A': {
        const auto rx = in.number();
        const auto ry = rx ? in.number() : std::nullopt;
        const auto rotation = ry ? in.number() : std::nullopt;
        const auto large = rotation ? in.flag() : std::nullopt;
        const auto sweep = large ? in.flag() : std::nullopt;
        const auto end = sweep ? pair() : std::nullopt;
        if (!end) return false;
        arcTo(sink, current, *rx, *ry, *rotation, *large, *sweep, *end);
        current = *end;
        break;
      }
      case 'Z':
        sink.close();
        current = start;
        break;
      default:
        return false;
    }
    lastCubic = nextCubic;
    lastQuad = nextQuad;
  }
  return true;
}

QPainterPath svgPathFromData(std::string_view data) {
  PathSink sink;
  if (!readSvgPath(data, sink)) return {};
  return sink.path;
}

const QPainterPath& cachedSvgPath(const QString& data) {
  static QHash<QString, QPainterPath> paths;
  auto it = paths.find(data);
  if (it == paths.end()) it = paths.insert(data, svgPathFromData(data.toStdString()));
  return *it;
}

}  // namespace tovra::app::ui
