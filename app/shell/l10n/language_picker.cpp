#include "app/shell/l10n/language_picker.h"

namespace tovra::app::shell {

LanguagePickerModel languagePickerModel(const ui::TovraLocalizations& catalogue,
                                        const std::optional<QString>& storedCode, bool loading) {
  LanguagePickerModel model;
  model.options = {
      {QStringLiteral("system"), catalogue.languageDevice()},
      {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("sw"), QStringLiteral("Kiswahili")},
  };
  model.selected = storedCode.value_or(QStringLiteral("system"));
  model.enabled = !loading;
  model.accessibleName = catalogue.languageLabel();
  return model;
}

std::optional<std::optional<QString>> languageCodeForChoice(const QString& value) {
  if (value == u"system") return std::optional<QString>();
  if (value == u"en" || value == u"sw") return std::optional<QString>(value);
  return std::nullopt;
}

LanguagePicker::LanguagePicker(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("language.select"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

void LanguagePicker::apply(const LanguagePickerModel& model) {
  applying_ = true;
  bool same = count() == static_cast<int>(model.options.size());
  for (int i = 0; same && i < count(); ++i) {
    same = itemData(i).toString() == model.options[static_cast<std::size_t>(i)].value &&
           itemText(i) == model.options[static_cast<std::size_t>(i)].label;
  }
  if (!same) {
    clear();
    for (const auto& option : model.options) addItem(option.label, option.value);
  }
  const int index = findData(model.selected);
  setCurrentIndex(index);
  setEnabled(model.enabled);
  setAccessibleName(model.accessibleName);
  applying_ = false;
}

void LanguagePicker::chosen(int index) {
  if (applying_ || index < 0) return;
  const auto code = languageCodeForChoice(itemData(index).toString());
  if (code && onChoose_) onChoose_(*code);
}

}  // namespace tovra::app::shell
