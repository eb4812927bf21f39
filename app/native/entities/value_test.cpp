#include "app/native/entities/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/native/entities/entity_text.h"

namespace tovra::app::native {
namespace {

TEST(Value, PresenceEqualityHashAndText) {
  const Value<std::int64_t> one(1);
  const Value<std::int64_t> carriedNull(std::nullopt);
  const auto absent = Value<std::int64_t>::absent();

  EXPECT_TRUE(one.present());
  EXPECT_TRUE(carriedNull.present());
  EXPECT_FALSE(absent.present());
  EXPECT_FALSE(absent.value().has_value());

  EXPECT_EQ(one, Value<std::int64_t>(1));
  EXPECT_NE(one, Value<std::int64_t>(2));
  EXPECT_NE(carriedNull, absent);
  EXPECT_EQ(absent, Value<std::int64_t>());
  EXPECT_NE(one, absent);

  EXPECT_EQ(absent.hashCode(), 0u);
  EXPECT_EQ(one.hashCode(), Value<std::int64_t>(1).hashCode());

  EXPECT_EQ(one.toString(), "Value(1)");
  EXPECT_EQ(carriedNull.toString(), "Value(null)");
  EXPECT_EQ(absent.toString(), "Value.absent()");
  EXPECT_EQ(Value<std::string>("a b").toString(), "Value(a b)");
  EXPECT_EQ(Value<double>(5.0).toString(), "Value(5.0)");
  EXPECT_EQ(Value<bool>(false).toString(), "Value(false)");
}

TEST(Value, AppliesOnlyWhenPresent) {
  const std::optional<std::string> current = "kept";
  EXPECT_EQ(Value<std::string>::absent().applyTo(current), current);
  EXPECT_EQ(Value<std::string>(std::nullopt).applyTo(current), std::nullopt);
  EXPECT_EQ(Value<std::string>("new").applyTo(current), "new");
  EXPECT_EQ(Value<std::string>("new").applyTo(std::nullopt), "new");
}

TEST(EntityText, RealsInShortestFormWithAPoint) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {5.0, "5.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {85000.0, "85000.0"},
      {-0.0, "-0.0"},
      {1e21, "1e+21"},
      {1.5e-7, "1.5e-7"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(realText(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace tovra::app::native
