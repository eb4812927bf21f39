#pragma once
// A search text typed by a user: its words and the bounds that every search
// of the workspace holds it to. The record search (the command palette) and a
// list's search box and "contains" filters all refuse a text past the bounds
// before any SQL runs, so that one pasted document cannot hold the workspace
// thread, and every workspace behind it, for minutes.
//
// The bounds are generous for anything a person types or pastes into a search
// field: a name, a SKU or barcode, a phone number or a line of an address runs
// to tens of characters and a few words, and a whole pasted address or product
// description stays within them; so does a list search long enough to take
// the list's form for long texts (past 1,000 bytes: text_match_condition,
// list_query/where.h). Past them the cost only grows with the text: every
// word is one more prefix term of the full-text query, and every character is
// matched against every row of a list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovra::store {

// Characters (Unicode code points) of the text without the white space at its
// ends.
inline constexpr std::size_t kSearchTextMaxCharacters = 2000;
// Words: the pieces between runs of Unicode white space.
inline constexpr std::size_t kSearchTextMaxWords = 32;

// The pieces of the text between runs of Unicode white space, empty pieces
// dropped; each a view into `text`.
std::vector<std::string_view> search_words(std::string_view text);

// The refusal of a text past either bound, naming the text as `subject`
// ("The search text"), its size, the bound and what to do; none when the
// text is within both.
std::optional<std::string> search_text_refusal(std::string_view text, std::string_view subject);

}  // namespace tovra::store
