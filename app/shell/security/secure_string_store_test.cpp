#include "app/shell/security/secure_string_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tovra::app::shell {
namespace {

TEST(SecureStringStore, InMemoryReadsWritesAndRemoves) {
  InMemorySecureStringStore store;
  EXPECT_FALSE(QCoro::waitFor(store.read("hub")));
  QCoro::waitFor(store.write("hub", "secret"));
  QCoro::waitFor(store.write("cloud", "other"));
  EXPECT_EQ(QCoro::waitFor(store.read("hub")), QString("secret"));
  QCoro::waitFor(store.remove("hub"));
  EXPECT_FALSE(QCoro::waitFor(store.read("hub")));
  QCoro::waitFor(store.removeAll());
  EXPECT_FALSE(QCoro::waitFor(store.read("cloud")));
}

}  // namespace
}  // namespace tovra::app::shell
