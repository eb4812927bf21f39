#include "app/native/records/workspace_experience.h"

#include <gtest/gtest.h>

namespace tovra::app::native {
namespace {

TEST(WorkspaceExperience, FromPayload) {
  struct Case {
    std::optional<std::string> payload;
    WorkspaceExperience out;
  } cases[] = {
      {std::nullopt, {"retail", false, false}},
      {"", {"retail", false, false}},
      {"not json", {"retail", false, false}},
      {"[1]", {"retail", false, false}},
      {R"({"experience":"retail"})", {"retail", false, false}},
      // Retail or restaurant never chosen starts simple.
      {R"({"experience":{"businessType":"retail"}})", {"retail", true, false}},
      {R"({"experience":{"businessType":"restaurant","mode":"advanced"}})", {"restaurant", true, false}},
      {R"({"experience":{"businessType":"wholesale","mode":"advanced"}})", {"wholesale", false, false}},
      {R"({"experience":{"businessType":"wholesale","mode":"simple"}})", {"wholesale", true, false}},
      {R"({"experienceModeChosen":true,"experience":{"businessType":"restaurant","mode":"advanced"}})",
       {"restaurant", false, true}},
      {R"({"experienceModeChosen":"true","experience":{"businessType":"restaurant"}})",
       {"restaurant", true, false}},
      // An unknown type is no type: the stored mode decides, then "retail".
      {R"({"experience":{"businessType":"pharmacy","mode":"simple"}})", {"retail", true, false}},
      {R"({"experience":{"businessType":"pharmacy"}})", {"retail", false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorkspaceExperience::fromPayload(c.payload), c.out) << c.payload.value_or("<absent>");
}

}  // namespace
}  // namespace tovra::app::native
