#pragma once
// The shop's country: the country catalogue of the native core (countries
// and currencies, loaded once per process), one country read into
// CountryProfile, the shop's region as the company settings give it, and the
// lookups that documents and receipts print.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovra::app::domain {

struct CountryTaxDefault {
  std::string label;
  double ratePercent = 0;
  bool pricesIncludeTax = false;
  bool operator==(const CountryTaxDefault&) const = default;
};

struct CountryProfile {
  std::string code;
  std::string name;
  std::string currency;
  std::string callingCode;
  std::int64_t nationalDigits = 0;
  std::vector<std::string> mobilePrefixes;
  std::optional<CountryTaxDefault> tax;
  std::string taxIdLabel;
  std::optional<std::string> vatNumberLabel;
  std::string taxAuthority;
  std::int64_t vatReturnDueDay = 0;
  std::vector<std::string> mobileMoneyNetworks;
  std::string timezone;

  // Reads one catalogue country; a required key that is missing, null or of
  // another type throws native::DecodingError.
  static CountryProfile _fromJson(const nlohmann::json& object);
  bool isOther() const { return code == "OTHER"; }
  bool operator==(const CountryProfile&) const = default;
};

struct CurrencyInfo {
  std::string code;
  std::string symbol;
  std::optional<std::int64_t> displayDecimals;
  bool operator==(const CurrencyInfo&) const = default;
};

class CountryCatalogue {
 public:
  // The native catalogue, loaded on first use and kept for the process.
  static const CountryCatalogue& instance();
  // Reads a catalogue text: a JSON object with the lists "countries" and
  // "currencies"; anything else throws native::DecodingError.
  static CountryCatalogue fromJsonText(std::string_view text);

  // The first country with that code, else the catalogue's first country.
  const CountryProfile& country(const std::optional<std::string>& code) const;
  // The first currency with that code, or null.
  const CurrencyInfo* currency(std::string_view code) const;

  const std::vector<CountryProfile>& countries() const { return countries_; }
  const std::vector<CurrencyInfo>& currencies() const { return currencies_; }

 private:
  std::vector<CountryProfile> countries_;
  std::vector<CurrencyInfo> currencies_;
};

struct ShopRegion {
  CountryProfile country;
  std::string phoneCallingCode;

  // The region of the settings object's "region"; the region of "TZ" when
  // there are no settings or their region is not an object.
  static ShopRegion fromSettings(const std::optional<nlohmann::json>& settings);
  // The same from the settings payload text; a missing, blank or unreadable
  // payload gives the default region.
  static ShopRegion fromPayload(const std::optional<std::string>& payload);

  // The phone in the region's numbering (calling code and national digits),
  // or none when it cannot be read as one.
  std::optional<std::string> normalizePhone(const std::string& phone) const;

  bool operator==(const ShopRegion&) const = default;
};

// The process-wide region cache. The settings provider replaces it at each
// settings read; until then the first lookup fills it with the default region.
void setShopRegion(ShopRegion region);
const ShopRegion& shopRegion();
const CountryProfile& shopCountry();
const std::string& shopTaxIdLabel();
// The country's VAT number label, "VAT No." when it has none.
std::string shopVatNumberLabel();
bool isTaxIdLabel(std::string_view label);
bool isVatNumberLabel(std::string_view label);
// The phone's digits for a chat link, normalised for the shop's region
// when it can be.
std::string whatsAppNumber(const std::string& phone);
// The catalogue currency's symbol, or the code itself.
std::string currencySymbol(std::string_view code);

}  // namespace tovra::app::domain
