#pragma once
// How the app reaches the cloud service, bound once at start-up.
//
// cloudAccessProvider holds the current CloudAccess or none: the device's own
// access (DeviceCloudAccess) while this device runs a workspace, the owner's
// account access (AccountCloudAccess) while the device only watches the
// business through the cloud. tovraCloudOverrides() are the start-up
// overrides that bind it, together with the two push registration values.
//
// The inputs (monitor session and company, cloud base address, sync token
// source, the signed-in user) belong to the cloud, sign-in and push features.
// Until those are built, their providers here yield none; the features
// override them in the process container.
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/device_prefs.h"
#include "app/shell/providers_core.h"

namespace tovra::app::features::cloud {

// What a cloud client needs to call the cloud service.
class CloudAccess {
 public:
  virtual ~CloudAccess() = default;
  // The service's base address.
  virtual QUrl baseUrl() const = 0;
  // The company the requests are for; empty when none.
  virtual std::string companyId() const = 0;
  // True when the access acts for a signed-in account, false for a device.
  virtual bool canOpenPortal() const = 0;
  // The bearer token to send, or none.
  virtual QCoro::Task<std::optional<std::string>> token() = 0;
  // After the service answered 401 to `rejected`: a token worth one more try, or none.
  virtual QCoro::Task<std::optional<std::string>> tokenAfterUnauthorized(std::string rejected) = 0;
};

// The device's own cloud session as the sync client keeps it.
class SyncTokenSource {
 public:
  virtual ~SyncTokenSource() = default;
  // None when the session was revoked; the cached access token while it has
  // no expiry or is more than 60 seconds from it; otherwise a refreshed one.
  virtual QCoro::Task<std::optional<std::string>> current() = 0;
  // None when revoked; the cached token when it differs from `rejected`;
  // otherwise clears the cache and refreshes, answering the new token unless
  // it equals `rejected`. When no refresh is possible the session is marked
  // offline and the answer is none.
  virtual QCoro::Task<std::optional<std::string>> afterUnauthorized(std::string rejected) = 0;
};

// An owner's sign-in to a cloud account.
class CloudAccountSession {
 public:
  virtual ~CloudAccountSession() = default;
  virtual QUrl baseUrl() const = 0;
  virtual QCoro::Task<std::optional<std::string>> token() = 0;
  virtual QCoro::Task<std::optional<std::string>> afterUnauthorized(std::string rejected) = 0;
};

// A company of the owner's cloud account.
struct CloudCompany {
  std::string id;
  std::string name;
  std::string currency;
  std::string role;
  friend bool operator==(const CloudCompany&, const CloudCompany&) = default;
};

// The cloud access of a workspace that this device runs: both token
// operations pass the token source's answers through unchanged.
class DeviceCloudAccess final : public CloudAccess {
 public:
  DeviceCloudAccess(QUrl baseUrl, std::string companyId, std::shared_ptr<SyncTokenSource> tokenSource);
  QUrl baseUrl() const override { return baseUrl_; }
  std::string companyId() const override { return companyId_; }
  bool canOpenPortal() const override { return false; }
  QCoro::Task<std::optional<std::string>> token() override;
  QCoro::Task<std::optional<std::string>> tokenAfterUnauthorized(std::string rejected) override;
  const std::shared_ptr<SyncTokenSource>& tokenSource() const { return tokenSource_; }

 private:
  QUrl baseUrl_;
  std::string companyId_;
  std::shared_ptr<SyncTokenSource> tokenSource_;
};

// The cloud access of an owner signed in to a cloud account: tokens and base
// address come from the session.
class AccountCloudAccess final : public CloudAccess {
 public:
  AccountCloudAccess(std::shared_ptr<CloudAccountSession> session, std::string companyId);
  QUrl baseUrl() const override { return session_->baseUrl(); }
  std::string companyId() const override { return companyId_; }
  bool canOpenPortal() const override { return true; }
  QCoro::Task<std::optional<std::string>> token() override;
  QCoro::Task<std::optional<std::string>> tokenAfterUnauthorized(std::string rejected) override;
  const std::shared_ptr<CloudAccountSession>& session() const { return session_; }

 private:
  std::shared_ptr<CloudAccountSession> session_;
  std::string companyId_;
};

// --- inputs -----------------------------------------------------------------

// This device's entry choice as the cloud binding reads it: the stored device
// preference (none while the preferences load). The entry feature may
// override it with the effective choice of the run.
extern shell::Provider<std::optional<shell::EntryChoice>> entryChoiceProvider;
// The owner's cloud account session; none until the cloud monitor provides it.
extern shell::FutureProvider<std::shared_ptr<CloudAccountSession>> monitorSessionProvider;
// The cloud company being watched, or none.
extern shell::Provider<std::optional<CloudCompany>> monitorCompanyProvider;
// The cloud service's base address, or none.
extern shell::Provider<std::optional<QUrl>> cloudServerBaseUrlProvider;
// The device's sync token source, or none.
extern shell::FutureProvider<std::shared_ptr<SyncTokenSource>> syncTokenSourceProvider;

// --- bound at start-up ------------------------------------------------------

// The current cloud access, or none (its own value).
extern shell::Provider<std::shared_ptr<CloudAccess>> cloudAccessProvider;
// The signed-in user id for push registration, or none (its own value).
extern shell::Provider<std::optional<std::string>> pushWorkspaceUserProvider;
// The app version for push registration; empty (its own value).
extern shell::Provider<QString> pushAppVersionProvider;

// The three start-up overrides, in order: pushWorkspaceUserProvider,
// pushAppVersionProvider, cloudAccessProvider. Made on first use.
const std::vector<shell::Override>& tovraCloudOverrides();

}  // namespace tovra::app::features::cloud
