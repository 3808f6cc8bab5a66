// The generated country-name tables (generated/country_names.cc, written by
// tools/i18n/gen_i18n.mjs).
#pragma once

namespace hf::detail {

inline constexpr int kCountryNameCodeCount = 248;    // two-letter codes of the key table
inline constexpr int kCountryNameKeyCount = 251;     // with the three home nations
inline constexpr int kLocalizedNameTagCount = 58;
inline constexpr int kLocalizedNameTableCount = 56;  // nl-BE and ar-MA share tables

struct CountryKeyRow {
  const char* code;
  const char* key;
};

struct LocaleNameTableRow {
  const char* localeTag;
  int table;
};

extern const char* const kCountryNameCodes[kCountryNameCodeCount];
extern const CountryKeyRow kCountryNameKeys[kCountryNameKeyCount];
extern const LocaleNameTableRow kLocalizedNameTables[kLocalizedNameTagCount];
// Null where the locale has no name of its own for the code.
extern const char* const kLocalizedNames[kLocalizedNameTableCount][kCountryNameCodeCount];

}  // namespace hf::detail
