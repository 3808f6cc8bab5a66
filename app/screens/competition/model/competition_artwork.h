// Default artwork of competitions and the normalisation every competition JSON object passes
// before it is read: the "appearance" object is merged in and missing logos and banners are
// filled from the artwork tables. League logos are the app's division assets; the other
// artwork lives on the game's asset bucket (build setting HF_ASSET_HOST_URL). Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

struct CompetitionArtwork {
  std::optional<std::string> banner;
  std::optional<std::string> logo;
  bool operator==(const CompetitionArtwork&) const = default;
};

// The 0-based position of the first league of a 1-based pyramid level (1 -> 0, 2 -> 1,
// 3 -> 5, 4 -> 21, 5 -> 85, 6 -> 149): levels hold 1, 4, 16, then 64 leagues each.
std::int64_t leagueLevelStart(std::int64_t level);

// The 1-based pyramid level of a league: from its 0-based position when that is a whole
// number in 0..2^53-1, else from a roman numeral I..XII followed by ".n" as a word of the
// name ("Serie III.2"); else none.
std::optional<int> leagueDivisionNumber(std::optional<double> level,
                                        const std::optional<std::string>& name);

// "Championship-Junior", "Consolation-Junior", "Championship-Europe" ..., else the type.
std::optional<std::string> competitionArtworkKey(const std::optional<std::string>& type,
                                                 const std::optional<std::string>& confederation,
                                                 const std::optional<std::string>& ageCategory);

struct CompetitionArtworkQuery {
  std::optional<std::string> type;
  std::optional<double> level;
  std::optional<std::string> name;
  std::optional<std::string> confederation;
  std::optional<std::string> ageCategory;
};
// Leagues always get the league banner and their division's logo (none below XII); other
// types get their table entry, or none when the logo table has no entry for their key.
std::optional<CompetitionArtwork> competitionArtwork(const CompetitionArtworkQuery& query);

// A new object: `value` with its "appearance" merged over it, and "logo" and "banner"
// (always written) and "background" (when known) cleaned and defaulted.
ui::Json competitionBrandFromJson(const ui::Json& value);

}  // namespace hf
