#include "runner/arguments.h"

#include <gtest/gtest.h>

namespace tovra::runner {
namespace {

TEST(RunnerArguments, AutostartIsOneExactWholeArgumentAnywhere) {
  struct Case {
    std::vector<std::string> arguments;
    bool autostarted;
  };
  const Case cases[] = {
      {{}, false},
      {{"--autostart"}, true},
      {{"--lang", "sw", "--autostart"}, true},
      {{"--AutoStart"}, false},
      {{"--autostart=1"}, false},
      {{" --autostart"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isAutostarted(c.arguments), c.autostarted) << ::testing::PrintToString(c.arguments);
}

TEST(RunnerArguments, SkipsOnlyTheProgramName) {
  char program[] = "tovra_app";
  char first[] = "--autostart";
  char second[] = "x";
  char* argv[] = {program, first, second, nullptr};
  EXPECT_EQ(commandLineArguments(3, argv), (std::vector<std::string>{"--autostart", "x"}));
}

}  // namespace
}  // namespace tovra::runner
