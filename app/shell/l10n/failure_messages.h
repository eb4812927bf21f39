#pragma once

// Failures and notices travel through the app as English texts (native
// errors, exception messages, stored sign-in and update notices) and are
// localized only when shown, here: a known text, or a known shape of text,
// becomes the catalogue's text in the user's language; any other text is
// shown as it came.

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/l10n/localizations.h"

namespace tovra::app::shell {

using ui::TovraLocalizations;

// The type name the bridge client gives its error; "BridgeException: " is
// stripped from the front of a failure text like the other two prefixes.
inline constexpr const char* kBridgeErrorTypeName = "BridgeException";

// The text to show for a failure (its text form), never absent: the empty
// text for none. Never fails.
QString failureMessage(const TovraLocalizations& catalogue, const std::optional<QString>& error);
QString failureMessage(const TovraLocalizations& catalogue, const QString& error);
QString failureMessage(const TovraLocalizations& catalogue, const char* error);
// An exception's text form is its message.
QString failureMessage(const TovraLocalizations& catalogue, const std::exception& error);
// A captured exception: its message; the empty text for none; a value that
// is not a std::exception shows a generic text form.
QString failureMessage(const TovraLocalizations& catalogue, const std::exception_ptr& error);

// failureMessage bound to one catalogue, for views that keep the mapping as
// a function value.
std::function<QString(const QString&)> failureMessageFunction(
    std::shared_ptr<const TovraLocalizations> catalogue);

}  // namespace tovra::app::shell
