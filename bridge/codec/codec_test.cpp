#include "bridge/codec/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bridge/codec/frame.h"
#include "bridge/generated/records.h"

namespace tovra::bridge::codec {
namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
Bytes encode(const T& value) {
  Writer w;
  write(w, value);
  return Bytes(w.data(), w.data() + w.size());
}

Bytes frame_bytes(Buffer frame) {
  Bytes out(frame.data, frame.data + frame.size);
  std::free(frame.data);
  return out;
}

template <class T>
T decode(const Bytes& bytes) {
  return read_exactly<T>(bytes.data(), bytes.size());
}

// The message of the fault that decoding the bytes as T raises.
template <class T>
std::string decode_fault(const Bytes& bytes) {
  try {
    Reader r(bytes.data(), bytes.size());
    read<T>(r);
  } catch (const DecodeFault& e) {
    return e.what();
  }
  return "no fault";
}

TEST(CodecGolden, ScalarsAndTexts) {
  EXPECT_EQ(encode(true), (Bytes{1}));
  EXPECT_EQ(encode(false), (Bytes{0}));
  EXPECT_EQ(encode(uint16_t{0x1234}), (Bytes{0x34, 0x12}));
  EXPECT_EQ(encode(int32_t{-2}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(encode(int64_t{46}), (Bytes{46, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(encode(1.0), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  // An empty text and an empty list are four zero bytes; an absent value one.
  EXPECT_EQ(encode(std::string()), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(encode(std::vector<int64_t>{}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(encode(std::optional<std::string>{}), (Bytes{0}));
  EXPECT_EQ(encode(std::optional<int64_t>{46}), (Bytes{1, 46, 0, 0, 0, 0, 0, 0, 0}));
  // The count is of bytes: "é" is two UTF-8 bytes.
  EXPECT_EQ(encode(std::string("\xC3\xA9")), (Bytes{2, 0, 0, 0, 0xC3, 0xA9}));
  // A list of int64 has no alignment after its count.
  EXPECT_EQ(encode(std::vector<int64_t>{1, -1}),
            (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(encode(DocumentKind::salesQuote), (Bytes{2, 0, 0, 0}));
}

TEST(CodecGolden, RecordIsItsFieldsInOrder) {
  DomainDocumentTotalLineDraft line{"ab", 1.0};
  Bytes expected{0x02, 0x00, 0x00, 0x00, 0x61, 0x62, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
  EXPECT_EQ(encode(line), expected);
  EXPECT_EQ(decode<DomainDocumentTotalLineDraft>(expected), line);
}

TEST(CodecGolden, NanAndInfinityPassUnchanged) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(decode<double>(encode(nan))));
  EXPECT_EQ(decode<double>(encode(-std::numeric_limits<double>::infinity())),
            -std::numeric_limits<double>::infinity());
}

TEST(CodecGolden, Frames) {
  EXPECT_EQ(frame_bytes(unit_success_frame()), (Bytes{0}));
  EXPECT_EQ(frame_bytes(success_frame(true)), (Bytes{0, 1}));
  EXPECT_EQ(frame_bytes(success_frame(int64_t{7})).size(), 9u);
  EXPECT_EQ(frame_bytes(success_frame(std::optional<int64_t>{})), (Bytes{0, 0}));
  EXPECT_EQ(frame_bytes(success_frame(std::vector<std::string>{})), (Bytes{0, 0, 0, 0, 0}));
  EXPECT_EQ(frame_bytes(error_frame("no")), (Bytes{1, 2, 0, 0, 0, 'n', 'o'}));
  EXPECT_EQ(frame_bytes(panic_frame("x")), (Bytes{3, 1, 0, 0, 0, 'x'}));
  EXPECT_EQ(frame_bytes(stream_closed_frame()), (Bytes{2}));
}

TEST(CodecGolden, ListOfPairsAndRecordsRoundTrip) {
  // A pair list keeps repeated keys in order; only a map keeps the later one.
  std::vector<std::pair<std::string, double>> pairs{{"a", 1.0}, {"a", 2.0}};
  Bytes wire = encode(pairs);
  EXPECT_EQ(wire.size(), 4u + 2 * (5 + 8));
  EXPECT_EQ(decode<decltype(pairs)>(wire), pairs);
  auto map = decode<std::unordered_map<std::string, double>>(wire);
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.at("a"), 2.0);

  DomainDocumentDraft draft;
  draft.kind = "Invoice";
  draft.total = 12.5;
  draft.lines = {{"SKU", "Tea", 2, 3.5, 7}};
  draft.branding = DomainDocumentBranding{};
  draft.branding->logo = Bytes{1, 2, 3};
  draft.totalLines = std::vector<DomainDocumentTotalLineDraft>{{"Paid", 1}};
  EXPECT_EQ(decode<DomainDocumentDraft>(encode(draft)), draft);
}

TEST(CodecRead, AnyNonZeroByteIsTrueAndPresent) {
  EXPECT_TRUE(decode<bool>(Bytes{2}));
  auto present = decode<std::optional<int32_t>>(Bytes{2, 5, 0, 0, 0});
  ASSERT_TRUE(present);
  EXPECT_EQ(*present, 5);
  // Presence bytes 1, 0, 2: present, absent, present.
  auto texts = decode<std::vector<std::optional<std::string>>>(
      Bytes{3, 0, 0, 0, 1, 1, 0, 0, 0, 'a', 0, 2, 1, 0, 0, 0, 'b'});
  EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"a", std::nullopt, "b"}));
}

TEST(CodecRead, CountOfZeroUsesFourBytes) {
  Bytes wire{0, 0, 0, 0, 9};
  Reader r(wire.data(), wire.size());
  EXPECT_TRUE(read<std::vector<std::string>>(r).empty());
  EXPECT_EQ(r.position(), 4u);
}

TEST(CodecRead, MalformedInputFaults) {
  struct Case {
    const char* what;
    std::string fault;
    std::string expected;
  };
  const Case cases[] = {
      {"int64 one byte short", decode_fault<int64_t>(Bytes{1, 2, 3, 4, 5, 6, 7}), kShortRead},
      {"text count -1", decode_fault<std::string>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), kNegativeCount},
      {"list count -1", decode_fault<std::vector<int64_t>>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), kNegativeCount},
      {"buffer ends inside a count", decode_fault<std::vector<std::string>>(Bytes{1, 0}), kShortRead},
      {"text count 2147483647 with four bytes left",
       decode_fault<std::string>(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'}), kShortRead},
      {"list count 2147483647 with four bytes left",
       decode_fault<std::vector<uint8_t>>(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}), kShortRead},
      {"records count 2147483647", decode_fault<std::vector<DomainDocumentSource>>(Bytes{0xFF, 0xFF, 0xFF, 0x7F}),
       kShortRead},
      {"buffer ends inside the third of five texts",
       decode_fault<std::vector<std::string>>(
           Bytes{5, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 'b', 1, 0, 0, 0}),
       kShortRead},
      {"optional without its presence byte", decode_fault<std::optional<std::string>>(Bytes{}), kShortRead},
      {"enum index out of range", decode_fault<DocumentKind>(Bytes{3, 0, 0, 0}),
       "internal error: entered unreachable code: Invalid variant for DocumentKind: 3"},
      {"negative enum index", decode_fault<RelayConflictKeep>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}),
       "internal error: entered unreachable code: Invalid variant for RelayConflictKeep: -1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fault, c.expected) << c.what;
}

TEST(CodecRead, ShortReadMovesToTheEnd) {
  Bytes wire{1, 2, 3};
  Reader r(wire.data(), wire.size());
  EXPECT_THROW(r.take_scalar<int32_t>(), DecodeFault);
  EXPECT_EQ(r.position(), 3u);
}

TEST(CodecRead, TextsMustBeUtf8) {
  struct Case {
    Bytes text;
    bool valid;
  };
  const Case cases[] = {
      {{'a', 0xC3, 0xA9}, true},                 // é
      {{0xF0, 0x9F, 0x98, 0x80}, true},          // an emoji, four bytes
      {{0xE2, 0x82}, false},                     // truncated sequence
      {{'a', 0xFF}, false},                      // never valid
      {{0xC0, 0xAF}, false},                     // overlong "/"
      {{0xED, 0xA0, 0x80}, false},               // a surrogate
      {{0xF4, 0x90, 0x80, 0x80}, false},         // above U+10FFFF
      {{0x80}, false},                           // lone continuation byte
  };
  for (const Case& c : cases) {
    Bytes wire = encode(static_cast<int32_t>(c.text.size()));
    wire.insert(wire.end(), c.text.begin(), c.text.end());
    std::string fault = decode_fault<std::string>(wire);
    if (c.valid) {
      EXPECT_EQ(fault, "no fault");
    } else {
      EXPECT_NE(fault.find("called `Result::unwrap()` on an `Err` value: "), std::string::npos) << fault;
      EXPECT_NE(fault.find("utf-8"), std::string::npos) << fault;
    }
  }
  EXPECT_NE(decode_fault<std::string>(Bytes{2, 0, 0, 0, 'a', 0xFF}).find("from index 1"), std::string::npos);
}

TEST(CodecWrite, GrowsByDoublingFromEight) {
  Writer w;
  w.put_byte(0);
  EXPECT_EQ(w.capacity(), 8u);
  write(w, int64_t{1});
  EXPECT_EQ(w.capacity(), 16u);
  write(w, std::string(100, 'x'));
  EXPECT_EQ(w.capacity(), 113u);  // more than double was needed
  Buffer b = w.release();
  EXPECT_EQ(b.size, 113);
  std::free(b.data);
}

}  // namespace
}  // namespace tovra::bridge::codec
