#include "app/native/records/js_value.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>
#include <limits>

#include "bridge/codec/codec.h"

namespace tovra::app::native {
namespace {

TEST(JsValue, AnyValueBecomesNumberTextOrNull) {
  struct Case {
    QVariant in;
    DomainJsValue out;
  } cases[] = {
      {QVariant(3), jsNumber(3.0)},
      {QVariant(qlonglong(12)), jsNumber(12.0)},
      {QVariant(2.5), jsNumber(2.5)},
      {QVariant(QStringLiteral("2")), jsText("2")},
      {QVariant(QString()), jsText("")},
      {QVariant(true), jsNull()},
      {QVariant(), jsNull()},
      {QVariant(QVariantList{1, 2}), jsNull()},
  };
  for (const Case& c : cases) EXPECT_EQ(jsValueOf(c.in), c.out) << c.in.typeName();

  EXPECT_EQ(jsValueOf(QJsonValue(4)), jsNumber(4));
  EXPECT_EQ(jsValueOf(QJsonValue(QStringLiteral("x"))), jsText("x"));
  EXPECT_EQ(jsValueOf(QJsonValue(false)), jsNull());
  EXPECT_EQ(jsValueOf(QJsonValue(QJsonArray{1})), jsNull());
  EXPECT_EQ(jsNull(), (DomainJsValue{"null", std::nullopt, std::nullopt}));
}

TEST(JsValue, ReadBackTakesOnlyTheKindsOwnField) {
  EXPECT_EQ(readJsValue(jsNumber(1.5)), JsScalar(1.5));
  EXPECT_EQ(readJsValue(jsText("a")), JsScalar(std::string("a")));
  EXPECT_EQ(readJsValue(jsNull()), JsScalar());
  // A kind whose field is missing, or an unknown kind, reads as nothing.
  EXPECT_EQ(readJsValue(DomainJsValue{"number", std::nullopt, "7"}), JsScalar());
  EXPECT_EQ(readJsValue(DomainJsValue{"bool", 1.0, std::nullopt}), JsScalar());
}

TEST(JsonNumberText, WholeAmountsKeepOneDecimal) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {2, "2.0"},
      {12.5, "12.5"},
      {-3, "-3.0"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {100, "100.0"},
      {1e20, "100000000000000000000.0"},
      {1e21, "1e+21"},
      {1.5e22, "1.5e+22"},
      {0.000001, "0.000001"},
      {1.5e-7, "1.5e-7"},
      {-2.5e-8, "-2.5e-8"},
      {123456.789, "123456.789"},
      {inf, "null"},
      {std::nan(""), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonNumberText(c.in), c.out) << c.in;
}

TEST(JsonNumberText, MovementQuantityTravelsAsThreeCharacters) {
  bridge::codec::Writer w;
  bridge::codec::write(w, jsonNumberText(2));
  const std::vector<uint8_t> bytes(w.data(), w.data() + w.size());
  EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 0, 0, '2', '.', '0'}));
}

}  // namespace
}  // namespace tovra::app::native
