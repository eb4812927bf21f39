#include "core/store/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "core/store/text.h"
#include "core/store/uuid.h"

namespace tovra::store {
namespace {

TEST(CanonicalNumber, ShortestRoundTripForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {100.0, "100.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1e21, "1e21"},
      {1.5e21, "1.5e21"},
      {123456.789, "123456.789"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(canonical_number(tc.value), tc.text);
    if (std::isfinite(tc.value)) {
      EXPECT_EQ(std::strtod(canonical_number(tc.value).c_str(), nullptr), tc.value);
    }
  }
}

TEST(CanonicalJson, CompactByteOrderedKeysAndCanonicalNumbers) {
  auto value = nlohmann::json::parse(R"({"b":1e21,"a":[1,2.50,"x\u0001"],"Z":{"é":true,"e":null},"n":-3})");
  EXPECT_EQ(canonical_json(value),
            "{\"Z\":{\"e\":null,\"é\":true},\"a\":[1,2.5,\"x\\u0001\"],\"b\":1e21,\"n\":-3}");
}

TEST(CanonicalJson, InvalidUtf8IsReplacedNotThrown) {
  EXPECT_EQ(canonical_json(nlohmann::json{{"k", "a\xff"}}), "{\"k\":\"a\xEF\xBF\xBD\"}");
}

TEST(ParseJsonLimited, RefusesDeepNestingAndReportsParseErrors) {
  EXPECT_TRUE(parse_json_limited("[[1]]", 4).ok());
  EXPECT_FALSE(parse_json_limited(std::string(200, '[') + std::string(200, ']')).ok());
  EXPECT_FALSE(parse_json_limited("{").ok());
}

TEST(UnicodeText, CaseWhiteSpaceAndUtf8) {
  EXPECT_EQ(unicode_lower("ÀÉÎ Straße"), "àéî straße");
  EXPECT_EQ(unicode_upper("straße"), "STRASSE");
  EXPECT_EQ(trim_unicode_whitespace("\u00a0\u2003 x y\t\n"), "x y");
  EXPECT_TRUE(is_blank(" \u3000"));
  EXPECT_FALSE(is_blank(" x"));
  EXPECT_FALSE(is_valid_utf8("\xff"));
  EXPECT_EQ(utf8_lossy("a\xff"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(UuidV4, IsRandomVersionFour) {
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const auto a = uuid_v4();
  const auto b = uuid_v4();
  EXPECT_TRUE(std::regex_match(a, shape)) << a;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tovra::store
