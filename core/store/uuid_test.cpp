#include "core/store/uuid.h"

#include <gtest/gtest.h>

namespace tovra::store {
namespace {

TEST(Uuid, RecognisesUuidTexts) {
  for (const char* good : {"0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5bd9cb469fa16570867728950e",
                           "{0F8FAD5B-D9CB-469F-A165-70867728950E}", "urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e"}) {
    EXPECT_TRUE(is_uuid_text(good)) << good;
  }
  for (const char* bad : {"", "enroll-1", "0f8fad5b-d9cb-469f-a165-70867728950", "{0f8fad5bd9cb469fa16570867728950e}",
                          "0f8fad5b-d9cb-469f-a165-70867728950g"}) {
    EXPECT_FALSE(is_uuid_text(bad)) << bad;
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(is_uuid_text(uuid_v4()));
}

}  // namespace
}  // namespace tovra::store
