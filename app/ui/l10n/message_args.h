#pragma once

#include <QString>
#include <concepts>
#include <variant>

namespace tovra::app::ui {

// An argument that the catalogue shows in its default text form: a count, a
// name, an amount the caller has already formatted. Whole numbers print as
// plain digits; nothing here formats money, quantities or dates.
class TovraValue {
 public:
  TovraValue(const QString& text) : value_(text) {}                  // NOLINT(google-explicit-constructor)
  TovraValue(QString&& text) : value_(std::move(text)) {}            // NOLINT(google-explicit-constructor)
  TovraValue(const char* text) : value_(QString::fromUtf8(text)) {}  // NOLINT(google-explicit-constructor)
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TovraValue(T number)
      : value_(static_cast<qint64>(number)) {}   // NOLINT(google-explicit-constructor)
  TovraValue(double number) : value_(number) {}  // NOLINT(google-explicit-constructor)

  QString text() const;

 private:
  std::variant<QString, qint64, double> value_;
};

namespace l10n_detail {

enum class PluralForm { zero, one, other };

// The zero form only for exactly 0 and only where the message has one; the
// one form for exactly 1 (1.0 included); the other form for everything else,
// negative and fractional counts too.
constexpr PluralForm pluralForm(double count, bool hasZeroForm) {
  if (hasZeroForm && count == 0) return PluralForm::zero;
  if (count == 1) return PluralForm::one;
  return PluralForm::other;
}

// A number's default text form: a whole number as its digits, any other as
// the shortest text that reads back as the same number.
QString numberText(double number);

}  // namespace l10n_detail

}  // namespace tovra::app::ui
