#pragma once
// Secrets of a workspace (the cloud sync token, the hub connection with its
// access token): kept by key in the desktop's secret service, never in the
// company settings or a plain file, never logged. Two implementations: one
// over QtKeychain, one in memory for tests.
//
// Failures name the key, never the value.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <qcoro/qcorotask.h>

namespace tovra::app::native {

class CredentialStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual QCoro::Task<std::optional<std::string>> read(std::string key) = 0;
  virtual QCoro::Task<void> write(std::string key, std::string value) = 0;
  virtual QCoro::Task<void> remove(std::string key) = 0;
};

// The key of a company's cloud sync token.
std::string cloudSyncTokenKey(const std::string& companyId);
// The key of a workspace's LAN hub connection text.
std::string lanConnectionKey(const std::string& workspaceId);

class MemoryCredentialStore final : public CredentialStore {
 public:
  QCoro::Task<std::optional<std::string>> read(std::string key) override;
  QCoro::Task<void> write(std::string key, std::string value) override;
  QCoro::Task<void> remove(std::string key) override;

 private:
  std::map<std::string, std::string> values_;
};

// Items of the secret service under the service name "Tovra Secure Storage".
class KeychainCredentialStore final : public CredentialStore {
 public:
  QCoro::Task<std::optional<std::string>> read(std::string key) override;
  QCoro::Task<void> write(std::string key, std::string value) override;
  QCoro::Task<void> remove(std::string key) override;
};

}  // namespace tovra::app::native
