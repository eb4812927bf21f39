// Next document numbers: the formatting rule as a table of cases.
#include "core/domain/documents/document_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovra::store {
namespace {

DocumentNumberRow number(std::string text, std::string id = "id") { return {std::move(text), std::move(id)}; }
DocumentNumberRow id_only(std::string id) { return {std::nullopt, std::move(id)}; }

TEST(FormatDocumentNumber, NextAfterTheLargestTrailingNumber) {
  struct Case {
    const char* what;
    std::string prefix;
    std::vector<DocumentNumberRow> rows;
    std::string next;
  } cases[] = {
      {"empty table", "SO-", {}, "SO-0001"},
      {"largest wins", "SO-", {number("SO-0009"), number("SO-0012"), number("SO-0003")}, "SO-0013"},
      {"width of the stored numbers", "INV-", {number("INV-000123")}, "INV-000124"},
      {"stored prefixes are not compared", "C-", {number("A7"), number("B99")}, "C-0100"},
      {"no trailing digits", "SO-", {number("SO-12A"), number("")}, "SO-0001"},
      {"an absent number falls back to the id", "SO-", {id_only("order-41")}, "SO-0042"},
      {"an id does not widen", "SO-", {id_only("order-00000041")}, "SO-0042"},
      {"8 digits widen to 8", "SO-", {number("SO-00000005")}, "SO-00000006"},
      {"15 digits widen to 12 only", "SO-", {number("SO-000000000000005")}, "SO-000000000006"},
      {"2^53 - 1 counts", "N", {number("9007199254740991")}, "N9007199254740992"},
      {"above 2^53 - 1 is ignored", "N", {number("9007199254740992"), number("N-0007")}, "N0008"},
      {"an overflowing run is ignored", "N", {number("99999999999999999999999"), number("3")}, "N0004"},
      {"an ignored run does not widen", "N", {number("0000000000009007199254740992")}, "N0001"},
      {"leading zeros widen", "N", {number("000001")}, "N000002"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_document_number(c.prefix, c.rows), c.next) << c.what;
}

}  // namespace
}  // namespace tovra::store
