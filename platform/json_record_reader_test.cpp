#include "platform/json_record_reader.h"

#include <gtest/gtest.h>

namespace tovra::platform {
namespace {

// Lists of lists, as deep as the text goes: a shape that recurses.
struct Nested {
  std::vector<Nested> children;
};

JsonShape nested(Nested& n) { return JsonShape::list(n.children, nested); }

// Nesting of read records and lists is bounded; skipped values are not.
TEST(JsonRecordReader, DepthAllowanceCountsOnlyWhatIsRead) {
  auto nestedLists = [](int depth) {
    const std::string text =
        std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    Nested root;
    auto r = readJson(text, nested(root));
    return r ? std::string("ok") : r.error().text();
  };
  EXPECT_EQ(nestedLists(127), "ok");
  EXPECT_EQ(nestedLists(128), "recursion limit exceeded at line 1 column 129");

  const std::string skipped = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_TRUE(readJson(skipped, JsonShape::record("R", [] { return JsonMembers{}; })));
}

struct Sample {
  std::uint64_t n = 0;
  std::string t;
  std::optional<std::string> o;
};

JsonShape sample(Sample& s) {
  return JsonShape::record(
      "Sample",
      [&s]() -> JsonMembers {
        return {{"n", JsonShape::whole(s.n)}, {"t", JsonShape::text(s.t)}, {"o", JsonShape::text(s.o), true}};
      },
      true);
}

// Each text is read as a Sample; the answer is "ok" or the fault, which must
// begin with the expected text (whole where the reader words it itself).
TEST(JsonRecordReader, StrictReadingWithFaultPositions) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"n":1,"t":"a"})", "ok"},
      {R"({"n":18446744073709551615,"t":"a","o":null})", "ok"},
      {R"([1,"a",null])", "ok"},
      {R"({"x":[[{"y":1e5,"n":"z"}]],"n":1,"N":{},"t":"a"})", "ok"},
      {" \r\n\t{\"n\":1,\"t\":\"a\"}\n\n", "ok"},
      {R"({"n":-0,"t":"a"})", "invalid value: integer `-0`, expected u64 at line 1 column 6"},
      {R"({"n":18446744073709551616,"t":"a"})",
       "invalid value: integer `18446744073709551616`, expected u64 at line 1 column 6"},
      {R"({"n":1e2,"t":"a"})", "invalid type: floating point `1e2`, expected u64 at line 1 column 6"},
      {R"({"n":1.0,"t":"a"})", "invalid type: floating point `1.0`, expected u64 at line 1 column 6"},
      {"{\"n\":1,\n \"t\":5}", "invalid type: integer `5`, expected a string at line 2 column 6"},
      {R"({"n":1,"t":null})", "invalid type: null, expected a string at line 1 column 12"},
      {R"({"n":true,"t":"a"})", "invalid type: boolean `true`, expected u64 at line 1 column 6"},
      {R"({"n":"1","t":"a"})", "invalid type: string \"1\", expected u64 at line 1 column 6"},
      {R"({"n":1,"t":{}})", "invalid type: map, expected a string at line 1 column 12"},
      {R"("text")", "invalid type: string \"text\", expected struct Sample at line 1 column 1"},
      {R"({"n":1,"t":"a","n":2})", "duplicate field `n` at line 1 column 16"},
      {R"({"t":"a"})", "missing field `n` at line 1 column 9"},
      {R"([1,"a"])", "invalid length 2, expected struct Sample with 3 elements at line 1 column 7"},
      {R"([1,"a",null,4])", "trailing characters at line 1 column 12"},
      {R"([1,"a",null 4])", "trailing characters at line 1 column 13"},
      {R"({"n":1,"t":"a"} {})", "trailing characters at line 1 column 17"},
      {"\xEF\xBB\xBF{\"n\":1,\"t\":\"a\"}", "expected value at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 1"},
      {"{\"n\":1,\n\"t\":\"a", "EOF while parsing a string at line 2 column 7"},
      {R"({"n":1,"t":"a")", "EOF while parsing a value at line 1 column 15"},
      // Syntax faults in the parser's own words.
      {R"({"n":1,"t":"\ud800"})", "syntax error while parsing value - invalid string: surrogate"},
      {"{\"n\":1,\"t\":\"\xC0\xAF\"}", "syntax error while parsing value - invalid string: ill-formed UTF-8"},
      {R"({"n":01,"t":"a"})", "syntax error while parsing object - unexpected number literal"},
      {R"({"n":1,"t":"a",})", "syntax error while parsing object key"},
      // A number beyond a double ends the reading even where it is skipped.
      {R"({"n":1,"t":"a","x":1e400})", "number overflow parsing '1e400' at line 1 column 24"},
  };
  for (const auto& [text, expected] : cases) {
    Sample s;
    auto r = readJson(text, sample(s));
    const std::string answer = r ? std::string("ok") : r.error().text();
    EXPECT_TRUE(answer.starts_with(expected)) << text << "\n  gives " << answer;
  }

  Sample s;
  ASSERT_TRUE(readJson(R"({"o":"\u00e9\ud83d\ude00","t":"","n":7})", sample(s)));
  EXPECT_EQ(s.n, 7u);
  EXPECT_EQ(s.o, "\u00e9\U0001F600");
  ASSERT_TRUE(readJson(R"([8,"x",null])", sample(s)));
  EXPECT_EQ(s.n, 8u);
  EXPECT_EQ(s.t, "x");
  EXPECT_EQ(s.o, std::nullopt);
}

TEST(JsonRecordReader, WordsAndNullableRecords) {
  static constexpr std::string_view kWords[] = {"one", "two"};
  std::size_t chosen = 9;
  std::optional<Sample> maybe;
  const auto shape = JsonShape::record("Pair", [&]() -> JsonMembers {
    return {{"w", JsonShape::word("a word", kWords, [&](std::size_t i) { chosen = i; })},
            {"s", JsonShape::record("Sample", [&] {
                    return JsonMembers{{"n", JsonShape::whole(maybe.emplace().n)}};
                  }).orNull([&] { maybe.reset(); })}};
  });
  ASSERT_TRUE(readJson(R"({"w":"two","s":{"n":3}})", shape));
  EXPECT_EQ(chosen, 1u);
  EXPECT_EQ(maybe->n, 3u);
  ASSERT_TRUE(readJson(R"({"w":"one","s":null})", shape));
  EXPECT_EQ(chosen, 0u);
  EXPECT_FALSE(maybe);
  EXPECT_EQ(readJson(R"({"w":"One","s":null})", shape).error().text(),
            "unknown variant `One`, expected one of `one`, `two` at line 1 column 11");
  EXPECT_EQ(readJson(R"({"w":"one","s":[]})", shape).error().text(),
            "invalid type: sequence, expected struct Sample at line 1 column 16");
}

}  // namespace
}  // namespace tovra::platform
