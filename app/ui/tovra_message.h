#pragma once
// Short floating notices (toasts): a card near the bottom of the window that
// goes away by itself.

#include <QString>

class QWidget;

namespace tovra::app::ui {

// Shows the text over the context's window for `milliseconds`; answers the
// notice (objectName "tovra.toast"), which deletes itself.
QWidget* showTovraMessage(QWidget* context, const QString& text, int milliseconds = 4000);

}  // namespace tovra::app::ui
