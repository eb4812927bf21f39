#include "app/ui/numpad_keys.h"

#include <QGridLayout>
#include <QPushButton>
#include <cmath>

namespace tovra::app::ui {

const std::array<std::array<QString, 3>, 3>& numpadDigitRows() {
  static const std::array<std::array<QString, 3>, 3> rows{{
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
      {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
      {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
  }};
  return rows;
}

NumpadDigitKeys::NumpadDigitKeys(DigitHandler onDigit, QWidget* parent)
    : QWidget(parent), onDigit_(std::move(onDigit)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  int r = 0;
  for (const auto& row : numpadDigitRows()) {
    int c = 0;
    for (const QString& digit : row) {
      auto* key = new QPushButton(digit, this);
      key->setObjectName(QStringLiteral("numpad.digit.") + digit);
      key->setFocusPolicy(Qt::NoFocus);
      connect(key, &QPushButton::clicked, this, [this, digit] {
        if (onDigit_) onDigit_(digit);
      });
      grid->addWidget(key, r, c++);
    }
    ++r;
  }
}

}  // namespace tovra::app::ui
