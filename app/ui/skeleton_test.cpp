#include "app/ui/skeleton.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

#include "app/ui/motion.h"
#include "app/ui/motion_fixture.h"
#include "app/ui/pictures/painters.h"
#include "app/ui/theme.h"
#include "app/ui/typography.h"

namespace tovra::app::ui {
namespace {

using Skeleton = MotionTest;

// A record card: a title, two lines of detail, a button.
QWidget* recordCard() {
  auto* card = new QWidget;
  auto* column = new QVBoxLayout(card);
  auto* title = new QLabel("Maize flour 2 kg");
  title->setObjectName("title");
  auto* detail = new QLabel("Groceries\nIn stock: 24");
  detail->setObjectName("detail");
  auto* button = new QPushButton("Open");
  button->setObjectName("open");
  column->addWidget(title);
  column->addWidget(detail);
  column->addWidget(button);
  return card;
}

TEST_F(Skeleton, TextLinesAreBonesOfTheirOwnWidth) {
  QWidget* card = recordCard();
  card->resize(300, 160);
  card->show();
  const auto bones = skeletonBones(card);
  ASSERT_EQ(bones.size(), 4u);  // one title line, two detail lines, the button
  const auto* detail = card->findChild<QLabel*>("detail");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(bones[i].text);
    EXPECT_DOUBLE_EQ(bones[i].radius, bones[i].rect.height() / 2);
    EXPECT_LT(bones[i].rect.width(), 200);
  }
  // Not justified: the two detail lines keep their own widths.
  EXPECT_NE(bones[1].rect.width(), bones[2].rect.width());
  EXPECT_GE(bones[1].rect.top(), detail->geometry().top());
  const auto* button = card->findChild<QPushButton*>("open");
  EXPECT_FALSE(bones[3].text);
  EXPECT_EQ(bones[3].rect, QRectF(button->geometry()));
  delete card;
}

TEST_F(Skeleton, ShimmersAndFadesUnlessMotionIsReduced) {
  for (bool reduced : {false, true}) {
    reduce(reduced);
    TovraSkeleton skeleton(recordCard());
    skeleton.resize(300, 160);
    skeleton.show();
    skeleton.setLoading(true);
    EXPECT_EQ(skeleton.shimmering(), !reduced);
    EXPECT_EQ(skeleton.bonesOpacity(), reduced ? 1.0 : 0.0);  // a fade starts from the content
    EXPECT_EQ(skeleton.bones().size(), 4u);
    skeleton.setLoading(false);
    EXPECT_EQ(skeleton.bonesOpacity(), 0.0);
    EXPECT_FALSE(skeleton.shimmering() && reduced);
  }
}

TEST_F(Skeleton, BoneColoursFollowTheCanvas) {
  for (bool dark : {false, true}) {
    QWidget scope;
    installCompactTokens(&scope, dark);
    const TovraCompactTokens& t = TovraCompactTokens::of(dark);
    const SkeletonColors colors = SkeletonColors::of(&scope);
    EXPECT_EQ(colors.base, t.sunken);
    const double k = dark ? 0.12 : 0.06;
    EXPECT_NEAR(colors.highlight.redF(), t.sunken.redF() + (t.ink.redF() - t.sunken.redF()) * k, 1e-3);
  }
}

// Writes a few default pictures and a skeleton for anyone to look at.
TEST_F(Skeleton, RenderPicturesAndSkeleton) {
  reduce(true);  // still bones, so the picture does not depend on timing
  const QString folder = QDir::current().absoluteFilePath("screens");
  QDir().mkpath(folder);
  for (bool dark : {false, true}) {
    const TovraCompactTokens& tokens = TovraCompactTokens::of(dark);
    QImage sheet(4 * 112 + 16, 420, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(tokens.canvas);
    QPainter p(&sheet);
    const QFont font = TovraFontFace::byId("outfit")->font(19, 700);
    const struct {
      const ProductPictureTemplate& art;
      QColor tint, ink;
      const char* initials;
    } pictures[] = {
        {ProductPictureTemplate::box(), QColor(0xEF, 0xE6, 0xD3), QColor(0x8a, 0x5a, 0x1c), "MF"},
        {ProductPictureTemplate::box(), QColor(0xD9, 0xE7, 0xF1), QColor(0x1f, 0x5a, 0x8a), "SB"},
        {ProductPictureTemplate::plate(), QColor(0xF2, 0xE0, 0xDA), QColor(0x9a, 0x3b, 0x2a), "PI"},
        {ProductPictureTemplate::plate(), QColor(0xDD, 0xE6, 0xD5), QColor(0x2a, 0x6f, 0x4e), ""},
    };
    for (int i = 0; i < 4; ++i) {
      const QRectF box(16 + i * 112, 16, 96, 96);
      p.fillRect(box, dark ? pictures[i].tint.darker(330) : pictures[i].tint);
      paintPictureTemplate(p, box, pictures[i].art, pictures[i].ink, tokens.ink, dark,
                           QString::fromLatin1(pictures[i].initials), font);
    }
    paintEmptyListPicture(p, QPointF(16, 128), {tokens.surface, tokens.sunken, tokens.ink, tokens.accent});
    p.fillPath(wavePath(QRectF(160, 128, 132, 84)), tokens.sunken);
    paintScanRing(p, QRectF(310, 150, 140, 36), tokens.accent, 1);

    QWidget host;
    installCompactTokens(&host, dark);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, tokens.canvas);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&host);
    auto* skeleton = new TovraSkeleton(recordCard());
    row->addWidget(skeleton);
    host.resize(300, 170);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    skeleton->setLoading(true);
    p.drawImage(QPointF(16, 224), host.grab().toImage());
    p.end();
    const QString path = folder + (dark ? "/pictures_and_skeleton_dark.png" : "/pictures_and_skeleton_light.png");
    ASSERT_TRUE(sheet.save(path));
    std::printf("screen: %s\n", qPrintable(path));
  }
}

}  // namespace
}  // namespace tovra::app::ui
