#include "app/features/signin/till_session.h"

namespace tovra::app::features::signin {

shell::Provider<std::vector<TillSignedInUser>> tillSignedInProvider("tillSignedInProvider", [](shell::Ref&) {
  return std::vector<TillSignedInUser>();
});

shell::NotifierProvider<SessionLock, bool> sessionLockProvider("sessionLockProvider");

}  // namespace tovra::app::features::signin
