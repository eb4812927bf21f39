#include <gtest/gtest.h>

#include <QDateTime>
#include <chrono>

#include "app/domain/connection_status.h"
#include "app/domain/domain_calls.h"
#include "app/domain/local_auth_resolve.h"
#include "app/domain/local_auth_routing.h"
#include "app/domain/local_signin.h"
#include "app/domain/permissions.h"
#include "app/domain/user_management.h"
#include "app/native/entities/entity_codec.h"

namespace tovra::app::domain {
namespace {

namespace b = ::tovra::bridge;
using namespace std::chrono_literals;

QDateTime instant(const std::string& iso) {
  return QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs);
}

// The native sign-in rule as the core states it, standing in for the
// library so that a run of attempts can go through the adapter: it reads the
// state and the time exactly as the adapter sends them.
b::DomainLocalSignInOutcome signInRule(const b::DomainLocalCredentialState& s, const std::string& now,
                                       bool ok) {
  const auto refuse = [&](const char* message, int64_t count, std::optional<std::string> lock) {
    return b::DomainLocalSignInOutcome{false, std::string(message), s.forcePasswordChange, count,
                                       std::move(lock)};
  };
  if (!s.hasSecret || (s.disabledAt && !s.disabledAt->empty())) {
    return refuse(kInvalidCredentialMessage, s.failedAttemptCount, s.lockedUntil);
  }
  const QDateTime at = instant(now);
  EXPECT_TRUE(at.isValid()) << now;
  if (s.lockedUntil && !s.lockedUntil->empty()) {
    const QDateTime until = instant(*s.lockedUntil);
    if (until.isValid() && at < until)
      return refuse(kLockedCredentialMessage, s.failedAttemptCount, s.lockedUntil);
  }
  if (ok) return {true, std::nullopt, s.forcePasswordChange, 0, std::nullopt};
  const int64_t count = s.failedAttemptCount + 1;
  std::optional<std::string> lock;
  if (count >= 5) lock = at.addMSecs(900000).toUTC().toString(Qt::ISODateWithMs).toStdString();
  return refuse(kInvalidCredentialMessage, count, lock);
}

TEST(LocalSignIn, SendsTheTimeAsUtcIsoWithMilliseconds) {
  const auto t = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + 22h + 9min + 31s + 7ms;
  EXPECT_EQ(isoUtcMillis(t), "2026-12-17T22:09:31.007Z");
}

TEST(LocalSignIn, FiveWrongAttemptsLockForFifteenMinutes) {
  DomainCallsOverride calls;
  calls->domainAttemptLocalSignIn = signInRule;
  LocalCredentialState state{true, std::nullopt, std::nullopt, 0, true};
  std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 9h;
  const auto attempt = [&](bool ok) {
    const LocalSignInOutcome outcome = attemptLocalSignIn(state, now, ok);
    // What the caller stores on the credential row.
    state.failedAttemptCount = outcome.failedAttemptCount;
    state.lockedUntil = outcome.lockedUntil;
    state.forcePasswordChange = outcome.forcePasswordChange;
    return outcome;
  };

  for (int64_t n = 1; n <= 4; ++n) {
    const auto outcome = attempt(false);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.message, kInvalidCredentialMessage);
    EXPECT_EQ(outcome.failedAttemptCount, n);
    EXPECT_EQ(outcome.lockedUntil, std::nullopt);
  }
  auto fifth = attempt(false);
  EXPECT_EQ(fifth.failedAttemptCount, 5);
  EXPECT_EQ(fifth.lockedUntil, "2026-03-01T09:15:00.000Z");

  now += 14min;
  auto locked = attempt(true);  // the right PIN during the lock
  EXPECT_FALSE(locked.accepted);
  EXPECT_EQ(locked.message, kLockedCredentialMessage);
  EXPECT_EQ(locked.failedAttemptCount, 5);

  now += 2min;  // the lock has run out
  auto sixth = attempt(false);
  EXPECT_EQ(sixth.failedAttemptCount, 6);
  EXPECT_EQ(sixth.lockedUntil, "2026-03-01T09:31:00.000Z");

  now += 16min;
  auto right = attempt(true);
  EXPECT_TRUE(right.accepted);
  EXPECT_EQ(right.message, std::nullopt);
  EXPECT_EQ(right.failedAttemptCount, 0);
  EXPECT_EQ(right.lockedUntil, std::nullopt);
  EXPECT_TRUE(right.forcePasswordChange);  // carried over
}

TEST(LocalSignIn, AMissingOrDisabledSecretIsRefusedWithoutCounting) {
  DomainCallsOverride calls;
  calls->domainAttemptLocalSignIn = signInRule;
  const auto now = std::chrono::system_clock::now();
  auto noPin = attemptLocalSignIn({false, std::nullopt, std::nullopt, 2, false}, now, true);
  EXPECT_EQ(noPin.message, kInvalidCredentialMessage);
  EXPECT_EQ(noPin.failedAttemptCount, 2);
  auto disabled =
      attemptLocalSignIn({true, std::string("2026-01-01T00:00:00Z"), std::nullopt, 0, false}, now, true);
  EXPECT_FALSE(disabled.accepted);
  auto emptyDisabled = attemptLocalSignIn({true, std::string(""), std::nullopt, 0, false}, now, true);
  EXPECT_TRUE(emptyDisabled.accepted);
}

TEST(UserSave, RefusalCodesHaveTheScreensMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"missing", "That user is no longer in this workspace."},
      {"forbidden", "Your role cannot manage users."},
      {"no-email", "A user needs a username or email to sign in with."},
      {"invalid-login",
       "Use an email address, or a username of 3 to 32 letters or numbers (. _ and - are allowed too)."},
      {"login-taken", "Somebody in this workspace already signs in with that."},
      {"self-deactivation",
       "You cannot deactivate yourself \xE2\x80\x94 nobody would be able to turn you back on."},
      {"owner-escalation", "Only an owner can create or change an owner."},
      {"last-privileged",
       "This would leave the workspace with no active owner or administrator, and nobody able to add one."},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(userSaveRefusalMessage(code), message) << code;
}

TEST(UserSave, PlanCarriesTheUsersAndMapsBothKinds) {
  DomainCallsOverride calls;
  std::optional<b::DomainManagedUser> sentActing;
  b::DomainUserPatch sentPatch;
  std::optional<std::vector<std::string>> sentPermissions;
  b::DomainUserSavePlan answer{"refused", std::string("owner-escalation"), {}, {}, {}, {}, {}};
  calls->domainPlanUserSave = [&](const std::optional<b::DomainManagedUser>& acting,
                                  const b::DomainUserPatch& patch, const std::string& id,
                                  const std::vector<b::DomainManagedUser>& users,
                                  const std::optional<std::vector<std::string>>& permissions) {
    sentActing = acting;
    sentPatch = patch;
    sentPermissions = permissions;
    EXPECT_EQ(id, "u2");
    EXPECT_EQ(users.size(), 2u);
    return answer;
  };
  const ManagedUser admin{"u1", "Ada", "ada@shop.tz", "admin", true, 4};
  const ManagedUser owner{"u2", "Omar", "omar@shop.tz", "owner", true, 9};
  const UserPatch demote{std::nullopt, std::nullopt, std::string("manager"), std::nullopt};

  EXPECT_EQ(planUserSave(admin, std::nullopt, demote, "u2", {admin, owner}),
            UserSavePlan(UserSaveRefused{"owner-escalation"}));
  EXPECT_EQ(sentActing->version, (b::DomainJsValue{"number", 4.0, std::nullopt}));
  EXPECT_EQ(sentPatch.role, "manager");
  EXPECT_EQ(sentPermissions, std::nullopt);

  answer = {"save", std::nullopt, std::string("Omar"), std::string("omar@shop.tz"), std::string("manager"),
            true,   10.0};
  EXPECT_EQ(planUserSave(std::nullopt, std::set<std::string>{"users.manage"}, demote, "u2", {admin, owner}),
            UserSavePlan(UserToSave{"Omar", "omar@shop.tz", "manager", true, 10}));
  EXPECT_EQ(sentActing, std::nullopt);
  EXPECT_EQ(sentPermissions, (std::vector<std::string>{"users.manage"}));

  answer = {"refused", std::nullopt, {}, {}, {}, {}, {}};  // a refusal without its reason
  EXPECT_THROW(planUserSave(admin, std::nullopt, demote, "u2", {admin, owner}), native::DecodingError);
  answer = {"save", std::nullopt, std::string("Omar"), std::string("omar@shop.tz"), std::nullopt, true, 10.0};
  EXPECT_THROW(planUserSave(admin, std::nullopt, demote, "u2", {admin, owner}), native::DecodingError);
}

TEST(LocalAuth, AdaptersPassAccountsAndCredentialsFieldByField) {
  DomainCallsOverride calls;
  const LocalSignInAccount owner{"u1", "owner", true, "o@shop.tz", "Omar"};
  const LocalCredentialSummary pinOnly{"u1",         false, true,  std::nullopt,
                                       std::nullopt, 1,     false, std::string("t")};
  calls->domainResolveLocalAuthUser =
      [](const std::vector<b::DomainLocalSignInAccount>& accounts, const std::optional<std::string>& userId,
         const std::optional<std::string>& userName,
         const std::optional<std::string>& email) -> std::optional<b::DomainLocalSignInAccount> {
    EXPECT_EQ(userId, "id");
    EXPECT_EQ(userName, "name");
    EXPECT_EQ(email, "mail");
    return accounts.at(0);
  };
  EXPECT_EQ(resolveLocalAuthUser(std::string("mail"), std::string("id"), std::string("name"), {owner}),
            owner);
  calls->domainResolveLocalAuthUser = [](const auto&, const auto&, const auto&, const auto&) {
    return std::optional<b::DomainLocalSignInAccount>();
  };
  EXPECT_EQ(resolveLocalAuthUser(std::nullopt, std::nullopt, std::nullopt, {owner}), std::nullopt);

  calls->domainLocalAuthRouteTarget =
      [](const std::vector<b::DomainLocalCredentialSummary>& credentials, const std::string& status,
         const std::vector<b::DomainLocalSignInAccount>& accounts) -> std::optional<std::string> {
    EXPECT_EQ(credentials.at(0), (b::DomainLocalCredentialSummary{"u1", false, true, std::nullopt,
                                                                  std::nullopt, 1, false, std::string("t")}));
    EXPECT_EQ(accounts.at(0).role, "owner");
    if (status == "signed_in") return std::nullopt;
    return std::string("/local-admin");
  };
  EXPECT_EQ(localAuthRouteTarget({pinOnly}, "signed_out", {owner}), "/local-admin");
  EXPECT_EQ(localAuthRouteTarget({pinOnly}, "signed_in", {owner}), std::nullopt);
  calls->domainHasConfiguredLocalAccount = [](const auto& credentials, const auto& accounts) {
    return credentials.size() == 1 && accounts.size() == 1;
  };
  EXPECT_TRUE(hasConfiguredLocalAccount({pinOnly}, {owner}));
}

TEST(LocalAuth, RecordsFromTheStoredRows) {
  native::AppUserEntity user;
  user.id = "u1";
  user.name = "Omar";
  user.email = "o@shop.tz";
  user.role = "owner";
  user.isActive = true;
  user.version = 3;
  EXPECT_EQ(localSignInAccountOf(user), (LocalSignInAccount{"u1", "owner", true, "o@shop.tz", "Omar"}));
  EXPECT_EQ(managedUserOf(user).version, 3);

  native::LocalCredentialEntity credential;
  credential.userId = "u1";
  credential.passwordHash = "";  // an empty hash verifies nothing
  credential.pinHash = "scrypt$...";
  credential.failedAttemptCount = 2;
  const LocalCredentialSummary summary = localCredentialSummaryOf(credential);
  EXPECT_FALSE(summary.hasPassword);
  EXPECT_TRUE(summary.hasPin);
  EXPECT_EQ(summary.failedAttemptCount, 2);
}

TEST(Permissions, RoleCodesBecomeASet) {
  DomainCallsOverride calls;
  calls->domainPermissionsForRole = [](const std::string& role) {
    if (role == "viewer") return std::vector<std::string>{"reports.read", "app.view", "reports.read"};
    return std::vector<std::string>{};
  };
  EXPECT_EQ(permissionsForRole("viewer"), (std::set<std::string>{"app.view", "reports.read"}));
  EXPECT_TRUE(permissionsForRole("cashier").empty());
}

TEST(ConnectionBanner, InputGoesOverAndTheBannerComesBack) {
  DomainCallsOverride calls;
  b::DomainConnectionBannerInput sent;
  calls->domainResolveConnectionBanner =
      [&](const b::DomainConnectionBannerInput& input) -> std::optional<b::DomainConnectionBanner> {
    sent = input;
    if (!input.cloudConfigured) return std::nullopt;
    return b::DomainConnectionBanner{
        "Cannot reach the sync server. Work is saved here and will sync when it returns.", "sync"};
  };
  EXPECT_EQ(resolveConnectionBanner({false, false, false, "server", "", "online"}), std::nullopt);
  const auto banner = resolveConnectionBanner({true, true, true, "client", " ", "error"});
  EXPECT_EQ(sent, (b::DomainConnectionBannerInput{true, true, true, "client", " ", "error"}));
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->reason, "sync");
}

}  // namespace
}  // namespace tovra::app::domain
