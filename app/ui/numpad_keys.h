#pragma once
// The digit keys of the compact numeric keypad and the update step of the
// gap-below view.
//
// NumpadDigitKeys lays out "1" to "9" in three rows; a tap hands the key's
// digit as a one-character text to the keypad's digit handler, which decides
// what it does to the value being typed. The zero key and the editing keys
// belong to the keypad's bottom row.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace tovra::app::ui {

// The digit rows, top to bottom.
const std::array<std::array<QString, 3>, 3>& numpadDigitRows();

class NumpadDigitKeys : public QWidget {
  Q_OBJECT

 public:
  using DigitHandler = std::function<void(const QString& digit)>;
  explicit NumpadDigitKeys(DigitHandler onDigit, QWidget* parent = nullptr);

 private:
  DigitHandler onDigit_;
};

}  // namespace tovra::app::ui
