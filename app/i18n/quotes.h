// The built-in basketball quotes: a quote table and a person table (both ours, invented),
// the ids that may be shown, the tone of each quote, the candidate ids for a set of tones and
// the quote of the day. Quote texts live in the catalogs under "quotes.<id>"; names of
// catalogued persons under "quotePeople.<key>"; invented persons carry their name in the
// table. The tables are constants; the derived lists and caches are built on first use and
// kept for the process. Loop thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

enum class QuoteRole { player, coach, commentator, executive, other };
enum class QuoteRegion { nba, wnba, ncaa, europe, world };
enum class QuoteTone { funny, wisdom, fire, call };

const char* quoteToneName(QuoteTone tone);

using QuoteFace = std::array<int, 6>;  // skin, face, eyebrow, nose, hair colour, hair type
inline constexpr QuoteFace kDefaultQuoteFace = {3, 5, 6, 12, 1, 2};

struct QuotePerson {
  std::optional<std::string> name;  // invented persons only; others: "quotePeople.<key>"
  bool fictional = false;
  QuoteRole role = QuoteRole::other;
  QuoteFace face{};
  std::shared_ptr<const ui::Json> look;  // look variant -> face part -> asset name; null: none
};

// The table entry of `id`, null when there is none.
const ui::Json* quoteEntry(std::string_view id);
std::optional<QuotePerson> quotePersonOf(std::string_view id);
std::optional<QuotePerson> quotePersonByKey(std::string_view key);
bool isFictionalQuote(std::string_view id);
// The entry's own tone; else funny for an invented person's quote; else none.
std::optional<QuoteTone> quoteTone(std::string_view id);
// The quote face numbers: the quote's, else its person's, else kDefaultQuoteFace.
QuoteFace quoteFace(std::string_view id);

// Every quote id in table order, less the one never offered.
const std::vector<std::string>& quoteIds();
// The ids whose tone is one of `tones` (any order; cached per combination); all ids for an
// empty list or when none qualifies.
const std::vector<std::string>& quoteIdsForTones(const std::vector<QuoteTone>& tones);

// The day number since the epoch of `epochMillis` (rounded down).
std::int64_t quoteDayNumber(std::int64_t epochMillis);
// The candidate at (day modulo the count, taken non-negative); `day` defaults to today's day
// number on the event loop's wall clock. Empty when there is no candidate.
std::optional<std::string> pickQuoteOfTheDay(const std::vector<std::string>& candidates,
                                             std::optional<std::int64_t> day = std::nullopt);

}  // namespace hf
