#pragma once
// The kit has no line-icon font: an icon name is drawn as a sign for the names
// the kit itself uses, else as the name's first letter, upper-cased.
#include <QString>

namespace tovra::app::ui {

QString iconGlyph(const QString& icon);

}  // namespace tovra::app::ui
