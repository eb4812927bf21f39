#include "core/domain/authority/policy_proposals.h"

#include <gtest/gtest.h>

#include "core/store/store.h"
#include "testing/temp_dir.h"

namespace tovra::store {
namespace {

class PolicyProposals : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = store_open((dir_.path() / "w.sqlite").string());
    ASSERT_TRUE(connection) << connection.error().text();
    store_.emplace(store_new(std::move(*connection), "co-1"));
  }
  void insert(const std::string& company, const std::string& key, const std::string& author,
              std::int64_t created, std::int64_t attempts = 0) {
    ASSERT_TRUE(ensure_policy_proposal_table(store_->connection()));
    ASSERT_TRUE(store_->connection().execute(
        "INSERT INTO "
        "native_policy_proposals(company_id,submission_key,author_id,origin,body_json,expected_version,"
        "created_at,attempts) VALUES(?1,?2,?3,'https://policy.example','{}',3,?4,?5)",
        {company, key, author, created, attempts}));
  }
  void publish(const std::string& key) {
    ASSERT_TRUE(store_->connection().execute(
        "UPDATE native_policy_proposals SET publication_json='{\"version\":4}' WHERE submission_key=?1",
        {key}));
  }

  tovra::testing::TempDir dir_;
  std::optional<Store> store_;
};

TEST_F(PolicyProposals, LoadingAMissingKeyCreatesTheTableAndAnswersNone) {
  EXPECT_FALSE(*store_->connection().table_exists("native_policy_proposals"));
  EXPECT_EQ(*load_native_policy_proposal(*store_, "k-1"), std::nullopt);
  EXPECT_TRUE(*store_->connection().table_exists("native_policy_proposals"));
}

TEST_F(PolicyProposals, AnAuthorsProposalsListByTimeThenKey) {
  insert("co-1", "k-b", "u-1", 100);
  insert("co-1", "k-a", "u-1", 100);
  insert("co-1", "k-0", "u-1", 200);
  insert("co-1", "k-x", "u-2", 50);
  insert("co-2", "k-y", "u-1", 10);
  auto rows = list_native_policy_proposals_by_author(*store_, "u-1");
  ASSERT_TRUE(rows) << rows.error().text();
  std::vector<std::string> keys;
  for (const auto& row : *rows) keys.push_back(row.submission_key);
  EXPECT_EQ(keys, (std::vector<std::string>{"k-a", "k-b", "k-0"}));
  EXPECT_EQ((*rows)[0].origin, "https://policy.example");
  EXPECT_EQ((*rows)[0].expected_version, 3);
  EXPECT_EQ((*rows)[0].last_attempt_at, std::nullopt);
}

TEST_F(PolicyProposals, AWronglyTypedColumnFailsTheRead) {
  insert("co-1", "k-1", "u-1", 100);
  ASSERT_TRUE(store_->connection().execute("UPDATE native_policy_proposals SET created_at='soon'"));
  auto loaded = load_native_policy_proposal(*store_, "k-1");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().kind(), StoreError::Kind::Sqlite);
}

TEST_F(PolicyProposals, ErrorsAreCutToTwoThousandCharactersAndSkipPublishedProposals) {
  insert("co-1", "k-1", "u-1", 100);
  insert("co-1", "k-2", "u-1", 100);
  std::string long_error;
  for (int i = 0; i < 2500; ++i) long_error += "\xC3\xA9";  // é, two bytes
  ASSERT_TRUE(record_policy_proposal_error(*store_, "k-1", long_error));
  const auto stored = (*load_native_policy_proposal(*store_, "k-1"))->last_error;
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 4000u);
  EXPECT_EQ(*stored, long_error.substr(0, 4000));

  ASSERT_TRUE(record_policy_proposal_error(*store_, "k-2", "before"));
  publish("k-2");
  ASSERT_TRUE(record_policy_proposal_error(*store_, "k-2", "after"));
  EXPECT_EQ((*load_native_policy_proposal(*store_, "k-2"))->last_error, "before");
  EXPECT_TRUE(record_policy_proposal_error(*store_, "k-none", "x"));
}

TEST_F(PolicyProposals, AnyProposalKeepsTheCompanyIdentity) {
  EXPECT_TRUE(require_no_policy_proposals(*store_));
  insert("co-2", "k-other", "u-1", 1);
  EXPECT_TRUE(require_no_policy_proposals(*store_));
  insert("co-1", "k-1", "u-1", 1);
  publish("k-1");
  auto refused = require_no_policy_proposals(*store_);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(),
            "A workspace with cloud policy proposals cannot change company identity.");
}

TEST_F(PolicyProposals, APublicationAttemptIsCountedAndMarkedUnconfirmed) {
  insert("co-1", "k-1", "u-1", 100);
  insert("co-1", "k-max", "u-1", 100, INT64_MAX);
  auto begun = begin_native_policy_submission(*store_, "k-1", "u-1", "https://policy.example", 5000);
  ASSERT_TRUE(begun) << begun.error().text();
  EXPECT_EQ(begun->attempts, 1);
  EXPECT_EQ(begun->last_attempt_at, 5000);
  EXPECT_EQ(begun->last_error, "Publication response not confirmed");
  EXPECT_EQ(begin_native_policy_submission(*store_, "k-max", "u-1", "https://policy.example", 6000)->attempts,
            INT64_MAX);

  struct Case {
    const char* key;
    const char* author;
    const char* origin;
    const char* text;
  } cases[] = {
      {"k-none", "u-1", "https://policy.example", "Policy proposal is missing."},
      {"k-1", "u-2", "https://policy.example",
       "Sign in as the original policy author in the original workspace."},
      {"k-1", "u-1", "https://other.example",
       "Sign in as the original policy author in the original workspace."},
  };
  for (const Case& c : cases) {
    auto refused = begin_native_policy_submission(*store_, c.key, c.author, c.origin, 7000);
    ASSERT_FALSE(refused) << c.key;
    EXPECT_EQ(refused.error().text(), c.text);
  }
  publish("k-1");
  EXPECT_EQ(
      begin_native_policy_submission(*store_, "k-1", "u-1", "https://policy.example", 8000).error().text(),
      "This policy proposal is already published.");
  EXPECT_EQ((*load_native_policy_proposal(*store_, "k-1"))->attempts, 1);
}

}  // namespace
}  // namespace tovra::store
