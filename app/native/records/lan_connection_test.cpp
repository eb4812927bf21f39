#include "app/native/records/lan_connection.h"

#include <gtest/gtest.h>

namespace tovra::app::native {
namespace {

TEST(LanConnection, CompanyIdOnlyWhenAText) {
  const std::string text =
      R"({"baseUrl":"https://10.0.0.2:7443","companyId":"co-1","token":"t","clientId":"c"})";
  LanConnection connection = LanConnection::fromText(text);
  EXPECT_EQ(connection.text, text);  // kept unchanged
  EXPECT_EQ(connection.companyId(), "co-1");
  for (const char* other :
       {R"({"companyId":"  "})", R"({"companyId":7})", R"({})", "not json", R"(["co-1"])"})
    EXPECT_EQ(LanConnection::fromText(other).companyId(), std::nullopt) << other;
}

}  // namespace
}  // namespace tovra::app::native
