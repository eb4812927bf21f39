#include "app/features/lan/hub_token_renewal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tovra::app::features::lan {
namespace {

template <class T>
std::pair<std::optional<T>, std::string> settle(QCoro::Task<T> task) {
  auto wrapped = [](QCoro::Task<T> t) -> QCoro::Task<std::pair<std::optional<T>, std::string>> {
    try {
      co_return std::pair<std::optional<T>, std::string>{co_await std::move(t), ""};
    } catch (const std::exception& e) {
      co_return std::pair<std::optional<T>, std::string>{std::nullopt, e.what()};
    }
  };
  return QCoro::waitFor(wrapped(std::move(task)));
}

const std::string kOld =
    R"({"baseUrl":"https://127.0.0.1:8443","token":"old","expiresAt":"2026-01-10T00:00:00Z"})";

TEST(HubTokenRenewal, AnswersTheRenewedConnectionOrNone) {
  std::string sent;
  NativeLanClient renewing([&](const std::string& json) -> QCoro::Task<std::optional<std::string>> {
    sent = json;
    co_return std::optional<std::string>(R"({"token":"new","expiresAt":"2026-04-10T00:00:00Z"})");
  });
  auto [renewed, error] = settle(renewing.renew(LanConnection::fromJson(kOld)));
  EXPECT_EQ(sent, kOld);
  ASSERT_TRUE(renewed && *renewed);
  EXPECT_EQ((**renewed).object["token"], "new");

  NativeLanClient refusing(
      [](const std::string&) -> QCoro::Task<std::optional<std::string>> { co_return std::nullopt; });
  auto [none, noError] = settle(refusing.renew(LanConnection::fromJson(kOld)));
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);

  for (const char* answer : {"[1,2]", "not json", "\"text\""}) {
    NativeLanClient odd([answer](const std::string&) -> QCoro::Task<std::optional<std::string>> {
      co_return std::optional<std::string>(answer);
    });
    auto [value, failure] = settle(odd.renew(LanConnection::fromJson(kOld)));
    EXPECT_FALSE(value) << answer;
    EXPECT_EQ(failure, "The hub's renewed connection is not a JSON object.");
  }
}

TEST(HubTokenRenewal, RenewsWithFourteenDaysOrLessLeft) {
  const auto now = QDateTime::fromString("2026-01-01T00:00:00Z", Qt::ISODate);
  const auto in = [](const char* at) {
    return LanConnection::fromJson(std::string(R"({"expiresAt":")") + at + "\"}");
  };
  EXPECT_TRUE(needsRenewal(in("2026-01-15T00:00:00Z"), now));  // exactly 14 days
  EXPECT_FALSE(needsRenewal(in("2026-01-15T00:00:01Z"), now));
  EXPECT_TRUE(needsRenewal(in("2025-12-01T00:00:00Z"), now));  // already expired
  EXPECT_TRUE(needsRenewal(LanConnection::fromJson("{}"), now));
}

}  // namespace
}  // namespace tovra::app::features::lan
