#include "app/shell/workspace_runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

namespace tovra::app::shell {

namespace {

QCoro::Task<void> completesAtOnce() { co_return; }

}  // namespace

std::function<QCoro::Task<void>()>& workspaceBeforeOpen() {
  static std::function<QCoro::Task<void>()> step = completesAtOnce;
  return step;
}

bool isBareWorkspaceId(const std::string& id) {
  return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos &&
         id.find('\\') == std::string::npos && id.find('\0') == std::string::npos;
}

QCoro::Task<std::shared_ptr<native::NativeWorkspace>> WorkspaceIdentity::open(
    QString root, bool lanClient, std::shared_ptr<native::WorkspaceCalls> calls) const {
  // The id names a file in workspaces/: it may not reach outside it.
  if (!isBareWorkspaceId(workspaceId))
    throw std::invalid_argument("The workspace id \"" + workspaceId + "\" is not a valid file name.");
  const WorkspaceIdentity self = *this;
  if (auto& before = workspaceBeforeOpen()) co_await before();
  const QString folder = root + "/workspaces";
  if (!QDir().mkpath(folder)) throw std::runtime_error("Tovra cannot create the folder " + folder.toStdString() + ".");
  const QString path = folder + "/" + QString::fromStdString(self.workspaceId) + ".sqlite";
  co_return co_await native::NativeWorkspace::open(self.companyId, lanClient, path.toStdString(), std::move(calls));
}

QString defaultWorkspaceRoot() {
  const QString fromEnv = qEnvironmentVariable("TOVRA_WORKSPACE_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tovra";
}

std::optional<WorkspaceBootstrap> readWorkspaceJson(const QString& root) {
  QFile file(root + "/workspace.json");
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  const auto doc = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  WorkspaceBootstrap out;
  if (auto d = doc.find("deviceId"); d != doc.end() && d->is_string()) out.deviceId = d->get<std::string>();
  if (auto a = doc.find("activeWorkspace"); a != doc.end() && a->is_object()) {
    auto id = a->find("workspaceId");
    auto company = a->find("companyId");
    if (id != a->end() && id->is_string() && company != a->end() && company->is_string())
      out.activeWorkspace = WorkspaceIdentity{id->get<std::string>(), company->get<std::string>()};
  }
  return out;
}

FutureProvider<QString> workspaceRootDirectoryProvider("workspaceRootDirectoryProvider",
                                                       [](Ref&) -> QCoro::Task<QString> {
                                                         co_return defaultWorkspaceRoot();
                                                       });

FutureProvider<WorkspaceBootstrap> workspaceBootstrapProvider(
    "workspaceBootstrapProvider", [](Ref& ref) -> QCoro::Task<WorkspaceBootstrap> {
      const QString root = co_await ref.watchFuture(workspaceRootDirectoryProvider);
      if (auto stored = readWorkspaceJson(root)) co_return *stored;
      co_return WorkspaceBootstrap{"", WorkspaceIdentity{"local", "local"}};
    });

// --- demo session and development switches -------------------------------------

bool DemoSession::holds(const WorkspaceIdentity& other, const QString& otherFolder) const {
  const auto absolute = [](const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
  return identity == other && absolute(folder) == absolute(otherFolder);
}

NotifierProvider<DemoSessionNotifier, std::optional<DemoSession>> demoSessionProvider("demoSessionProvider");
Provider<bool> developmentBuildProvider("developmentBuildProvider", [](Ref&) { return false; });
Provider<std::string> developmentUserRoleProvider("developmentUserRoleProvider",
                                                  [](Ref&) { return std::string("owner"); });

bool isSampleIdentity(const WorkspaceIdentity& identity) {
  return identity.workspaceId.rfind("sample-", 0) == 0 && identity.workspaceId.size() > 7;
}

bool isDevelopmentIdentity(const WorkspaceIdentity& identity) { return identity.workspaceId == "development"; }

std::optional<SampleBusiness> sampleToSeed(const std::optional<DemoSession>& demo, bool developmentBuild,
                                           const WorkspaceIdentity& identity, const QString& root) {
  if (isSampleIdentity(identity)) {
    if ((demo && demo->holds(identity, root)) || developmentBuild)
      return SampleBusiness{identity.workspaceId.substr(7)};
    throw std::logic_error("The sample workspace \"" + identity.workspaceId +
                           "\" can only be opened by the demo that created it.");
  }
  if (isDevelopmentIdentity(identity)) {
    if (developmentBuild) return SampleBusiness{"development"};
    throw std::logic_error("The development workspace can only be opened by a development build.");
  }
  return std::nullopt;
}

SeedIdentityIfMissing& seedIdentityIfMissing() {
  static SeedIdentityIfMissing hook = [](native::NativeWorkspace&, std::string) -> QCoro::Task<void> {
    throw std::logic_error("This build has no sample users to seed.");
    co_return;
  };
  return hook;
}

SeedSampleWorkspace& seedSampleWorkspace() {
  static SeedSampleWorkspace hook = [](native::NativeWorkspace&, SampleBusiness business,
                                       std::string) -> QCoro::Task<void> {
    throw std::logic_error("This build has no sample business \"" + business.key + "\" to seed.");
    co_return;
  };
  return hook;
}

}  // namespace tovra::app::shell
