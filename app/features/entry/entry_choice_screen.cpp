#include "app/features/entry/entry_choice_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tovra::app::features::entry {
namespace {

using L = ui::TovraLocalizations;

struct CardText {
  const char* id;
  const char* key;
  const char* asset;
  ui::CatalogueText title;
  ui::CatalogueText description;
  std::vector<ui::CatalogueText> bullets;
};

const std::vector<CardText>& cards() {
  static const std::vector<CardText> list = {
      {"new",
       "entry.pos",
       "assets/onboarding/tovra-onboarding-purpose-3d.png",
       &L::entryNewShopTitle,
       &L::entryNewShopDescription,
       {&L::entryNewShopKeptHere, &L::entryNewShopOthersJoin}},
      {"signIn",
       "entry.signIn",
       "assets/onboarding/tovra-onboarding-unlock-3d.png",
       &L::entrySignInTitle,
       &L::entrySignInDescription,
       {&L::entrySignInPhoneOrEmail, &L::entrySignInPasswordOrCode, &L::entrySignInFromCloud}},
      {"join",
       "entry.till",
       "assets/onboarding/tovra-onboarding-connect-3d.png",
       &L::entryJoinTitle,
       &L::entryJoinDescription,
       {&L::entryJoinPair, &L::entryJoinSameStaff, &L::entryJoinShopWifi}},
  };
  return list;
}

QLabel* label(const QString& text, const QString& key, QWidget* parent) {
  auto* view = new QLabel(text, parent);
  view->setObjectName(key);
  view->setWordWrap(true);
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  return view;
}

constexpr int kCompactWidth = 600;

}  // namespace

QString EntryChoiceScreen::text(ui::CatalogueText caption) const { return ((*ui::l10n(this)).*caption)(); }

EntryChoiceScreen::EntryChoiceScreen(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName("entry.screen");
  stack_ = new QStackedLayout(this);
  loading_ = new QWidget(this);
  loading_->setObjectName("entry.loading");
  stack_->addWidget(loading_);

  const auto help = [this] {
    if (services_.openHelp) services_.openHelp(QStringLiteral("install-and-activate"));
  };

  // Desktop: three cards, the primary action, the demo link, the cloud chip.
  desktop_ = new QWidget(this);
  desktop_->setObjectName("entry.desktop");
  {
    auto* column = new QVBoxLayout(desktop_);
    auto* header = new QHBoxLayout;
    auto* cloud = new QPushButton(text(&L::entryCloudMonitor), desktop_);
    cloud->setObjectName("entry.cloud");
    connect(cloud, &QPushButton::clicked, this, [this] { choose(EntryChoice::cloud, false); });
    header->addStretch(1);
    header->addWidget(cloud);
    column->addLayout(header);
    column->addWidget(label(text(&L::setupWelcome), "setup.title", desktop_));
    column->addWidget(label(text(&L::entrySubtitle), "setup.subtitle", desktop_));
    column->addWidget(label(QStringLiteral("\u25CF \u25CB \u25CB"), "setup.steps", desktop_));
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    for (const CardText& card : cards()) {
      auto* button = new QPushButton(desktop_);
      button->setObjectName(QString::fromLatin1(card.key));
      button->setCheckable(true);
      button->setMaximumWidth(360);
      button->setMinimumHeight(200);
      auto* inside = new QVBoxLayout(button);
      QLabel* art = label(QString(), QString::fromLatin1(card.key) + ".illustration", button);
      art->setProperty("asset", QString::fromLatin1(card.asset));
      illustrations_.push_back(art);
      inside->addWidget(art);
      inside->addWidget(label(text(card.title), QString::fromLatin1(card.key) + ".title", button));
      inside->addWidget(
          label(text(card.description), QString::fromLatin1(card.key) + ".description", button));
      for (const ui::CatalogueText bullet : card.bullets) {
        inside->addWidget(label(QStringLiteral("\u2022 ") + text(bullet), {}, button));
      }
      const QString id = QString::fromLatin1(card.id);
      connect(button, &QPushButton::clicked, this, [this, id] { selectCard(id); });
      cards_.emplace_back(id, button);
      row->addWidget(button, 1);
    }
    column->addLayout(row);
    continue_ = new QPushButton(desktop_);
    continue_->setObjectName("entry.continue");
    continue_->setFixedWidth(360);
    connect(continue_, &QPushButton::clicked, this, [this] {
      choose(selected_ == QLatin1String("join") ? EntryChoice::till : EntryChoice::pos,
             selected_ == QLatin1String("new"));
    });
    column->addWidget(continue_, 0, Qt::AlignHCenter);
    if (services_.sampleWorkspacesOffered) {
      auto* demo = new QPushButton(text(&L::entryTryDemo), desktop_);
      demo->setObjectName("entry.demo");
      demo->setFlat(true);
      connect(demo, &QPushButton::clicked, this, [this] {
        if (services_.state != nullptr) chooseDemo(services_.state);
      });
      column->addWidget(demo, 0, Qt::AlignHCenter);
    }
    auto* helpLink = new QPushButton(QStringLiteral("?"), desktop_);
    helpLink->setObjectName("setup.help");
    helpLink->setFlat(true);
    connect(helpLink, &QPushButton::clicked, this, help);
    column->addWidget(helpLink, 0, Qt::AlignHCenter);
  }
  stack_->addWidget(desktop_);

  // Phone: the same choices as one primary action and links.
  phone_ = new QWidget(this);
  phone_->setObjectName("entry.phone");
  {
    auto* column = new QVBoxLayout(phone_);
    column->addWidget(label(text(&L::setupWelcome), "setup.title", phone_));
    column->addWidget(label(text(&L::entrySubtitlePhone), "setup.subtitle", phone_));
    const auto action = [&](ui::CatalogueText caption, const char* key, EntryChoice choice, bool newShop,
                            bool flat) {
      auto* button = new QPushButton(text(caption), phone_);
      button->setObjectName(QString::fromLatin1(key));
      button->setFlat(flat);
      connect(button, &QPushButton::clicked, this, [this, choice, newShop] { choose(choice, newShop); });
      column->addWidget(button);
    };
    action(&L::entryNewShopTitle, "entry.pos", EntryChoice::pos, true, false);
    action(&L::entrySignInTitle, "entry.signIn", EntryChoice::pos, false, true);
    action(&L::entryJoinTitle, "entry.till", EntryChoice::till, false, true);
    auto* links = new QHBoxLayout;
    auto* cloud = new QPushButton(text(&L::entryCloudMonitorPhone), phone_);
    cloud->setObjectName("entry.cloud");
    cloud->setFlat(true);
    connect(cloud, &QPushButton::clicked, this, [this] { choose(EntryChoice::cloud, false); });
    links->addWidget(cloud);
    if (services_.sampleWorkspacesOffered) {
      auto* demo = new QPushButton(text(&L::entryTryDemo), phone_);
      demo->setObjectName("entry.demo");
      demo->setFlat(true);
      connect(demo, &QPushButton::clicked, this, [this] {
        if (services_.state != nullptr) chooseDemo(services_.state);
      });
      links->addWidget(demo);
    }
    column->addLayout(links);
    auto* helpLink = new QPushButton(QStringLiteral("?"), phone_);
    helpLink->setObjectName("setup.help");
    helpLink->setFlat(true);
    connect(helpLink, &QPushButton::clicked, this, help);
    column->addWidget(helpLink);
    column->addStretch(1);
  }
  stack_->addWidget(phone_);

  selectCard(selected_);
  refresh();
}

void EntryChoiceScreen::selectCard(const QString& id) {
  selected_ = id;
  for (const auto& [cardId, button] : cards_) button->setChecked(cardId == id);
  for (const CardText& card : cards()) {
    if (selected_ == QLatin1String(card.id)) continue_->setText(text(card.title));
  }
}

void EntryChoiceScreen::refresh() { applyLayout(); }

void EntryChoiceScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

void EntryChoiceScreen::applyLayout() {
  const EntryPreferences preferences = services_.preferences ? services_.preferences() : EntryPreferences{.loaded = true, .entryChoice = std::nullopt, .askEntryChoice = false};
  if (!preferences.loaded) {
    stack_->setCurrentWidget(loading_);
    return;
  }
  const bool compact = width() < kCompactWidth && width() > 0;
  stack_->setCurrentWidget(compact ? phone_ : desktop_);
  const QScreen* screen = this->screen();
  const double screenHeight = screen != nullptr ? screen->availableGeometry().height() : height();
  const double scale = font().pointSizeF() > 0 ? font().pointSizeF() / QApplication::font().pointSizeF() : 1.0;
  const int artHeight = static_cast<int>(entryIllustrationHeight(screenHeight, scale));
  for (QLabel* art : illustrations_) art->setFixedHeight(artHeight);
}

void EntryChoiceScreen::choose(EntryChoice choice, bool newShop) {
  if (services_.state == nullptr) return;
  const EntryPreferences preferences = services_.preferences ? services_.preferences() : EntryPreferences{};
  // Storing is the preferences' business; the screen does not wait for it.
  chooseEntry(services_.state, preferences, services_.writer, choice, newShop);
}

}  // namespace tovra::app::features::entry
