#pragma once
// The print boot: reading it resumes the print sender, so that print jobs
// left waiting by an earlier run start moving. Until print dispatch is built
// here there is no sender to resume; the shell and the till keep this
// provider watched so that printing starts once it exists.
#include "app/shell/providers_core.h"

namespace tovra::app::features::printing {

// Whether a print sender was resumed (false for now: none exists).
extern shell::Provider<bool> printBootProvider;

}  // namespace tovra::app::features::printing
