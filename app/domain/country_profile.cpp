#include "app/domain/country_profile.h"

#include <algorithm>

#include "app/domain/domain_calls.h"
#include "app/domain/json_read.h"

namespace tovra::app::domain {
namespace {

constexpr std::string_view kCountry = "country";

std::optional<ShopRegion>& regionCache() {
  static std::optional<ShopRegion> region;
  return region;
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  });
}

}  // namespace

CountryProfile CountryProfile::_fromJson(const nlohmann::json& object) {
  using namespace json_read;
  if (!object.is_object()) throw native::DecodingError("country: expected a JSON object");
  CountryProfile p;
  p.code = text(object, "code", kCountry);
  p.name = text(object, "name", kCountry);
  p.currency = text(object, "currency", kCountry);
  p.callingCode = text(object, "callingCode", kCountry);
  p.nationalDigits = integer(object, "nationalDigits", kCountry);
  p.mobilePrefixes = textList(object, "mobilePrefixes", kCountry);
  if (const nlohmann::json* tax = member(object, "tax"); tax != nullptr && tax->is_object()) {
    p.tax = CountryTaxDefault{text(*tax, "label", "country tax"), number(*tax, "ratePercent", "country tax"),
                              boolean(*tax, "pricesIncludeTax", "country tax")};
  }
  p.taxIdLabel = text(object, "taxIdLabel", kCountry);
  p.vatNumberLabel = textOrNull(object, "vatNumberLabel", kCountry);
  p.taxAuthority = text(object, "taxAuthority", kCountry);
  p.vatReturnDueDay = integer(object, "vatReturnDueDay", kCountry);
  p.mobileMoneyNetworks = textList(object, "mobileMoneyNetworks", kCountry);
  p.timezone = text(object, "timezone", kCountry);
  return p;
}

CountryCatalogue CountryCatalogue::fromJsonText(std::string_view text) {
  const nlohmann::json document = json_read::parseObject(text, "country catalogue");
  const nlohmann::json* countries = json_read::member(document, "countries");
  const nlohmann::json* currencies = json_read::member(document, "currencies");
  if (countries == nullptr || !countries->is_array() || currencies == nullptr || !currencies->is_array()) {
    throw native::DecodingError("country catalogue: expected the lists \"countries\" and \"currencies\"");
  }
  CountryCatalogue catalogue;
  for (const auto& country : *countries) catalogue.countries_.push_back(CountryProfile::_fromJson(country));
  for (const auto& currency : *currencies) {
    if (!currency.is_object()) throw native::DecodingError("currency: expected a JSON object");
    CurrencyInfo info;
    info.code = json_read::text(currency, "code", "currency");
    info.symbol = json_read::text(currency, "symbol", "currency");
    if (const nlohmann::json* d = json_read::member(currency, "displayDecimals");
        d != nullptr && !d->is_null()) {
      info.displayDecimals = json_read::integer(currency, "displayDecimals", "currency");
    }
    catalogue.currencies_.push_back(std::move(info));
  }
  return catalogue;
}

const CountryCatalogue& CountryCatalogue::instance() {
  static const CountryCatalogue catalogue = fromJsonText(domainCalls().domainCountryCatalogue());
  return catalogue;
}

const CountryProfile& CountryCatalogue::country(const std::optional<std::string>& code) const {
  if (code) {
    for (const auto& c : countries_) {
      if (c.code == *code) return c;
    }
  }
  if (countries_.empty()) throw native::DecodingError("country catalogue: it lists no country");
  return countries_.front();
}

const CurrencyInfo* CountryCatalogue::currency(std::string_view code) const {
  for (const auto& c : currencies_) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

ShopRegion ShopRegion::fromSettings(const std::optional<nlohmann::json>& settings) {
  const CountryCatalogue& catalogue = CountryCatalogue::instance();
  const nlohmann::json* region = settings ? json_read::member(*settings, "region") : nullptr;
  if (region != nullptr && region->is_object()) {
    const CountryProfile& country =
        catalogue.country(json_read::textOrNull(*region, "country", "settings region"));
    const nlohmann::json* calling = json_read::member(*region, "phoneCallingCode");
    return ShopRegion{country, calling != nullptr && calling->is_string() ? calling->get<std::string>()
                                                                          : country.callingCode};
  }
  const CountryProfile& country = catalogue.country(std::string("TZ"));
  return ShopRegion{country, country.callingCode};
}

ShopRegion ShopRegion::fromPayload(const std::optional<std::string>& payload) {
  if (!payload || isBlank(*payload)) return fromSettings(std::nullopt);
  nlohmann::json value = json_read::parseStored(*payload);
  if (value.is_discarded() || !value.is_object()) return fromSettings(std::nullopt);
  return fromSettings(std::move(value));
}

std::optional<std::string> ShopRegion::normalizePhone(const std::string& phone) const {
  const auto digits = static_cast<uint8_t>(std::clamp<std::int64_t>(country.nationalDigits, 0, 255));
  return domainCalls().domainNormalizePhone(phone, phoneCallingCode, digits);
}

void setShopRegion(ShopRegion region) { regionCache() = std::move(region); }

const ShopRegion& shopRegion() {
  auto& cache = regionCache();
  if (!cache) cache = ShopRegion::fromSettings(std::nullopt);
  return *cache;
}

const CountryProfile& shopCountry() { return shopRegion().country; }

const std::string& shopTaxIdLabel() { return shopCountry().taxIdLabel; }

std::string shopVatNumberLabel() { return shopCountry().vatNumberLabel.value_or("VAT No."); }

bool isTaxIdLabel(std::string_view label) { return label == "TIN" || label == shopCountry().taxIdLabel; }

bool isVatNumberLabel(std::string_view label) { return label == "VRN" || label == shopVatNumberLabel(); }

std::string whatsAppNumber(const std::string& phone) {
  const std::string normalized = shopRegion().normalizePhone(phone).value_or(phone);
  std::string digits;
  for (char c : normalized) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

std::string currencySymbol(std::string_view code) {
  const CurrencyInfo* info = CountryCatalogue::instance().currency(code);
  return info != nullptr ? info->symbol : std::string(code);
}

}  // namespace tovra::app::domain
