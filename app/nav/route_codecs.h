// Codecs of the route parameters that are not plain texts: the season, the country id, the
// match flags and the market staff filter. Pure; they never throw.
#pragma once

#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

// parseInt of the text: an integer, a float when too long for 64 bits, or NaN.
ui::Json parseSeasonParam(const std::string& text);
std::string stringifySeasonParam(const ui::Json& value);

// Upper-cased trimmed id when it looks like a country id ("FR", "US-CA"), else the text.
ui::Json parseCountryIdParam(const std::string& text);
// True when `text` (already trimmed and upper-cased) is a valid country id.
bool isValidCountryId(const std::string& text);

// "true"/"1" -> true, else false; written "1" for truthy values, else "0".
ui::Json parseFlagParam(const std::string& text);
std::string stringifyFlagParam(const ui::Json& value);

// JSON object with a known "staffType", else null.
ui::Json parseMarketStaffFilter(const std::string& text);
// JSON text with integral floats written as integers.
std::string stringifyMarketStaffFilter(const ui::Json& value);

}  // namespace hf
