#pragma once
// The skeleton: while data loads, a view's texts and shapes are drawn as
// grey bones instead of the content.
//
// TovraSkeleton wraps one child. While loading, an overlay covers the child
// with its background and paints, in the child's place, one rounded bone per
// text line of every label (as wide as the line's own text; the corner
// radius half the line height) and one bone per other leaf widget; a widget
// that fills its own background (a card) is one bone as a whole. The bones
// shimmer: a highlight band sweeps across every 1,500 ms. Under reduced
// motion the bones are still, filled with the base colour, and switching
// between bones and content is a cut instead of a 200 ms fade.
//
// The bones are read from the child when loading starts and whenever the
// skeleton is resized or refreshBones() is called. GUI thread only.
#include <QColor>
#include <QRectF>
#include <QWidget>
#include <vector>

class QVariantAnimation;

namespace tovra::app::ui {

struct SkeletonBone {
  QRectF rect;  // in the coordinates of the measured root
  double radius = 0;
  bool text = false;
  friend bool operator==(const SkeletonBone&, const SkeletonBone&) = default;
};

// The bones of a widget tree, in the root's coordinates; hidden widgets
// give none.
std::vector<SkeletonBone> skeletonBones(const QWidget* root);

struct SkeletonColors {
  QColor base, highlight;
  // Base `sunken`; highlight `sunken` blended toward `ink` by 0.12 on a dark
  // canvas, by 0.06 on a light one.
  static SkeletonColors of(const QObject* context);
};

class TovraSkeleton : public QWidget {
  Q_OBJECT
 public:
  // Takes the child into itself.
  explicit TovraSkeleton(QWidget* child, QWidget* parent = nullptr);

  void setLoading(bool loading);
  bool loading() const { return loading_; }
  void refreshBones();

  const std::vector<SkeletonBone>& bones() const { return bones_; }
  bool shimmering() const;
  // 1 while the bones show fully, 0 when the content shows; in between
  // during the switch.
  double bonesOpacity() const { return opacity_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void paintBones(QPainter& painter);
  QWidget* child_;
  QWidget* overlay_;
  QVariantAnimation* shimmer_;
  QVariantAnimation* fade_;
  std::vector<SkeletonBone> bones_;
  bool loading_ = false;
  double opacity_ = 0;
};

}  // namespace tovra::app::ui
