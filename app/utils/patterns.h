// The shared patterns for API date texts, calendar dates, display names, team initials,
// roman league divisions and trailing slashes of the site address. Built once on first use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {
class RegExp;
}  // namespace ui

namespace hf {

const ui::RegExp& jsDateTimePattern();
const ui::RegExp& civilDatePattern();
const ui::RegExp& dateOnlyPattern();
const ui::RegExp& displayNamePattern();
const ui::RegExp& teamInitialsPattern();
const ui::RegExp& romanGironePattern();
const ui::RegExp& trailingSlashesPattern();

// Letters or digits first, then only letters, digits and combining marks.
bool isValidTeamInitials(std::string_view text);
bool isValidDisplayName(std::string_view text);
// The division level of a league name holding "IV.12"-style numerals ("I" is 1 .. "XII" 12).
std::optional<int> leagueDivisionLevel(std::string_view leagueName);
// Epoch milliseconds of an API date text (ISO 8601 subset read like Date.parse): a time
// without a zone is local time, a date alone or any text with a zone is UTC.
std::optional<std::int64_t> parseJsDate(std::string_view text);

}  // namespace hf
