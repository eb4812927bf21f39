#include "app/features/pos/digital_receipts.h"
#include "app/ui/tovra_message.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "app/native/tests/scripted_calls.h"
#include "app/shell/l10n/app_locale.h"
#include "app/shell/providers_records.h"
#include "testing/temp_dir.h"

namespace tovra::app::features::pos {
namespace {

using native::DigitalReceiptDeliveryEntity;

template <class T>
T settle(QCoro::Task<T> task) {
  auto wrapped = [](QCoro::Task<T> t) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(t); };
  return *QCoro::waitFor(wrapped(std::move(task)));
}

DigitalReceiptDeliveryEntity delivery(std::string status) {
  DigitalReceiptDeliveryEntity d;
  d.id = "dr1";
  d.salesOrderId = "so1";
  d.channel = "whatsapp";
  d.destination = "+255700000001";
  d.status = std::move(status);
  d.attempts = 3;
  d.version = 4;
  d.lastError = "timeout";
  d.nextAttemptAt = "2026-01-01T00:00:00Z";
  d.receiptJson = "{}";
  return d;
}

class DigitalReceipts : public ::testing::Test {
 protected:
  std::unique_ptr<shell::ProviderContainer> container(bool swahili = false) {
    const QString root = QString::fromStdString(dir_.path().string());
    std::vector<shell::Override> overrides{
        shell::overrideWithValue(shell::workspaceCallsProvider, std::shared_ptr<native::WorkspaceCalls>(calls_)),
        shell::overrideWith(shell::workspaceRootDirectoryProvider,
                            std::function<QCoro::Task<QString>(shell::Ref&)>(
                                [root](shell::Ref&) -> QCoro::Task<QString> { co_return root; })),
        shell::overrideWithValue(shell::appLocaleProvider,
                                 swahili ? shell::TovraLocale::swahili() : shell::TovraLocale::english()),
    };
    return std::make_unique<shell::ProviderContainer>(std::move(overrides));
  }
  void store(const std::optional<DigitalReceiptDeliveryEntity>& row) {
    if (row) {
      calls_->answers["readById"] = native::digitalReceiptDeliveryEntityCodec.toJson(*row).dump();
    } else {
      calls_->answers.erase("readById");
    }
  }
  std::shared_ptr<native::testing::ScriptedCalls> calls_ = std::make_shared<native::testing::ScriptedCalls>();
  testing::TempDir dir_;
};

TEST_F(DigitalReceipts, RetryQueuesOnlyFailedDeliveriesThatStillExist) {
  auto deleted = delivery("failed");
  deleted.deletedAt = "2026-01-02T00:00:00Z";
  struct Case {
    const char* what;
    DigitalReceiptDeliveryEntity row;
    std::optional<DigitalReceiptDeliveryEntity> stored;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"sent", delivery("sent"), delivery("sent"), kOnlyFailedReceipts},
      {"queued", delivery("queued"), delivery("queued"), kOnlyFailedReceipts},
      {"gone", delivery("failed"), std::nullopt, kReceiptDeliveryGone},
      {"deleted", delivery("failed"), deleted, kReceiptDeliveryGone},
  };
  for (const auto& c : cases) {
    store(c.stored);
    auto box = container();
    DigitalReceiptController controller(*box);
    EXPECT_EQ(settle(controller.retry(c.row)), c.answer) << c.what;
  }
  EXPECT_EQ(calls_->count("saveRow"), 0u);
}

TEST_F(DigitalReceipts, RetrySavesTheStoredRowQueuedAgain) {
  auto stored = delivery("failed");
  stored.attempts = 5;  // changed since the list was read
  store(stored);
  auto box = container();
  DigitalReceiptController controller(*box);
  EXPECT_EQ(settle(controller.retry(delivery("failed"))), std::nullopt);
  ASSERT_EQ(calls_->count("saveRow"), 1u);
  const std::string& entry = *std::find_if(calls_->log.begin(), calls_->log.end(),
                                           [](const std::string& e) { return e.starts_with("saveRow"); });
  const std::string prefix = "saveRow 7 digital_receipt_deliveries ";
  ASSERT_TRUE(entry.starts_with(prefix));
  const std::string json = entry.substr(prefix.size(), entry.rfind(' ') - prefix.size());
  const auto row = nlohmann::json::parse(json);
  EXPECT_EQ(row["status"], "queued");
  EXPECT_EQ(row["version"], 5);
  EXPECT_EQ(row["attempts"], 5);
  EXPECT_TRUE(row["last_error"].is_null());
  EXPECT_TRUE(row["next_attempt_at"].is_null());
  EXPECT_TRUE(row["updated_at"].get<std::string>().ends_with("Z"));
}

TEST_F(DigitalReceipts, TheRetryActionShowsTheAnswerWhileTheRowIsShown) {
  struct Case {
    bool swahili;
    std::string status;
    QString shown;
  };
  const Case cases[] = {
      {false, "failed", "Receipt queued again."},
      {true, "failed", "Risiti imewekwa kwenye foleni tena."},
      {true, "sent", kOnlyFailedReceipts},
  };
  for (const auto& c : cases) {
    store(delivery(c.status));
    auto box = container(c.swahili);
    QWidget window;
    auto* row = new QWidget(&window);
    settle([&]() -> QCoro::Task<bool> {
      co_await retryDigitalReceipt(*box, delivery(c.status), row);
      co_return true;
    }());
    auto* toast = window.findChild<ui::TovraToastCard*>("tovra.toast");
    ASSERT_NE(toast, nullptr) << c.shown.toStdString();
    EXPECT_EQ(toast->spec().text, c.shown);
  }

  // The row went away meanwhile: nothing is shown.
  store(delivery("failed"));
  auto box = container();
  QWidget window;
  QPointer<QWidget> row = new QWidget(&window);
  delete row.data();
  settle([&]() -> QCoro::Task<bool> {
    co_await retryDigitalReceipt(*box, delivery("failed"), row);
    co_return true;
  }());
  EXPECT_EQ(window.findChild<ui::TovraToastCard*>("tovra.toast"), nullptr);
  EXPECT_EQ(calls_->count("saveRow"), 3u);
}

}  // namespace
}  // namespace tovra::app::features::pos
