#pragma once
// Who is signed in on this till, and the session lock. The lock guards a
// signed-in session: with nobody signed in on the till there is nothing to
// lock, and locking does nothing (so the shell can never be frozen behind a
// lock that no sign-in could release).

#include <QString>
#include <vector>

#include "app/shell/providers_core.h"

namespace tovra::app::features::signin {

struct TillSignedInUser {
  QString id;
  QString name;
  friend bool operator==(const TillSignedInUser&, const TillSignedInUser&) = default;
};

// The users signed in on this till.
extern shell::Provider<std::vector<TillSignedInUser>> tillSignedInProvider;

class SessionLock : public shell::Notifier<bool> {
 public:
  bool build(shell::Ref&) override { return false; }
  // Engages the lock while someone is signed in on the till (once; locking
  // again changes nothing).
  void lock() {
    if (state() || ref().read(tillSignedInProvider).empty()) return;
    setState(true);
  }
};
// Whether the session lock is engaged.
extern shell::NotifierProvider<SessionLock, bool> sessionLockProvider;

}  // namespace tovra::app::features::signin
