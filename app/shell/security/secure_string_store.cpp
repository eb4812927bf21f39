#include "app/shell/security/secure_string_store.h"


namespace tovra::app::shell {

QCoro::Task<std::optional<QString>> InMemorySecureStringStore::read(QString key) {
  auto found = values_.find(key);
  if (found == values_.end()) co_return std::nullopt;
  co_return found->second;
}

QCoro::Task<void> InMemorySecureStringStore::write(QString key, QString value) {
  values_[key] = value;
  co_return;
}

QCoro::Task<void> InMemorySecureStringStore::remove(QString key) {
  values_.erase(key);
  co_return;
}

QCoro::Task<void> InMemorySecureStringStore::removeAll() {
  values_.clear();
  co_return;
}

namespace {

const QString kKeysItem = "Tovra Secure Storage keys";

// The secret service's own errors name the key, never the value.
template <class T>
QCoro::Task<T> translated(QCoro::Task<T> task) {
  try {
    co_return co_await std::move(task);
  } catch (const native::CredentialStoreError& error) {
    throw SecureStoreError(error.what());
  }
}

}  // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStringStore::read(QString key) {
  std::optional<std::string> value = co_await translated(secrets_.read(key.toStdString()));
  if (!value) co_return std::nullopt;
  co_return QString::fromStdString(*value);
}

QCoro::Task<void> KeychainSecureStringStore::write(QString key, QString value) {
  co_await translated(secrets_.write(key.toStdString(), value.toStdString()));
  if (key != kKeysItem) {
    QStringList known = co_await keys();
    if (!known.contains(key)) {
      known.append(key);
      co_await saveKeys(known);
    }
  }
}

QCoro::Task<void> KeychainSecureStringStore::remove(QString key) {
  co_await translated(secrets_.remove(key.toStdString()));
  QStringList known = co_await keys();
  if (known.removeAll(key) > 0) co_await saveKeys(known);
}

QCoro::Task<void> KeychainSecureStringStore::removeAll() {
  const QStringList known = co_await keys();
  for (const QString& key : known) co_await translated(secrets_.remove(key.toStdString()));
  co_await translated(secrets_.remove(kKeysItem.toStdString()));
}

QCoro::Task<QStringList> KeychainSecureStringStore::keys() {
  std::optional<std::string> listed;
  try {
    listed = co_await secrets_.read(kKeysItem.toStdString());
  } catch (const native::CredentialStoreError&) {
    co_return QStringList{};
  }
  if (!listed) co_return QStringList{};
  co_return QString::fromStdString(*listed).split('\n', Qt::SkipEmptyParts);
}

QCoro::Task<void> KeychainSecureStringStore::saveKeys(const QStringList& keys) {
  co_await translated(secrets_.write(kKeysItem.toStdString(), keys.join('\n').toStdString()));
}

}  // namespace tovra::app::shell
