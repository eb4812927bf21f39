#include "core/store/store.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

TEST(Store, OpensAFileInATemporaryFolder) {
  tovra::testing::TempDir dir;
  std::string error;
  EXPECT_TRUE(tovra::store::open_database_file((dir.path() / "w.sqlite").string(), error)) << error;
}
