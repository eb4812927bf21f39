// Record layouts of the definition against the byte examples that the record
// descriptions give: a field out of place or of the wrong width shows here.
#include <gtest/gtest.h>

#include <variant>

#include "bridge/codec/codec.h"
#include "bridge/generated/records.h"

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
  refused.reason = "duplicate";
  EXPECT_EQ(encode(refused), wire({"refused", Bytes{1}, "duplicate", Bytes{0, 0, 0, 0}}));

  DomainUserSavePlan user;
  user.outcome = "refused";
  user.reason = "forbidden";
  EXPECT_EQ(encode(user), wire({"refused", Bytes{1}, "forbidden", Bytes{0, 0, 0, 0, 0}}));

  DomainStockTransferPlan transfer;
  transfer.refused = "same location";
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
  EXPECT_EQ(encode(a4), wire({int64_t{3}, 2.5, 0.0, 33.9, "sheet-a4-24", "sheet", 7.25, 12.9, "A4", 297.0, 210.0,
                              int64_t{8}, 63.5}));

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

}  // namespace
}  // namespace tovra::bridge
