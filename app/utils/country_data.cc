#include "app/utils/country_data.h"

#include <unordered_map>

#include "app/i18n/i18n.h"
#include "app/utils/country_names_private.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

struct CountryRow {
  const char* code;
  const char* nameKey;
  const char* timeZone;
  const char* zone;
  double latitude;
  double longitude;
};

constexpr CountryRow kCountries[] = {
    {"US", "auth.unitedStates", "America/New_York", "ET", 38.9, -77.0},
    {"CA", "auth.canada", "America/Toronto", "ET", 45.4, -75.7},
    {"MX", "auth.mexico", "America/Mexico_City", "CT", 19.4, -99.1},
    {"BR", "auth.brazil", "America/Sao_Paulo", "BRT", -15.8, -47.9},
    {"AR", "auth.argentina", "America/Argentina/Buenos_Aires", "ART", -34.6, -58.4},
    {"CL", "auth.chile", "America/Santiago", "CLT", -33.4, -70.6},
    {"GB-ENG", "auth.england", "Europe/London", "GMT", 51.5, -0.1},
    {"GB-SCT", "auth.scotland", "Europe/London", "GMT", 55.9, -3.2},
    {"GB-WLS", "auth.wales", "Europe/London", "GMT", 51.5, -3.2},
    {"IE", "auth.ireland", "Europe/Dublin", "GMT", 53.3, -6.3},
    {"FR", "auth.france", "Europe/Paris", "CET", 48.9, 2.3},
    {"ES", "auth.spain", "Europe/Madrid", "CET", 40.4, -3.7},
    {"PT", "auth.portugal", "Europe/Lisbon", "WET", 38.7, -9.1},
    {"IT", "auth.italy", "Europe/Rome", "CET", 41.9, 12.5},
    {"DE", "auth.germany", "Europe/Berlin", "CET", 52.5, 13.4},
    {"NL", "auth.netherlands", "Europe/Amsterdam", "CET", 52.4, 4.9},
    {"BE", "auth.belgium", "Europe/Brussels", "CET", 50.8, 4.4},
    {"CH", "auth.switzerland", "Europe/Zurich", "CET", 46.9, 7.4},
    {"AT", "auth.austria", "Europe/Vienna", "CET", 48.2, 16.4},
    {"PL", "auth.poland", "Europe/Warsaw", "CET", 52.2, 21.0},
    {"CZ", "team.czechia", "Europe/Prague", "CET", 50.1, 14.4},
    {"HR", "auth.croatia", "Europe/Zagreb", "CET", 45.8, 16.0},
    {"RS", "auth.serbia", "Europe/Belgrade", "CET", 44.8, 20.5},
    {"SI", "auth.slovenia", "Europe/Ljubljana", "CET", 46.1, 14.5},
    {"GR", "auth.greece", "Europe/Athens", "EET", 38.0, 23.7},
    {"TR", "team.turkiye", "Europe/Istanbul", "TRT", 39.9, 32.9},
    {"RU", "auth.russia", "Europe/Moscow", "MSK", 55.8, 37.6},
    {"LT", "auth.lithuania", "Europe/Vilnius", "EET", 54.7, 25.3},
    {"LV", "auth.latvia", "Europe/Riga", "EET", 56.9, 24.1},
    {"EE", "auth.estonia", "Europe/Tallinn", "EET", 59.4, 24.8},
    {"FI", "auth.finland", "Europe/Helsinki", "EET", 60.2, 24.9},
    {"SE", "auth.sweden", "Europe/Stockholm", "CET", 59.3, 18.1},
    {"NO", "auth.norway", "Europe/Oslo", "CET", 59.9, 10.7},
    {"IL", "auth.israel", "Asia/Jerusalem", "IST", 31.8, 35.2},
    {"CN", "auth.china", "Asia/Shanghai", "CST", 39.9, 116.4},
    {"JP", "auth.japan", "Asia/Tokyo", "JST", 35.7, 139.7},
    {"KR", "team.southKorea", "Asia/Seoul", "KST", 37.6, 127.0},
    {"PH", "auth.philippines", "Asia/Manila", "PHT", 14.6, 121.0},
    {"IN", "auth.india", "Asia/Kolkata", "IST", 28.6, 77.2},
    {"AU", "auth.australia", "Australia/Sydney", "AEST", -35.3, 149.1},
    {"NZ", "auth.newZealand", "Pacific/Auckland", "NZST", -41.3, 174.8},
    {"NG", "auth.nigeria", "Africa/Lagos", "WAT", 9.1, 7.5},
    {"EG", "auth.egypt", "Africa/Cairo", "EET", 30.0, 31.2},
    {"ZA", "auth.southAfrica", "Africa/Johannesburg", "SAST", -25.7, 28.2},
    {"BS", "auth.bahamas", "America/Nassau", "ET", 25.0, -77.3},
    {"JM", "auth.jamaica", "America/Jamaica", "ET", 18.0, -76.8},
    {"PA", "auth.panama", "America/Panama", "ET", 9.0, -79.5},
    {"CR", "auth.costaRica", "America/Costa_Rica", "CT", 9.9, -84.1},
    {"GT", "auth.guatemala", "America/Guatemala", "CT", 14.6, -90.5},
    {"DO", "auth.dominicanRepublic", "America/Santo_Domingo", "AST", 18.5, -69.9},
    {"PR", "auth.puertoRico", "America/Puerto_Rico", "AST", 18.5, -66.1},
    {"BB", "auth.barbados", "America/Barbados", "AST", 13.1, -59.6},
    {"CO", "auth.colombia", "America/Bogota", "COT", 4.7, -74.1},
    {"VE", "auth.venezuela", "America/Caracas", "VET", 10.5, -66.9},
    {"EC", "auth.ecuador", "America/Guayaquil", "ECT", -0.2, -78.5},
    {"PE", "auth.peru", "America/Lima", "PET", -12.0, -77.0},
    {"BO", "auth.bolivia", "America/La_Paz", "BOT", -16.5, -68.1},
    {"PY", "auth.paraguay", "America/Asuncion", "PYT", -25.3, -57.6},
    {"UY", "auth.uruguay", "America/Montevideo", "UYT", -34.9, -56.2},
    {"IS", "auth.iceland", "Atlantic/Reykjavik", "GMT", 64.1, -21.9},
    {"DK", "auth.denmark", "Europe/Copenhagen", "CET", 55.7, 12.6},
    {"LU", "auth.luxembourg", "Europe/Luxembourg", "CET", 49.6, 6.1},
    {"AD", "auth.andorra", "Europe/Andorra", "CET", 42.5, 1.5},
    {"MT", "auth.malta", "Europe/Malta", "CET", 35.9, 14.5},
    {"HU", "auth.hungary", "Europe/Budapest", "CET", 47.5, 19.0},
    {"SK", "auth.slovakia", "Europe/Bratislava", "CET", 48.1, 17.1},
    {"BA", "auth.bosniaAndHerzegovina", "Europe/Sarajevo", "CET", 43.9, 18.4},
    {"ME", "auth.montenegro", "Europe/Podgorica", "CET", 42.4, 19.3},
    {"MK", "auth.northMacedonia", "Europe/Skopje", "CET", 42.0, 21.4},
    {"AL", "auth.albania", "Europe/Tirane", "CET", 41.3, 19.8},
    {"RO", "auth.romania", "Europe/Bucharest", "EET", 44.4, 26.1},
    {"BG", "auth.bulgaria", "Europe/Sofia", "EET", 42.7, 23.3},
    {"MD", "auth.moldova", "Europe/Chisinau", "EET", 47.0, 28.9},
    {"UA", "auth.ukraine", "Europe/Kiev", "EET", 50.5, 30.5},
    {"BY", "auth.belarus", "Europe/Minsk", "MSK", 53.9, 27.6},
    {"CY", "auth.cyprus", "Asia/Nicosia", "EET", 35.2, 33.4},
    {"GE", "auth.georgia", "Asia/Tbilisi", "GET", 41.7, 44.8},
    {"AM", "auth.armenia", "Asia/Yerevan", "AMT", 40.2, 44.5},
    {"AZ", "auth.azerbaijan", "Asia/Baku", "AZT", 40.4, 49.9},
    {"LB", "auth.lebanon", "Asia/Beirut", "EET", 33.9, 35.5},
    {"SA", "auth.saudiArabia", "Asia/Riyadh", "AST", 24.7, 46.7},
    {"AE", "auth.unitedArabEmirates", "Asia/Dubai", "GST", 24.5, 54.4},
    {"IR", "auth.iran", "Asia/Tehran", "IRST", 35.7, 51.4},
    {"KZ", "auth.kazakhstan", "Asia/Almaty", "KZT", 51.2, 71.4},
    {"PK", "auth.pakistan", "Asia/Karachi", "PKT", 33.7, 73.1},
    {"TH", "auth.thailand", "Asia/Bangkok", "ICT", 13.8, 100.5},
    {"VN", "auth.vietnam", "Asia/Ho_Chi_Minh", "ICT", 21.0, 105.8},
    {"MY", "auth.malaysia", "Asia/Kuala_Lumpur", "MYT", 3.1, 101.7},
    {"SG", "auth.singapore", "Asia/Singapore", "SGT", 1.4, 103.8},
    {"ID", "auth.indonesia", "Asia/Jakarta", "WIB", -6.2, 106.8},
    {"HK", "auth.hongKong", "Asia/Hong_Kong", "HKT", 22.3, 114.2},
    {"MO", "auth.macau", "Asia/Macau", "CST", 22.2, 113.5},
    {"TW", "auth.taiwan", "Asia/Taipei", "CST", 25.0, 121.5},
    {"MA", "auth.morocco", "Africa/Casablanca", "WET", 34.0, -6.8},
    {"DZ", "auth.algeria", "Africa/Algiers", "CET", 36.8, 3.1},
    {"TN", "auth.tunisia", "Africa/Tunis", "CET", 36.8, 10.2},
    {"SN", "auth.senegal", "Africa/Dakar", "GMT", 14.7, -17.5},
    {"GH", "auth.ghana", "Africa/Accra", "GMT", 5.6, -0.2},
};

const CountryRow* countryRow(std::string_view upper) {
  static const std::unordered_map<std::string, const CountryRow*> index = [] {
    std::unordered_map<std::string, const CountryRow*> map;
    for (const CountryRow& row : kCountries) map.emplace(row.code, &row);
    return map;
  }();
  auto it = index.find(std::string(upper));
  return it == index.end() ? nullptr : it->second;
}

const char* regionKey(std::string_view upper) {
  if (upper == "N1") return "other.nationsOfEurope";
  if (upper == "N2") return "other.nationsOfAfrica";
  if (upper == "N3") return "other.nationsOfAmerica";
  if (upper == "N4") return "other.nationsOfAsia";
  if (upper == "X1") return "other.utopia";
  return nullptr;
}

bool isIso2(std::string_view code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

AppLanguage effectiveLanguage() {
  const I18n& store = I18n::instance();
  return store.overrideLanguage().value_or(store.currentLanguage());
}

// The locale's own name of a two-letter code, if the tables hold one that is not the code.
std::optional<std::string> localizedName(std::string_view code) {
  static const auto tables = [] {
    std::unordered_map<std::string, int> map;
    for (const auto& row : detail::kLocalizedNameTables) map.emplace(row.localeTag, row.table);
    return map;
  }();
  static const auto codes = [] {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < detail::kCountryNameCodeCount; ++i) map.emplace(detail::kCountryNameCodes[i], i);
    return map;
  }();
  auto table = tables.find(I18n::instance().localeTag());
  auto index = codes.find(std::string(code));
  if (table == tables.end() || index == codes.end()) return std::nullopt;
  const char* name = detail::kLocalizedNames[table->second][index->second];
  if (!name || code == name) return std::nullopt;
  return std::string(name);
}

}  // namespace

std::string localizedCountryName(std::string_view code, std::string_view fallback) {
  if (tagOf(effectiveLanguage()) == "en") return std::string(fallback);
  if (code == "GB-ENG") return translate("auth.england");
  if (code == "GB-SCT") return translate("auth.scotland");
  if (code == "GB-WLS") return translate("auth.wales");
  if (!isIso2(code)) return std::string(fallback);
  return localizedName(code).value_or(std::string(fallback));
}

std::optional<std::string> countryNameFromKeys(std::string_view code) {
  static const auto keys = [] {
    std::unordered_map<std::string, std::string> map;
    for (const auto& row : detail::kCountryNameKeys) map.emplace(row.code, row.key);
    return map;
  }();
  auto key = keys.find(std::string(code));
  if (tagOf(effectiveLanguage()) != "en" && isIso2(code)) {
    if (auto name = localizedName(code)) return name;
  }
  if (key == keys.end()) return std::nullopt;
  return translate(key->second);
}

std::optional<CountryMeta> countryMeta(std::string_view code) {
  const std::string upper = ui::toUpperCase(code);
  const CountryRow* row = countryRow(upper);
  if (!row) return std::nullopt;
  return CountryMeta{localizedCountryName(upper, translate(row->nameKey)), row->timeZone,
                     row->latitude, row->longitude};
}

std::optional<std::string> countryName(std::string_view code) {
  const std::string upper = ui::toUpperCase(code);
  if (const char* key = regionKey(upper)) return translate(key);
  if (auto meta = countryMeta(upper)) return meta->name;
  return std::nullopt;
}

std::string countryDisplayName(std::string_view code) {
  const std::string upper = ui::toUpperCase(code);
  if (auto name = countryName(upper)) return *name;
  if (auto name = countryNameFromKeys(upper)) return *name;
  return upper;
}

std::string countryFlagEmoji(std::string_view code) {
  const std::string upper = ui::toUpperCase(code);
  if (!isIso2(upper)) return upper;
  std::string flag;
  for (char c : upper) ui::appendUtf8(flag, static_cast<char32_t>(c) + 127397);
  return flag;
}

char32_t tagCharacter(char16_t codeUnit) { return static_cast<char32_t>(codeUnit) + 0xE0000; }

}  // namespace hf
