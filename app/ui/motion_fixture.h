#pragma once
// For tests only: a fixture that stands in for the platform's wish to reduce motion:
// reduce(on) fixes it for the process, and every test ends with the
// settings removed (motion on), so tests do not leak it into each other.
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/motion.h"

namespace tovra::app::ui {

class MotionTest : public ::testing::Test {
 protected:
  void reduce(bool on) { TovraMotion::setSettings(std::make_shared<TovraFixedMotion>(on)); }
  void TearDown() override { TovraMotion::setSettings(nullptr); }
};

}  // namespace tovra::app::ui
