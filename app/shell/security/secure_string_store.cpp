#include "app/shell/security/secure_string_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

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

template <class J>
QCoro::Task<J*> run(J* job) {
  job->setAutoDelete(true);
  job->start();
  co_await qCoro(job, &QKeychain::Job::finished);
  co_return job;
}

}  // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStringStore::read(QString key) {
  auto* job = new QKeychain::ReadPasswordJob(kSecureStorageService);
  job->setKey(key);
  co_await run(job);
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError)
    throw SecureStoreError("The secret service did not give " + key.toStdString() + ": " +
                           job->errorString().toStdString());
  co_return job->textData();
}

QCoro::Task<void> KeychainSecureStringStore::write(QString key, QString value) {
  auto* job = new QKeychain::WritePasswordJob(kSecureStorageService);
  job->setKey(key);
  job->setTextData(value);
  co_await run(job);
  if (job->error() != QKeychain::NoError)
    throw SecureStoreError("The secret service did not store " + key.toStdString() + ": " +
                           job->errorString().toStdString());
  if (key != kKeysItem) {
    QStringList known = co_await keys();
    if (!known.contains(key)) {
      known.append(key);
      co_await saveKeys(known);
    }
  }
}

QCoro::Task<void> KeychainSecureStringStore::remove(QString key) {
  auto* job = new QKeychain::DeletePasswordJob(kSecureStorageService);
  job->setKey(key);
  co_await run(job);
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
    throw SecureStoreError("The secret service did not remove " + key.toStdString() + ": " +
                           job->errorString().toStdString());
  QStringList known = co_await keys();
  if (known.removeAll(key) > 0) co_await saveKeys(known);
}

QCoro::Task<void> KeychainSecureStringStore::removeAll() {
  const QStringList known = co_await keys();
  for (const QString& key : known) {
    auto* job = new QKeychain::DeletePasswordJob(kSecureStorageService);
    job->setKey(key);
    co_await run(job);
  }
  auto* job = new QKeychain::DeletePasswordJob(kSecureStorageService);
  job->setKey(kKeysItem);
  co_await run(job);
}

QCoro::Task<QStringList> KeychainSecureStringStore::keys() {
  auto* job = new QKeychain::ReadPasswordJob(kSecureStorageService);
  job->setKey(kKeysItem);
  co_await run(job);
  if (job->error() != QKeychain::NoError) co_return QStringList{};
  co_return job->textData().split('\n', Qt::SkipEmptyParts);
}

QCoro::Task<void> KeychainSecureStringStore::saveKeys(const QStringList& keys) {
  auto* job = new QKeychain::WritePasswordJob(kSecureStorageService);
  job->setKey(kKeysItem);
  job->setTextData(keys.join('\n'));
  co_await run(job);
}

}  // namespace tovra::app::shell
