#include "app/shell/app_version.h"

#if !defined(TOVRA_APP_VERSION) || !defined(TOVRA_APP_BUILD_NUMBER)
#error "TOVRA_APP_VERSION and TOVRA_APP_BUILD_NUMBER come from app/shell/CMakeLists.txt"
#endif

namespace tovra::app::shell {

QString appVersionText() { return QStringLiteral(TOVRA_APP_VERSION); }

std::uint64_t appBuildNumber() { return TOVRA_APP_BUILD_NUMBER; }

Provider<QString> appVersionProvider("appVersionProvider", [](Ref&) { return appVersionText(); });

}  // namespace tovra::app::shell
