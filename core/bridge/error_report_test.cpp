#include "core/bridge/error_report.h"

#include <gtest/gtest.h>

namespace tovra::bridge {
namespace {

TEST(ErrorReport, MessageThenCauses) {
  struct Case {
    Error error;
    std::string report;
  };
  const Case cases[] = {
      {Error("workspace 7 is not open"), "workspace 7 is not open"},
      {Error("invalid settings JSON", {"expected value\nat line 1"}),
       "invalid settings JSON\n\nCaused by:\n    expected value\n    at line 1"},
      {Error("sync failed", {"upload refused", "HTTP 500\nbody"}),
       "sync failed\n\nCaused by:\n    0: upload refused\n    1: HTTP 500\n       body"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_report(c.error), c.report);
}

}  // namespace
}  // namespace tovra::bridge
