#pragma once
// Device credentials (hub tokens, cloud tokens): kept by key in the desktop's
// secret service, never in plain files. Two implementations: one in memory
// (tests, and runs without a secret service), one over QtKeychain.
#include <qcoro/qcorotask.h>

#include "app/native/credential_store.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tovra::app::shell {

// Fails when the secret service refuses; the text names the key, never the value.
class SecureStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SecureStringStore {
 public:
  virtual ~SecureStringStore() = default;
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<void> write(QString key, QString value) = 0;
  virtual QCoro::Task<void> remove(QString key) = 0;
  virtual QCoro::Task<void> removeAll() = 0;
};

class InMemorySecureStringStore final : public SecureStringStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;
  QCoro::Task<void> removeAll() override;

 private:
  std::map<QString, QString> values_;
};

// The secret service's items under the service name "Tovra Secure Storage".
// It keeps the keys it wrote in this run so removeAll can find them; keys of
// earlier runs are listed in the item "Tovra Secure Storage keys".
class KeychainSecureStringStore final : public SecureStringStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;
  QCoro::Task<void> removeAll() override;

 private:
  QCoro::Task<QStringList> keys();
  QCoro::Task<void> saveKeys(const QStringList& keys);

  native::KeychainCredentialStore secrets_;
};

inline constexpr const char* kSecureStorageService = "Tovra Secure Storage";

}  // namespace tovra::app::shell
