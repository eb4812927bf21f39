#pragma once
// The state of one opening of the command palette, without widgets: the
// query, the selected row, the chosen group, the record hits of the last
// finished search, and the items and groups derived from them. Key presses
// are decided here too, so the dialog only forwards them and shows the
// result.

#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "app/shell/command_palette_commands.h"
#include "app/shell/palette_search_hit.h"
#include "app/shell/palette_views.h"
#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

struct PaletteItem {
  enum class Kind { command, hit, action };
  Kind kind = Kind::command;
  AppPaletteCommand command;  // command
  bool fromQuery = false;     // command made for a non-empty query
  SearchHit hit;              // hit
  PaletteAction action;       // action
  int index = 0;              // action: 0-based place among the actions

  // "Pages" for a query's command, else its section; the record kind's
  // English label for a hit; "Actions" for an action.
  QString group() const;
  // The row's stable view key.
  QString viewKey() const;
};

// What the dialog closes with.
using PaletteChoice = std::variant<std::monostate, AppPaletteCommand, SearchHit, PaletteAction>;

PaletteChoice choiceOf(const PaletteItem& item);

enum class PaletteKey { down, up, tab, enter, escape, other };

struct PaletteKeyOutcome {
  bool handled = false;                // the field does not receive the key
  std::optional<PaletteChoice> close;  // the dialog closes with this
};

class PaletteModel {
 public:
  PaletteModel(std::vector<AppPaletteCommand> commands, std::vector<AppPaletteCommand> settingsCommands,
               std::function<std::vector<PaletteAction>(const std::vector<SearchHit>&)> actions = {});

  const QString& query() const { return query_; }
  int selected() const { return selected_; }
  const std::optional<QString>& group() const { return group_; }
  bool searching() const { return searching_; }
  const std::vector<SearchHit>& hits() const { return hits_; }
  const QString& hitsQuery() const { return hitsQuery_; }

  // The query without leading white space starts with ">".
  bool actionsOnly() const;
  // The text that the filter and the search see.
  QString text() const;

  // A new query: resets the selection and answers the text to search for
  // (empty: no search; the hits are cleared).
  QString setQuery(const QString& query);
  // A search answer; applied only while the text still equals `forText`.
  bool applyHits(const QString& forText, std::vector<SearchHit> hits);

  std::vector<PaletteItem> all() const;
  std::vector<PaletteItem> narrowed(const std::vector<PaletteItem>& items) const;
  std::vector<PaletteItem> shown() const { return narrowed(all()); }
  // Distinct groups with their counts, in order of first appearance.
  std::vector<std::pair<QString, int>> groups(const std::vector<PaletteItem>& items) const;

  void select(int row) { selected_ = row; }
  void chooseGroup(std::optional<QString> group);
  // The selected row clamped to the shown rows.
  int shownIndex(int shownCount) const;

  PaletteKeyOutcome key(PaletteKey key);
  // Ctrl or Meta with a digit: the action numbered digit - 1, if any.
  PaletteKeyOutcome ctrlDigit(int digit);

 private:
  std::vector<AppPaletteCommand> commands_;
  std::vector<AppPaletteCommand> settingsCommands_;
  std::function<std::vector<PaletteAction>(const std::vector<SearchHit>&)> actions_;
  QString query_;
  int selected_ = 0;
  std::optional<QString> group_;
  std::vector<SearchHit> hits_;
  QString hitsQuery_;
  bool searching_ = false;
};

// The shown label of a group.
QString paletteGroupLabel(const ui::TovraLocalizations& l10n, const QString& group);

}  // namespace tovra::app::shell
