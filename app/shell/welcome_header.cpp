#include "app/shell/welcome_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/ui/chrome_bar.h"
#include "app/ui/theme.h"

namespace tovra::app::shell {

QString firstName(const std::optional<QString>& name) {
  if (!name) return {};
  const QStringList words = name->trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  return words.isEmpty() ? QString() : words.first();
}

WelcomeHeaderModel welcomeHeaderModel(const std::optional<QString>& userName, const QString& companyName,
                                      bool mayOpenPos, const ui::TovraLocalizations& cat) {
  WelcomeHeaderModel m;
  const QString first = firstName(userName);
  m.title = first.isEmpty() ? cat.setupWelcome() : cat.setupWelcomeNamed(first);
  const QString business = companyName.isEmpty() ? cat.navDashboard() : companyName;
  m.subtitle = cat.setupWelcomeSubtitle(business, QStringLiteral("6"));
  m.posChip = mayOpenPos;
  return m;
}

WelcomeHeader::WelcomeHeader(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("gettingStarted.header"));
  auto* row = new QHBoxLayout(this);
  auto* texts = new QVBoxLayout();
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("gettingStarted.title"));
  QFont f = title->font();
  f.setPointSizeF(22 * 0.75);
  f.setBold(true);
  title->setFont(f);
  auto* subtitle = new QLabel(this);
  subtitle->setObjectName(QStringLiteral("gettingStarted.subtitle"));
  texts->addWidget(title);
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);
  const auto catalogue = ui::l10n(parent);
  auto* skip = new ui::TovraPillButton(this);
  skip->setObjectName(QStringLiteral("gettingStarted.skip"));
  skip->setText(catalogue->setupSkipForNow());
  auto* pos = new ui::TovraPillButton(this);
  pos->setObjectName(QStringLiteral("gettingStarted.pos"));
  pos->setLook(ui::TovraPillButton::Look::primary);
  pos->setIconGlyph(QStringLiteral("point-of-sale"));
  pos->setText(catalogue->setupOpenPos());
  row->addWidget(skip);
  row->addWidget(pos);
  const QPointer<WelcomeHeader> self(this);
  connect(skip, &QAbstractButton::clicked, this, [this, self] {
    if (services_.dismissSetupGuide) services_.dismissSetupGuide();
    if (self && services_.openHomepage) services_.openHomepage();
  });
  connect(pos, &QAbstractButton::clicked, this, [this] {
    if (services_.goToPos) services_.goToPos();
  });
  setModel({});
}

void WelcomeHeader::setModel(const WelcomeHeaderModel& model) {
  model_ = model;
  findChild<QLabel*>(QStringLiteral("gettingStarted.title"))->setText(model.title);
  findChild<QLabel*>(QStringLiteral("gettingStarted.subtitle"))->setText(model.subtitle);
  findChild<QWidget*>(QStringLiteral("gettingStarted.pos"))->setVisible(model.posChip);
}

}  // namespace tovra::app::shell
