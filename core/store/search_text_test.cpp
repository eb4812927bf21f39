#include "core/store/search_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tovra::store {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string words(std::size_t count, std::string_view separator = " ") {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += separator;
    out += "w" + std::to_string(i);
  }
  return out;
}

TEST(SearchText, RefusesTextsPastEitherBoundWithTheirSizeAndWhatToDo) {
  const std::size_t max_characters = kSearchTextMaxCharacters;
  const std::size_t max_words = kSearchTextMaxWords;
  const std::string too_long = "The search text is " + std::to_string(max_characters + 1) +
                               " characters long; a search takes at most " + std::to_string(max_characters) +
                               " characters. Shorten it and search again.";
  const std::string too_many = "The search text has " + std::to_string(max_words + 1) +
                               " words; a search takes at most " + std::to_string(max_words) +
                               " words. Leave some out and search again.";
  const std::string document = words(100'000);
  struct Case {
    const char* what;
    std::string text;
    std::string refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"one word", "milk", ""},
      {"characters at the bound", repeated("a", max_characters), ""},
      {"one character past it", repeated("a", max_characters + 1), too_long},
      // Characters, not bytes: two-byte and four-byte characters count once.
      {"two-byte characters at the bound", repeated("\xC3\xA9", max_characters), ""},
      {"four-byte characters past it", repeated("\xF0\x9F\x8D\x9E", max_characters + 1), too_long},
      {"white space at the ends is not counted",
       "\xE2\x80\x83\t " + repeated("a", max_characters) + " \n\xE2\x80\x83", ""},
      {"words at the bound", words(max_words), ""},
      {"one word past it", words(max_words + 1), too_many},
      {"runs of Unicode white space part words", words(max_words + 1, " \t\xE2\x80\x83 "), too_many},
      {"white space alone is no word", repeated(" ", max_characters), ""},
      {"a pasted document of 100,000 words", document,
       "The search text is " + std::to_string(document.size()) + " characters long; a search takes at most " +
           std::to_string(max_characters) + " characters. Shorten it and search again."},
  };
  for (const Case& c : cases) {
    auto refusal = search_text_refusal(c.text, "The search text");
    EXPECT_EQ(refusal.value_or(""), c.refusal) << c.what;
  }
  // The subject names the text.
  EXPECT_EQ(search_text_refusal(words(max_words + 1), "The text to find in customer").value_or(""),
            "The text to find in customer" + too_many.substr(std::string_view("The search text").size()));
}

TEST(SearchText, WordsAreThePiecesBetweenRunsOfWhiteSpace) {
  EXPECT_EQ(search_words("  milk \t\xE2\x80\x83 2\xC2\xA0litre "),
            (std::vector<std::string_view>{"milk", "2", "litre"}));
  EXPECT_TRUE(search_words(" \n ").empty());
  // A byte that is not UTF-8 is part of its word, never a separator.
  EXPECT_EQ(search_words("a\xFF b"), (std::vector<std::string_view>{"a\xFF", "b"}));
}

}  // namespace
}  // namespace tovra::store
