// The generated number and date tables (generated/format_tables.cc, written by
// tools/i18n/gen_i18n.mjs). Rows follow the formatting locales of the language table.
#pragma once

#include <cstdint>

namespace hf::detail {

inline constexpr int kFormatLocaleCount = 60;
inline constexpr int kNumberStyleCount = 6;  // decimal, percent, $ symbol, $ code, € symbol, € code
inline constexpr int kDatePresetCount = 31;

struct NumberStyleData {
  const char* groupSeparator;
  const char* decimalSeparator;
  int primaryGroupSize;
  int secondaryGroupSize;
  int minimumGroupingDigits;
  const char* positivePrefix;
  const char* positiveSuffix;
  const char* negativePrefix;
  const char* negativeSuffix;
  const char* notANumber;
  const char* infinity;
  const char* negativeInfinity;
};

extern const NumberStyleData kNumberStyles[kFormatLocaleCount][kNumberStyleCount];

// Date programs: each operation is the low 4 bits, its argument the bits above.
extern const char* const kDatePool[];
extern const int kDatePoolSize;
extern const std::uint16_t kDateLookupData[];
extern const std::uint32_t kDateLookupOffsets[];
extern const int kDateLookupCount;
extern const std::uint32_t kDateProgramData[];
// Program of (row, preset) = data[offsets[row * kDatePresetCount + preset] ..
// offsets[row * kDatePresetCount + preset + 1]).
extern const std::uint32_t kDateProgramOffsets[kFormatLocaleCount * kDatePresetCount + 1];

}  // namespace hf::detail
