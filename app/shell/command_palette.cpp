#include "app/shell/command_palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "app/shell/l10n/failure_messages.h"
#include "app/shell/page_registry.h"
#include "app/ui/modal_route.h"
#include "app/ui/tovra_message.h"

namespace tovra::app::shell {

namespace {

constexpr int kPhoneWidth = 600;

QString html(const QString& text) { return text.toHtmlEscaped(); }

// The text with the first occurrence of each query term marked.
QString marked(const QString& text, const QStringList& terms) {
  const QString lower = text.toLower();
  std::vector<std::pair<qsizetype, qsizetype>> spans;
  for (const QString& term : terms) {
    const qsizetype at = lower.indexOf(term);
    if (at >= 0 && lower.size() == text.size()) spans.emplace_back(at, term.size());
  }
  std::sort(spans.begin(), spans.end());
  QString out;
  qsizetype pos = 0;
  for (const auto& [at, length] : spans) {
    if (at < pos) continue;  // overlaps a mark already made
    out += html(text.mid(pos, at - pos));
    out += QStringLiteral("<span style=\"background-color: rgba(37, 99, 235, 46)\">") + html(text.mid(at, length)) +
           QStringLiteral("</span>");
    pos = at + length;
  }
  out += html(text.mid(pos));
  return out;
}

QString initials(const QString& text) {
  QString out;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    out += word.at(0).toUpper();
    if (out.size() == 2) break;
  }
  return out;
}

}  // namespace

CommandPaletteDialog::CommandPaletteDialog(std::vector<AppPaletteCommand> commands,
                                           std::vector<AppPaletteCommand> settingsCommands, PaletteSearch search,
                                           PaletteRecordViews views, QWidget* parent)
    : QWidget(parent),
      model_(std::move(commands), std::move(settingsCommands), views.actions),
      search_(std::move(search)),
      views_(std::move(views)) {
  setObjectName(QStringLiteral("palette"));
  const auto catalogue = ui::l10n(parent);
  const auto& l10n = *catalogue;
  auto* column = new QVBoxLayout(this);

  auto* header = new QHBoxLayout();
  query_ = new QLineEdit(this);
  query_->setObjectName(QStringLiteral("palette.query"));
  query_->setPlaceholderText(l10n.paletteSearchPlaceholder());
  query_->installEventFilter(this);
  spinner_ = new QLabel(QStringLiteral("…"), this);
  spinner_->setObjectName(QStringLiteral("palette.searching"));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("palette.count"));
  header->addWidget(query_, 1);
  header->addWidget(spinner_);
  header->addWidget(count_);
  header->addWidget(new QLabel(QStringLiteral("Esc"), this));
  column->addLayout(header);

  chips_ = new QWidget(this);
  chipsLayout_ = new QHBoxLayout(chips_);
  chipsLayout_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(chips_);

  auto* body = new QHBoxLayout();
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  list_ = new QWidget(scroll_);
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setSpacing(0);
  scroll_->setWidget(list_);
  body->addWidget(scroll_, 1);
  look_ = new QWidget(this);
  look_->setObjectName(QStringLiteral("palette.look"));
  look_->setFixedWidth(330);
  lookLayout_ = new QVBoxLayout(look_);
  body->addWidget(look_);
  column->addLayout(body, 1);

  footer_ = new QLabel(l10n.paletteKeysHint(), this);
  column->addWidget(footer_);

  debounce_.setSingleShot(true);
  debounce_.setInterval(kDebounceMs);
  connect(&debounce_, &QTimer::timeout, this, [this] { runSearch(pendingText_); });
  connect(query_, &QLineEdit::textEdited, this, &CommandPaletteDialog::queryChanged);
  connect(query_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text != model_.query()) queryChanged(text);
  });
  rebuild();
  query_->setFocus();
}

CommandPaletteDialog::~CommandPaletteDialog() { debounce_.stop(); }

void CommandPaletteDialog::setPhoneWidth(bool phone) {
  phone_ = phone;
  rebuild();
}

void CommandPaletteDialog::queryChanged(const QString& text) {
  debounce_.stop();
  const QString search = model_.setQuery(text);
  if (!search.isEmpty()) {
    pendingText_ = search;
    debounce_.start();
  }
  rebuild();
}

QCoro::Task<> CommandPaletteDialog::runSearch(QString text) {
  if (!search_) co_return;
  QPointer<CommandPaletteDialog> self(this);
  std::vector<SearchHit> hits;
  try {
    hits = co_await search_(text);
  } catch (const std::exception&) {
    hits.clear();  // a failed search shows no record hits; pages still show
  }
  if (!self || self->done_) co_return;
  if (self->model_.applyHits(text, std::move(hits))) self->rebuild();
}

void CommandPaletteDialog::choose(const PaletteChoice& choice) {
  if (done_) return;
  done_ = true;
  debounce_.stop();
  emit chosen(choice);
}

bool CommandPaletteDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == query_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    PaletteKeyOutcome outcome;
    const bool ctrl = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (ctrl && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9) {
      outcome = model_.ctrlDigit(key->key() - Qt::Key_0);
      if (!outcome.handled) return false;
    } else {
      PaletteKey which = PaletteKey::other;
      switch (key->key()) {
        case Qt::Key_Down: which = PaletteKey::down; break;
        case Qt::Key_Up: which = PaletteKey::up; break;
        case Qt::Key_Tab: which = PaletteKey::tab; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: which = PaletteKey::enter; break;
        case Qt::Key_Escape: which = PaletteKey::escape; break;
        default: break;
      }
      outcome = model_.key(which);
      if (!outcome.handled) return false;
    }
    if (outcome.close) {
      choose(*outcome.close);
    } else {
      rebuild();
    }
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* row = qobject_cast<QWidget*>(watched);
    if (row != nullptr && row->property("paletteRow").isValid()) {
      const int index = row->property("paletteRow").toInt();
      const std::vector<PaletteItem> rows = model_.shown();
      if (index >= 0 && index < static_cast<int>(rows.size())) choose(choiceOf(rows[static_cast<std::size_t>(index)]));
      return true;
    }
  }
  if (event->type() == QEvent::Enter) {
    auto* row = qobject_cast<QWidget*>(watched);
    if (row != nullptr && row->property("paletteRow").isValid() &&
        row->property("paletteRow").toInt() != model_.selected()) {
      model_.select(row->property("paletteRow").toInt());
      QTimer::singleShot(0, this, [this] { rebuild(); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* CommandPaletteDialog::makeRow(const PaletteItem& item, bool selected, int row) {
  const QStringList terms = searchTerms(model_.text());
  QString leading;
  QString first;
  std::optional<QString> second;
  QString trailing;
  switch (item.kind) {
    case PaletteItem::Kind::command:
      leading = item.command.icon;
      first = item.command.command.title;
      second = item.command.detail;
      trailing = item.command.command.shortcut.value_or(QString());
      break;
    case PaletteItem::Kind::hit: {
      const PaletteHitView view = views_.describe ? views_.describe(item.hit) : PaletteHitView{initials(item.hit.title), {}, {}, {}, {}};
      leading = view.monogram;
      first = item.hit.title;
      if (view.detail) {
        second = view.detail;
      } else if (!item.hit.subtitle.isEmpty()) {
        second = item.hit.subtitle;
      }
      trailing = view.amount.value_or(QString());
      if (view.tag) trailing += QStringLiteral("  ") + view.tag->text;
      break;
    }
    case PaletteItem::Kind::action:
      leading = item.action.icon;
      first = item.action.label;
      second = item.action.detail;
      trailing = QStringLiteral("Ctrl ") + QString::number(item.index + 1);
      break;
  }
  auto* widget = new QWidget(list_);
  widget->setObjectName(item.viewKey());
  widget->setProperty("paletteRow", row);
  widget->setProperty("selected", selected);
  widget->setMinimumHeight(50);
  widget->setAttribute(Qt::WA_Hover);
  widget->installEventFilter(this);
  if (selected) widget->setStyleSheet(QStringLiteral("background: palette(highlight);"));
  auto* line = new QHBoxLayout(widget);
  auto* tile = new QLabel(leading, widget);
  tile->setFixedWidth(36);
  line->addWidget(tile);
  auto* texts = new QVBoxLayout();
  auto* firstLabel = new QLabel(marked(first, terms), widget);
  firstLabel->setTextFormat(Qt::RichText);
  texts->addWidget(firstLabel);
  if (second) {
    auto* secondLabel = new QLabel(marked(*second, terms), widget);
    secondLabel->setTextFormat(Qt::RichText);
    texts->addWidget(secondLabel);
  }
  line->addLayout(texts, 1);
  if (!trailing.isEmpty()) line->addWidget(new QLabel(trailing, widget));
  return widget;
}

void CommandPaletteDialog::fillLook(const std::vector<PaletteItem>& items, const std::vector<PaletteItem>& shown,
                                    int shownIndex) {
  while (QLayoutItem* child = lookLayout_->takeAt(0)) {
    delete child->widget();
    delete child;
  }
  std::optional<SearchHit> hit;
  if (shownIndex < static_cast<int>(shown.size()) &&
      shown[static_cast<std::size_t>(shownIndex)].kind == PaletteItem::Kind::hit) {
    hit = shown[static_cast<std::size_t>(shownIndex)].hit;
  } else {
    for (const PaletteItem& item : items) {
      if (item.kind == PaletteItem::Kind::hit) {
        hit = item.hit;
        break;
      }
    }
  }
  if (!hit || !views_.look) return;
  const std::optional<PaletteLook> look = views_.look(*hit);
  if (!look) return;
  lookLayout_->addWidget(new QLabel(look->tile, look_));
  lookLayout_->addWidget(new QLabel(look->title, look_));
  lookLayout_->addWidget(new QLabel(look->subtitle, look_));
  for (const PaletteLookRow& row : look->rows) {
    auto* line = new QWidget(look_);
    line->setMinimumHeight(34);
    auto* layout = new QHBoxLayout(line);
    layout->addWidget(new QLabel(row.label, line), 1);
    auto* value = new QLabel(row.value, line);
    if (row.strong) value->setStyleSheet(QStringLiteral("font-weight: 600;"));
    layout->addWidget(value);
    lookLayout_->addWidget(line);
  }
  for (const PaletteLookButton& button : look->buttons) {
    auto* push = new QPushButton(button.label, look_);
    push->setDefault(button.highlighted);
    const PaletteLookButton copy = button;
    connect(push, &QPushButton::clicked, this, [this, copy] {
      if (copy.action) {
        choose(*copy.action);
      } else if (copy.hit) {
        choose(*copy.hit);
      }
    });
    lookLayout_->addWidget(push);
  }
  lookLayout_->addStretch(1);
}

void CommandPaletteDialog::rebuild() {
  const auto catalogue = ui::l10n(this);
  const auto& l10n = *catalogue;
  const bool hasQuery = !model_.text().isEmpty();
  const std::vector<PaletteItem> items = model_.all();
  const std::vector<PaletteItem> shown = model_.narrowed(items);
  const int shownIndex = model_.shownIndex(static_cast<int>(shown.size()));

  spinner_->setVisible(model_.searching());
  count_->setVisible(hasQuery && !model_.searching());
  const int total = static_cast<int>(items.size());
  count_->setText(l10n.paletteResultCount(total));

  while (QLayoutItem* child = chipsLayout_->takeAt(0)) {
    delete child->widget();
    delete child;
  }
  chips_->setVisible(hasQuery);
  if (hasQuery) {
    const auto addChip = [this](const QString& key, const QString& label, int count, std::optional<QString> group) {
      auto* chip = new QPushButton(label + QStringLiteral(" ") + QString::number(count), chips_);
      chip->setObjectName(QStringLiteral("palette.group.") + key);
      chip->setCheckable(true);
      chip->setChecked(model_.group() == group);
      connect(chip, &QPushButton::clicked, this, [this, group] {
        model_.chooseGroup(group);
        QTimer::singleShot(0, this, [this] { rebuild(); });
      });
      chipsLayout_->addWidget(chip);
    };
    addChip(QStringLiteral("all"), l10n.paletteGroupAll(), total, std::nullopt);
    for (const auto& [group, count] : model_.groups(items)) addChip(group, paletteGroupLabel(l10n, group), count, group);
    chipsLayout_->addStretch(1);
  }

  while (QLayoutItem* child = listLayout_->takeAt(0)) {
    delete child->widget();
    delete child;
  }
  if (shown.empty()) {
    auto* empty =
        new QLabel(model_.searching() ? l10n.paletteSearching() : l10n.paletteNothingMatches(), list_);
    listLayout_->addWidget(empty);
  }
  QString previousGroup;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const QString group = shown[i].group();
    if (i == 0 || group != previousGroup) {
      listLayout_->addWidget(new QLabel(paletteGroupLabel(l10n, group).toUpper(), list_));
    }
    previousGroup = group;
    listLayout_->addWidget(makeRow(shown[i], static_cast<int>(i) == shownIndex, static_cast<int>(i)));
  }
  listLayout_->addStretch(1);

  look_->setVisible(hasQuery && !phone_);
  if (hasQuery && !phone_) fillLook(items, shown, shownIndex);
  footer_->setVisible(hasQuery);
  if (hasQuery) {
    setMaximumSize(920, 707);
  } else {
    setMaximumSize(640, 520);
  }
}

QCoro::Task<> showCommandPalette(QWidget* context, CommandPaletteServices services) {
  PaletteOpenController& open = paletteOpenProvider();
  QWidget* host = ui::TovraModalRoute::hostFor(context);
  if (open.isOpen()) {
    // A second press closes the open palette.
    if (host != nullptr) {
      for (auto* dialog : host->findChildren<CommandPaletteDialog*>()) {
        if (auto* route = ui::TovraModalRoute::of(dialog)) route->pop();
      }
    }
    co_return;
  }
  QPointer<QWidget> caller(context);
  open.set(true);
  try {
    const auto catalogue = ui::l10n(context);
    const ui::TovraLocalizations& l10n = *catalogue;
    const MenuGates gates = services.gates ? services.gates() : MenuGates{};
    std::vector<AppPaletteCommand> commands = buildPaletteCommands(gates, l10n);
    std::vector<AppPaletteCommand> settings = buildSettingsPaletteCommands(
        gates, services.offersHaptics, l10n, services.browserSignIn, services.settingsIndex);
    PaletteRecordViews views = services.makeViews ? services.makeViews() : PaletteRecordViews{};

    auto* dialog = new CommandPaletteDialog(std::move(commands), std::move(settings), services.search,
                                            std::move(views), host);
    dialog->setPhoneWidth(host != nullptr && host->width() < kPhoneWidth);
    auto picked = std::make_shared<PaletteChoice>(std::monostate{});
    QObject::connect(dialog, &CommandPaletteDialog::chosen, dialog, [dialog, picked](const PaletteChoice& choice) {
      *picked = choice;
      if (auto* route = ui::TovraModalRoute::of(dialog)) route->pop(QVariant(true));
    });
    co_await ui::showModalRoute(context, dialog, ui::TovraModalDismiss::closable);

    if (caller) {
      if (const auto* action = std::get_if<PaletteAction>(picked.get())) {
        if (action->run) action->run();
      } else if (const auto* command = std::get_if<AppPaletteCommand>(picked.get())) {
        if (command->settingsKey && services.settingsJump) services.settingsJump(*command->settingsKey);
        if (const TovraPage* page = tovraPageById(command->pageId); page != nullptr && services.navigator) {
          co_await services.navigator->leaveTab(QPointer<QObject>(caller.data()), TabMove::open(*page));
        }
      } else if (const auto* hit = std::get_if<SearchHit>(picked.get())) {
        if (services.navigator) {
          TovraPage record = recordTabPage(hit->tabId(), hit->path(), hit->title);
          co_await services.navigator->leaveTab(QPointer<QObject>(caller.data()), TabMove::open(std::move(record)));
        }
      }
    }
  } catch (...) {
    open.set(false);
    throw;
  }
  open.set(false);
}

QCoro::Task<> openCommandPalette(QWidget* context, CommandPaletteServices services) {
  QPointer<QWidget> caller(context);
  std::exception_ptr failure;
  try {
    co_await showCommandPalette(context, std::move(services));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && caller) ui::showTovraMessage(caller, failureMessage(*ui::l10n(caller), failure));
}

}  // namespace tovra::app::shell
