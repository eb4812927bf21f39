#include "app/native/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace tovra::app::native {

namespace {

const QString kService = QStringLiteral("Tovra Secure Storage");

template <class J>
QCoro::Task<J*> run(J* job) {
  job->setAutoDelete(true);
  job->start();
  co_await qCoro(job, &QKeychain::Job::finished);
  co_return job;
}

}  // namespace

std::string cloudSyncTokenKey(const std::string& companyId) { return "cloud-sync-token:" + companyId; }
std::string lanConnectionKey(const std::string& workspaceId) { return "lan-connection:" + workspaceId; }

QCoro::Task<std::optional<std::string>> MemoryCredentialStore::read(std::string key) {
  auto it = values_.find(key);
  if (it == values_.end()) co_return std::nullopt;
  co_return it->second;
}

QCoro::Task<void> MemoryCredentialStore::write(std::string key, std::string value) {
  values_[key] = std::move(value);
  co_return;
}

QCoro::Task<void> MemoryCredentialStore::remove(std::string key) {
  values_.erase(key);
  co_return;
}

QCoro::Task<std::optional<std::string>> KeychainCredentialStore::read(std::string key) {
  auto* job = new QKeychain::ReadPasswordJob(kService);
  job->setKey(QString::fromStdString(key));
  co_await run(job);
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) {
    throw CredentialStoreError("The secret service did not give " + key + ": " + job->errorString().toStdString());
  }
  co_return job->textData().toStdString();
}

QCoro::Task<void> KeychainCredentialStore::write(std::string key, std::string value) {
  auto* job = new QKeychain::WritePasswordJob(kService);
  job->setKey(QString::fromStdString(key));
  job->setTextData(QString::fromStdString(value));
  co_await run(job);
  if (job->error() != QKeychain::NoError) {
    throw CredentialStoreError("The secret service did not keep " + key + ": " + job->errorString().toStdString());
  }
}

QCoro::Task<void> KeychainCredentialStore::remove(std::string key) {
  auto* job = new QKeychain::DeletePasswordJob(kService);
  job->setKey(QString::fromStdString(key));
  co_await run(job);
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
    throw CredentialStoreError("The secret service did not remove " + key + ": " + job->errorString().toStdString());
  }
}

}  // namespace tovra::app::native
