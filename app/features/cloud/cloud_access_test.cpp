#include "app/features/cloud/cloud_access.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QTest>

#include "app/shell/app_version.h"
#include "app/shell/workspace_runtime.h"

namespace tovra::app::features::cloud {
namespace {

using namespace shell;

using namespace std::chrono_literals;

// Answers from a script and records the rejected tokens it was given.
class ScriptedTokens final : public SyncTokenSource, public CloudAccountSession {
 public:
  std::optional<std::string> currentToken;
  std::optional<std::string> retryToken;
  std::vector<std::string> rejected;
  QUrl baseUrl() const override { return QUrl("https://account.example"); }
  QCoro::Task<std::optional<std::string>> current() override { co_return currentToken; }
  QCoro::Task<std::optional<std::string>> token() override { co_return currentToken; }
  QCoro::Task<std::optional<std::string>> afterUnauthorized(std::string token) override {
    rejected.push_back(token);
    co_return retryToken;
  }
};

struct Inputs {
  std::optional<EntryChoice> entry;
  std::shared_ptr<ScriptedTokens> session;
  std::optional<CloudCompany> company;
  std::optional<QUrl> baseUrl;
  std::optional<WorkspaceIdentity> workspace;
  std::shared_ptr<ScriptedTokens> tokens;
  std::chrono::milliseconds bootstrapDelay{0};
};

std::vector<Override> overridesFor(const Inputs& in) {
  std::vector<Override> list = tovraCloudOverrides();
  list.push_back(overrideWithValue(entryChoiceProvider, in.entry));
  list.push_back(overrideWithValue(monitorCompanyProvider, in.company));
  list.push_back(overrideWithValue(cloudServerBaseUrlProvider, in.baseUrl));
  std::shared_ptr<CloudAccountSession> session = in.session;
  list.push_back(overrideWith(
      monitorSessionProvider,
      std::function<QCoro::Task<std::shared_ptr<CloudAccountSession>>(Ref&)>(
          [session](Ref&) -> QCoro::Task<std::shared_ptr<CloudAccountSession>> { co_return session; })));
  std::shared_ptr<SyncTokenSource> tokens = in.tokens;
  list.push_back(overrideWith(
      syncTokenSourceProvider,
      std::function<QCoro::Task<std::shared_ptr<SyncTokenSource>>(Ref&)>(
          [tokens](Ref&) -> QCoro::Task<std::shared_ptr<SyncTokenSource>> { co_return tokens; })));
  const auto workspace = in.workspace;
  const auto delay = in.bootstrapDelay;
  list.push_back(overrideWith(workspaceBootstrapProvider,
                              std::function<QCoro::Task<WorkspaceBootstrap>(Ref&)>(
                                  [workspace, delay](Ref&) -> QCoro::Task<WorkspaceBootstrap> {
                                    if (delay.count() > 0) co_await QCoro::sleepFor(delay);
                                    co_return WorkspaceBootstrap{"device-1", workspace};
                                  })));
  return list;
}

TEST(CloudAccessBinding, ChoosesTheAccessOfTheDevicePurposeAndNoneWhileAnInputIsMissing) {
  const auto session = std::make_shared<ScriptedTokens>();
  const auto tokens = std::make_shared<ScriptedTokens>();
  const CloudCompany company{"co-9", "Duka", "TZS", "owner"};
  const QUrl base("https://cloud.example");
  const WorkspaceIdentity workspace{"ws-1", "co-1"};
  enum class Kind { none, account, device };
  const struct {
    const char* name;
    Inputs inputs;
    Kind kind;
    std::string companyId;
  } cases[] = {
      {"cloud with session and company",
       {EntryChoice::cloud, session, company, base, workspace, tokens},
       Kind::account,
       "co-9"},
      {"cloud without a chosen company",
       {EntryChoice::cloud, session, std::nullopt, base, workspace, tokens},
       Kind::none,
       ""},
      {"cloud without a session",
       {EntryChoice::cloud, nullptr, company, base, workspace, tokens},
       Kind::none,
       ""},
      {"till device", {EntryChoice::till, session, company, base, workspace, tokens}, Kind::device, "co-1"},
      {"no choice yet", {std::nullopt, nullptr, std::nullopt, base, workspace, tokens}, Kind::device, "co-1"},
      {"device without a base address",
       {EntryChoice::pos, nullptr, std::nullopt, std::nullopt, workspace, tokens},
       Kind::none,
       ""},
      {"device without a token source",
       {EntryChoice::pos, nullptr, std::nullopt, base, workspace, nullptr},
       Kind::none,
       ""},
      {"device without an active workspace",
       {EntryChoice::pos, nullptr, std::nullopt, base, std::nullopt, tokens},
       Kind::none,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProviderContainer container(overridesFor(c.inputs));
    auto subscription = container.listen(cloudAccessProvider, [](const std::shared_ptr<CloudAccess>&) {});
    QTest::qWait(5);  // the future inputs settle
    const std::shared_ptr<CloudAccess> access = container.read(cloudAccessProvider);
    switch (c.kind) {
      case Kind::none:
        EXPECT_EQ(access, nullptr);
        break;
      case Kind::account:
        ASSERT_NE(dynamic_cast<AccountCloudAccess*>(access.get()), nullptr);
        EXPECT_EQ(access->companyId(), c.companyId);
        EXPECT_EQ(access->baseUrl(), QUrl("https://account.example"));
        EXPECT_TRUE(access->canOpenPortal());
        break;
      case Kind::device:
        ASSERT_NE(dynamic_cast<DeviceCloudAccess*>(access.get()), nullptr);
        EXPECT_EQ(access->companyId(), c.companyId);
        EXPECT_EQ(access->baseUrl(), base);
        EXPECT_FALSE(access->canOpenPortal());
        break;
    }
  }
}

TEST(CloudAccessBinding, ADeviceAccessIsBuiltOnceTheBootstrapLoads) {
  Inputs in{EntryChoice::pos,
            nullptr,
            std::nullopt,
            QUrl("https://cloud.example"),
            WorkspaceIdentity{"ws", "co-1"},
            std::make_shared<ScriptedTokens>()};
  in.bootstrapDelay = 30ms;
  ProviderContainer container(overridesFor(in));
  std::vector<std::shared_ptr<CloudAccess>> seen;
  auto subscription = container.listen(
      cloudAccessProvider, [&seen](const std::shared_ptr<CloudAccess>& access) { seen.push_back(access); },
      true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.back() != nullptr; }, 2000));
  EXPECT_EQ(seen.back()->companyId(), "co-1");
}

TEST(CloudAccessBinding, TokensPassThroughUnchangedIncludingNone) {
  auto tokens = std::make_shared<ScriptedTokens>();
  DeviceCloudAccess device(QUrl("https://cloud.example"), "co-1", tokens);
  AccountCloudAccess account(tokens, "co-9");
  for (CloudAccess* access : std::initializer_list<CloudAccess*>{&device, &account}) {
    tokens->rejected.clear();
    tokens->currentToken = std::nullopt;
    tokens->retryToken = "fresh";
    EXPECT_EQ(QCoro::waitFor(access->token()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(access->tokenAfterUnauthorized("stale")), "fresh");
    EXPECT_EQ(tokens->rejected, std::vector<std::string>{"stale"});
    tokens->currentToken = "t1";
    tokens->retryToken = std::nullopt;
    EXPECT_EQ(QCoro::waitFor(access->token()), "t1");
    EXPECT_EQ(QCoro::waitFor(access->tokenAfterUnauthorized("t1")), std::nullopt);
  }
}

TEST(CloudAccessBinding, PushValuesAreBoundAtStart) {
  ProviderContainer plain;
  EXPECT_EQ(plain.read(pushAppVersionProvider), QString());
  ProviderContainer bound(tovraCloudOverrides());
  EXPECT_EQ(bound.read(pushAppVersionProvider), appVersionText());
  EXPECT_FALSE(appVersionText().isEmpty());
  EXPECT_EQ(bound.read(pushWorkspaceUserProvider), std::nullopt);
}

}  // namespace
}  // namespace tovra::app::features::cloud
