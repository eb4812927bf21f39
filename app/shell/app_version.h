#pragma once
// The running app's version text and build number: constants of the build,
// set by CMake (the project version and TOVRA_APP_BUILD_NUMBER).
#include <QString>
#include <cstdint>

#include "app/shell/providers_core.h"

namespace tovra::app::shell {

// The version text, e.g. "2.0.0".
QString appVersionText();

// The build number the update road compares with a release's build number.
std::uint64_t appBuildNumber();

// The app's version text.
extern Provider<QString> appVersionProvider;

}  // namespace tovra::app::shell
