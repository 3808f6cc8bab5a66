// Country codes (ISO 3166-1 alpha-2, the home nations "GB-ENG", "GB-SCT", "GB-WLS", and the
// region codes "N1".."N4", "X1") to names in the current language, time zones, capital
// positions and flag emoji. Names follow I18n::instance() (its override language first).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hf {

struct CountryMeta {
  std::string name;      // display name in the current language
  std::string timeZone;  // IANA name
  double latitude = 0;
  double longitude = 0;
};

// The name to show for any code; the upper-cased code itself when nothing knows it.
std::string countryDisplayName(std::string_view code);
// Region codes and the countries the game plays in; nullopt otherwise.
std::optional<std::string> countryName(std::string_view code);
std::optional<CountryMeta> countryMeta(std::string_view code);
// The current locale's own name for `code`, else `fallback`.
std::string localizedCountryName(std::string_view code, std::string_view fallback);
std::optional<std::string> countryNameFromKeys(std::string_view code);
// Two regional indicator symbols for a two-letter code; other codes come back upper-cased.
std::string countryFlagEmoji(std::string_view code);
// The Unicode tag character of an ASCII code unit (code unit + 0xE0000).
char32_t tagCharacter(char16_t codeUnit);

}  // namespace hf
