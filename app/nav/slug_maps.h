// Slug maps of route parameters: the economy category and the settings section. Pure; every
// unknown input falls back to a fixed value.
#pragma once

#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

// A slug ("interest-on-debt") to its economy filter ("Interest"); null or unknown gives
// "AllRecent".
std::string economySlugToFilter(const ui::Json& slug);
// An economy filter to its slug; a non-text or unknown filter gives "all-recent".
std::string economyFilterToSlug(const ui::Json& filter);

// Settings sections and their slugs are the same texts; anything else gives "preferences".
std::string settingsSlugToSection(const ui::Json& slug);
std::string settingsSectionToSlug(const ui::Json& section);

}  // namespace hf
