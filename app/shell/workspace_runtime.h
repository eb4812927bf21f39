#pragma once
// The workspace runtime as the shell needs it: the workspace root folder, the
// bootstrap (device id and active workspace identity), opening an identity's
// store, the demo session and the development-build switches, and the sample
// choice made before a store opens.
//
// Sample and development identities: an identity whose workspace id starts
// with "sample-" is a sample (demo) workspace, the id "development" is the
// development seed workspace. Only the demo session that holds a sample
// identity, or a development build, may open one; anything else is refused
// with a state error, so sample data never lands in a real workspace and a
// stray sample identity is never opened as an ordinary store. This build
// carries no sample businesses yet: the seeding hooks fail with a clear
// message until the onboarding work installs them.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <qcoro/qcorotask.h>

#include "app/native/native_workspace.h"
#include "app/shell/providers_core.h"

namespace tovra::app::shell {

struct WorkspaceIdentity {
  std::string workspaceId;
  std::string companyId;
  friend bool operator==(const WorkspaceIdentity&, const WorkspaceIdentity&) = default;

  // Runs workspaceBeforeOpen(), creates <root>/workspaces (with parents) and
  // opens <root>/workspaces/<workspaceId>.sqlite for the company through
  // NativeWorkspace::open. The workspace id must be a bare file name
  // (std::invalid_argument otherwise, before anything is created); every
  // other failure reaches the caller.
  QCoro::Task<std::shared_ptr<native::NativeWorkspace>> open(
      QString root, bool lanClient,
      std::shared_ptr<native::WorkspaceCalls> calls = native::WorkspaceCalls::bridge()) const;
};

struct WorkspaceBootstrap {
  std::string deviceId;
  std::optional<WorkspaceIdentity> activeWorkspace;
};

// The process-wide step that every opening awaits before it touches the
// workspaces folder (start-up installs the update health gate here). Its
// default completes at once.
std::function<QCoro::Task<void>()>& workspaceBeforeOpen();

// Whether the workspace id can name a store file: a bare file name.
bool isBareWorkspaceId(const std::string& id);

// The folder that holds workspace.json and workspaces/: TOVRA_WORKSPACE_DIR,
// else the per-user application data folder.
QString defaultWorkspaceRoot();

// Reads workspace.json's activeWorkspace object; none when missing or unreadable.
std::optional<WorkspaceBootstrap> readWorkspaceJson(const QString& root);

// The workspace root folder.
extern FutureProvider<QString> workspaceRootDirectoryProvider;
// The device id and active identity, read from workspace.json in the root.
// Until a workspace has been set up there, this device's local workspace
// ("local", company "local") is the active one.
extern FutureProvider<WorkspaceBootstrap> workspaceBootstrapProvider;

// --- demo session and development switches -------------------------------------

// An active demo: the sample identity it shows and the folder it lives in.
struct DemoSession {
  WorkspaceIdentity identity;
  QString folder;
  // True when the identity equals this session's and the folder has the same
  // absolute path.
  bool holds(const WorkspaceIdentity& other, const QString& otherFolder) const;
  friend bool operator==(const DemoSession&, const DemoSession&) = default;
};

class DemoSessionNotifier : public Notifier<std::optional<DemoSession>> {
 public:
  std::optional<DemoSession> build(Ref&) override { return std::nullopt; }
  void start(DemoSession session) { setState(std::move(session)); }
  void end() { setState(std::nullopt); }
};

// None outside demo mode.
extern NotifierProvider<DemoSessionNotifier, std::optional<DemoSession>> demoSessionProvider;
// False in this build.
extern Provider<bool> developmentBuildProvider;
// The role of the seeded development user: "owner".
extern Provider<std::string> developmentUserRoleProvider;

// A sample business to seed into a sample or development workspace.
struct SampleBusiness {
  std::string key;  // the identity's sample key ("development" for the seed workspace)
  friend bool operator==(const SampleBusiness&, const SampleBusiness&) = default;
};

// "sample-..." identities and the "development" identity.
bool isSampleIdentity(const WorkspaceIdentity& identity);
bool isDevelopmentIdentity(const WorkspaceIdentity& identity);

// The sample business to seed into the workspace, or none for an ordinary
// one. A sample or development identity that neither the demo session holds
// nor a development build opens throws std::logic_error.
std::optional<SampleBusiness> sampleToSeed(const std::optional<DemoSession>& demo, bool developmentBuild,
                                           const WorkspaceIdentity& identity, const QString& root);

// Seeding hooks (process-wide), replaced by the onboarding work. Their
// defaults fail: this build has no sample data.
using SeedIdentityIfMissing = std::function<QCoro::Task<void>(native::NativeWorkspace&, std::string role)>;
using SeedSampleWorkspace =
    std::function<QCoro::Task<void>(native::NativeWorkspace&, SampleBusiness business, std::string deviceId)>;
SeedIdentityIfMissing& seedIdentityIfMissing();
SeedSampleWorkspace& seedSampleWorkspace();

}  // namespace tovra::app::shell
