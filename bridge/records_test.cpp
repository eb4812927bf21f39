// Record layouts of the definition against the byte examples that the record
// descriptions give: a field out of place or of the wrong width shows here.
#include "bridge/generated/records.h"

#include <gtest/gtest.h>

#include <variant>

#include "bridge/codec/codec.h"

namespace tovra::bridge {
namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
Bytes encode(const T& value) {
  codec::Writer w;
  codec::write(w, value);
  return Bytes(w.data(), w.data() + w.size());
}

// The expected bytes, written piece by piece: a text, a double, an int64 or
// raw bytes (presence and bool bytes).
using Piece = std::variant<std::string, double, int64_t, Bytes>;
Bytes wire(std::initializer_list<Piece> pieces) {
  codec::Writer w;
  for (const Piece& p : pieces) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Bytes>) {
            w.put(v.data(), v.size());
          } else {
            codec::write(w, v);
          }
        },
        p);
  }
  return Bytes(w.data(), w.data() + w.size());
}

TEST(RecordLayouts, PlansWriteTheirOutcomeThenPresenceBytes) {
  DomainInvoicePlan exists;
  exists.outcome = "alreadyExists";
  exists.existingInvoiceId = "inv-1";
  EXPECT_EQ(encode(exists), wire({"alreadyExists", Bytes{1}, "inv-1", Bytes{0, 0, 0, 0, 0, 0, 0}}));

  DomainLocationCreatePlan refused;
  refused.outcome = "refused";
  refused.message = "duplicate";
  EXPECT_EQ(encode(refused), wire({"refused", Bytes{1}, "duplicate", Bytes{0, 0, 0, 0}}));

  DomainUserSavePlan user;
  user.outcome = "refused";
  user.message = "forbidden";
  EXPECT_EQ(encode(user), wire({"refused", Bytes{1}, "forbidden", Bytes{0, 0, 0, 0, 0}}));

  DomainStockTransferPlan transfer;
  transfer.refusal = "same location";
  // A refused transfer still writes its empty movements list.
  EXPECT_EQ(encode(transfer), (wire({Bytes{0, 0, 0, 0, 1}, "same location"})));
}

TEST(RecordLayouts, ValuesAsTheDescriptionsWriteThem) {
  DomainJsValue three{"number", 3.0, std::nullopt};
  EXPECT_EQ(encode(three), wire({"number", Bytes{1}, 3.0, Bytes{0}}));

  DomainDeliveryFeeTotals untaxed{false, 5, 0, 5};
  EXPECT_EQ(encode(untaxed), wire({Bytes{0}, 5.0, 0.0, 5.0}));

  DomainShortcutDef palette{"command-palette", "Mod+K", "Command palette", "General", false};
  EXPECT_EQ(encode(palette), wire({"command-palette", "Mod+K", "Command palette", "General", Bytes{0}}));

  DomainLabelTemplate a4{3, 2.5, 0, 33.9, "sheet-a4-24", "sheet", 7.25, 12.9, "A4", 297, 210, 8, 63.5};
  EXPECT_EQ(encode(a4), wire({int64_t{3}, 2.5, 0.0, 33.9, "sheet-a4-24", "sheet", 7.25, 12.9, "A4", 297.0,
                              210.0, int64_t{8}, 63.5}));

  // failedAttemptCount is 8 bytes wide.
  DomainLocalSignInOutcome locked{false, "locked", false, 5, std::nullopt};
  EXPECT_EQ(encode(locked), wire({Bytes{0, 1}, "locked", Bytes{0}, int64_t{5}, Bytes{0}}));

  DomainFulfillmentPlanLine line{"loc", "Main", "p1", 2.0, "shelf"};
  EXPECT_EQ(encode(line), wire({"loc", "Main", "p1", 2.0, Bytes{1}, "shelf"}));
}

TEST(RecordLayouts, ArgumentRecordsReadFieldByField) {
  // CloudSyncSetup with every optional absent: four texts and five zero bytes.
  Bytes setup = wire({"t", "u", "s", "st", Bytes{0, 0, 0, 0, 0}});
  auto read = codec::read_exactly<CloudSyncSetup>(setup.data(), setup.size());
  EXPECT_EQ(read.statusEndpoint, "st");
  EXPECT_FALSE(read.workspacePath);

  // DomainDocumentNumberRecord with both presence bytes 0: two absent texts.
  Bytes numbers = Bytes{0, 0};
  auto number = codec::read_exactly<DomainDocumentNumberRecord>(numbers.data(), numbers.size());
  EXPECT_FALSE(number.number);
  EXPECT_FALSE(number.id);

  // A user patch with all four fields absent is four zero bytes.
  EXPECT_EQ(encode(DomainUserPatch{}), (Bytes{0, 0, 0, 0}));
}

// The byte examples of the domain records: fixed arguments the app always
// sends, absent optionals as single zero bytes, and results that keep their
// lists on the wire even when they refuse.
TEST(RecordLayouts, FixedArgumentsTheAppSends) {
  DomainWeightBarcodeSettings scale{{"20", "21", "22"}, 5, 5, 2, "price"};
  EXPECT_EQ(encode(scale),
            (wire({Bytes{3, 0, 0, 0}, "20", "21", "22", int64_t{5}, int64_t{5}, int64_t{2}, "price"})));

  // A whole number of copies still travels as a float.
  DomainLabelRequest three{3, {"4006381333931", "Tea", "", "TEA-1", "ean13"}};
  EXPECT_EQ(encode(three), (wire({3.0, "4006381333931", "Tea", "", "TEA-1", "ean13"})));

  // The last match key is never filled: every subject and candidate ends in 0.
  DomainMatchSubject subject{"SKU-1", "Tea", "t@example.com", std::nullopt};
  EXPECT_EQ(encode(subject),
            (wire({Bytes{1}, "SKU-1", Bytes{1}, "Tea", Bytes{1}, "t@example.com", Bytes{0}})));
  DomainMatchCandidate candidate{"c1", std::nullopt, "Ann", "ann@example.com", std::nullopt};
  EXPECT_EQ(encode(candidate), (wire({"c1", Bytes{0, 1}, "Ann", Bytes{1}, "ann@example.com", Bytes{0}})));

  // A cost line without a discount: the absent type, then the "null" value.
  DomainPurchaseCostLine cost{"l1",
                              {"number", 2.0, std::nullopt},
                              {"number", 5.0, std::nullopt},
                              std::nullopt,
                              {"null", std::nullopt, std::nullopt}};
  EXPECT_EQ(encode(cost), (wire({"l1", "number", Bytes{1}, 2.0, Bytes{0}, "number", Bytes{1}, 5.0, Bytes{0},
                                 Bytes{0}, "null", Bytes{0, 0}})));

  // The requested receipt lines go present even when empty.
  std::optional<std::vector<DomainRequestedReceiptLine>> none_requested =
      std::vector<DomainRequestedReceiptLine>{};
  EXPECT_EQ(encode(none_requested), (Bytes{1, 0, 0, 0, 0}));
}

TEST(RecordLayouts, AbsentAndEmptyShapes) {
  // A draft without a totals block ends in one absent flag; an empty block is
  // the present flag and the count 0.
  DomainDocumentDraft draft;
  Bytes without = encode(draft);
  ASSERT_GE(without.size(), 2u);
  EXPECT_EQ(without.back(), 0);
  draft.totalLines = std::vector<DomainDocumentTotalLineDraft>{};
  Bytes with_empty = encode(draft);
  ASSERT_EQ(with_empty.size(), without.size() + 4);
  EXPECT_EQ(Bytes(with_empty.end() - 5, with_empty.end()), (Bytes{1, 0, 0, 0, 0}));
  // No lines: the count 0 and nothing else, right after the total label.
  DomainDocumentSource source;
  Bytes src = encode(source);
  EXPECT_EQ(Bytes(src.end() - 4, src.end()), (Bytes{0, 0, 0, 0}));

  // A page with fewer drafts than cells: absent drafts are single zero bytes.
  DomainLabelDraft tea{"123", "Tea", "", "T", "code128"};
  std::vector<std::vector<std::optional<DomainLabelDraft>>> pages{{tea, std::nullopt, std::nullopt}};
  EXPECT_EQ(encode(pages),
            (wire({Bytes{1, 0, 0, 0, 3, 0, 0, 0, 1}, "123", "Tea", "", "T", "code128", Bytes{0, 0}})));

  // An unknown shortcut is the absent optional alone.
  EXPECT_EQ(encode(std::optional<DomainShortcutDef>{}), (Bytes{0}));

  // An open time entry and a tender without reference write one zero byte
  // where the optional would be.
  DomainPosTender cash{10.0, "cash", std::nullopt};
  EXPECT_EQ(encode(cash), (wire({10.0, "cash", Bytes{0}})));
  DomainTimeEntry open{"t1", "u1", "Ann", "2026-01-01T08:00:00Z", std::nullopt, std::nullopt, ""};
  EXPECT_EQ(encode(open), (wire({"t1", "u1", "Ann", "2026-01-01T08:00:00Z", Bytes{0, 0}, ""})));
}

TEST(RecordLayouts, PlansCarryWhatTheirOutcomeNeeds) {
  // A refused tender plan still writes its list and change amount.
  DomainPosTenderPlan refused{false, {}, 0, "Add a tender"};
  EXPECT_EQ(encode(refused), (wire({Bytes{0, 0, 0, 0, 0}, 0.0, Bytes{1}, "Add a tender"})));

  // Already enrolled: the existing account as a present record, then three
  // absent fields.
  DomainLoyaltyEnrollmentPlan enrolled{
      "already_enrolled", DomainLoyaltyAccount{"a1", "c1", "CARD", "active", {}}, {}, {}, {}};
  EXPECT_EQ(encode(enrolled),
            (wire({"already_enrolled", Bytes{1}, "a1", "c1", "CARD", "active", Bytes{0}, Bytes{0, 0, 0}})));
  DomainLoyaltyEnrollmentPlan card_taken{"card_taken", {}, {}, {}, {}};
  EXPECT_EQ(encode(card_taken), (wire({"card_taken", Bytes{0, 0, 0, 0}})));

  // The "null" kind has both optionals absent.
  EXPECT_EQ(encode(DomainJsValue{"null", {}, {}}), (wire({"null", Bytes{0, 0}})));
  DomainJsValue text{"string", {}, "2"};
  EXPECT_EQ(encode(text), (wire({"string", Bytes{0, 1}, "2"})));
}

}  // namespace
}  // namespace tovra::bridge
