#include "app/features/cloud/cloud_access.h"

#include <utility>

#include "app/shell/app_version.h"
#include "app/shell/workspace_runtime.h"

namespace tovra::app::features::cloud {

using shell::EntryChoice;
using shell::FutureProvider;
using shell::Override;
using shell::Provider;
using shell::Ref;

DeviceCloudAccess::DeviceCloudAccess(QUrl baseUrl, std::string companyId,
                                     std::shared_ptr<SyncTokenSource> tokenSource)
    : baseUrl_(std::move(baseUrl)), companyId_(std::move(companyId)), tokenSource_(std::move(tokenSource)) {}

QCoro::Task<std::optional<std::string>> DeviceCloudAccess::token() {
  auto source = tokenSource_;  // the access may go while the token is fetched
  co_return co_await source->current();
}

QCoro::Task<std::optional<std::string>> DeviceCloudAccess::tokenAfterUnauthorized(std::string rejected) {
  auto source = tokenSource_;
  co_return co_await source->afterUnauthorized(std::move(rejected));
}

AccountCloudAccess::AccountCloudAccess(std::shared_ptr<CloudAccountSession> session, std::string companyId)
    : session_(std::move(session)), companyId_(std::move(companyId)) {}

QCoro::Task<std::optional<std::string>> AccountCloudAccess::token() {
  auto session = session_;
  co_return co_await session->token();
}

QCoro::Task<std::optional<std::string>> AccountCloudAccess::tokenAfterUnauthorized(std::string rejected) {
  auto session = session_;
  co_return co_await session->afterUnauthorized(std::move(rejected));
}

Provider<std::optional<EntryChoice>> entryChoiceProvider("entryChoiceProvider",
                                                         [](Ref& ref) -> std::optional<EntryChoice> {
                                                           const auto& prefs =
                                                               ref.watch(shell::devicePreferencesProvider);
                                                           if (const auto* loaded = prefs.valueOrNull())
                                                             return loaded->entryChoice;
                                                           return std::nullopt;
                                                         });

FutureProvider<std::shared_ptr<CloudAccountSession>> monitorSessionProvider(
    "monitorSessionProvider", [](Ref&) -> QCoro::Task<std::shared_ptr<CloudAccountSession>> {
      co_return std::shared_ptr<CloudAccountSession>();
    });

Provider<std::optional<CloudCompany>> monitorCompanyProvider("monitorCompanyProvider", [](Ref&) {
  return std::optional<CloudCompany>();
});

Provider<std::optional<QUrl>> cloudServerBaseUrlProvider("cloudServerBaseUrlProvider",
                                                         [](Ref&) { return std::optional<QUrl>(); });

FutureProvider<std::shared_ptr<SyncTokenSource>> syncTokenSourceProvider(
    "syncTokenSourceProvider", [](Ref&) -> QCoro::Task<std::shared_ptr<SyncTokenSource>> {
      co_return std::shared_ptr<SyncTokenSource>();
    });

Provider<std::shared_ptr<CloudAccess>> cloudAccessProvider("cloudAccessProvider", [](Ref&) {
  return std::shared_ptr<CloudAccess>();
});

Provider<std::optional<std::string>> pushWorkspaceUserProvider("pushWorkspaceUserProvider", [](Ref&) {
  return std::optional<std::string>();
});

Provider<QString> pushAppVersionProvider("pushAppVersionProvider", [](Ref&) { return QString(); });

namespace {

// None while any input is missing; cloud clients then report that the device
// is not signed in.
std::shared_ptr<CloudAccess> boundCloudAccess(Ref& ref) {
  if (ref.watch(entryChoiceProvider) == EntryChoice::cloud) {
    const auto* session = ref.watch(monitorSessionProvider).valueOrNull();
    std::shared_ptr<CloudAccountSession> signedIn = session != nullptr ? *session : nullptr;
    const std::optional<CloudCompany> company = ref.watch(monitorCompanyProvider);
    if (!signedIn || !company) return nullptr;
    return std::make_shared<AccountCloudAccess>(std::move(signedIn), company->id);
  }
  const std::optional<QUrl> baseUrl = ref.watch(cloudServerBaseUrlProvider);
  const auto* bootstrap = ref.watch(shell::workspaceBootstrapProvider).valueOrNull();
  std::optional<std::string> companyId;
  if (bootstrap != nullptr && bootstrap->activeWorkspace) companyId = bootstrap->activeWorkspace->companyId;
  const auto* source = ref.watch(syncTokenSourceProvider).valueOrNull();
  std::shared_ptr<SyncTokenSource> tokenSource = source != nullptr ? *source : nullptr;
  if (!baseUrl || !companyId || !tokenSource) return nullptr;
  return std::make_shared<DeviceCloudAccess>(*baseUrl, std::move(*companyId), std::move(tokenSource));
}

}  // namespace

const std::vector<Override>& tovraCloudOverrides() {
  static const std::vector<Override> overrides{
      // The signed-in local user comes with the sign-in feature; until then
      // there is none to register.
      shell::overrideWith(pushWorkspaceUserProvider, std::function<std::optional<std::string>(Ref&)>(
                                                         [](Ref&) { return std::optional<std::string>(); })),
      shell::overrideWith(pushAppVersionProvider, std::function<QString(Ref&)>([](Ref& ref) {
                            return ref.watch(shell::appVersionProvider);
                          })),
      shell::overrideWith(cloudAccessProvider,
                          std::function<std::shared_ptr<CloudAccess>(Ref&)>(boundCloudAccess)),
  };
  return overrides;
}

}  // namespace tovra::app::features::cloud
