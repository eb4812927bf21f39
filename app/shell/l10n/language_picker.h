#pragma once

// The language row of the settings: follow the device, English or
// Kiswahili. Choosing stores the code in the device preferences.

#include <QComboBox>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

struct LanguagePickerOption {
  QString value;  // "system", "en" or "sw"
  QString label;
};

struct LanguagePickerModel {
  std::vector<LanguagePickerOption> options;
  QString selected;
  bool enabled = true;
  QString accessibleName;
};

// What the picker shows for the stored code (none: follow the device) while
// the device preferences are loaded or loading.
LanguagePickerModel languagePickerModel(const ui::TovraLocalizations& catalogue,
                                        const std::optional<QString>& storedCode, bool loading);

// The code to store for a chosen value: none for "system", the code for "en"
// and "sw"; the outer optional is empty when nothing was chosen.
std::optional<std::optional<QString>> languageCodeForChoice(const QString& value);

// The control (view key "language.select"); it stretches to the width it is
// given. apply() shows a model without calling back; a choice by the user
// calls onChoose with the code to store.
class LanguagePicker : public QComboBox {
 public:
  explicit LanguagePicker(QWidget* parent = nullptr);

  void apply(const LanguagePickerModel& model);
  void setOnChoose(std::function<void(std::optional<QString>)> onChoose) { onChoose_ = std::move(onChoose); }

 private:
  void chosen(int index);

  std::function<void(std::optional<QString>)> onChoose_;
  bool applying_ = false;
};

}  // namespace tovra::app::shell
