// The row of the hall-of-fame season statistics table for one national-team match of a
// member: the match, its date, the opponent and the member's line with its star-rating text
// and efficiency. Pure; loop thread (the date is written in the current language).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/api/models/hall_of_fame.h"

namespace hf {

// A shooting cell of a statistics table: made, attempted and a third slot.
struct TableShootingValue {
  double made = 0;
  double attempted = 0;
  std::int64_t extra = 0;
  bool operator==(const TableShootingValue&) const = default;
};

// What a crest of the opponent needs, carried as one cell value.
struct HofMatchOpponentCrest {
  std::optional<std::string> countryId;
  std::optional<std::string> logo;
  std::optional<std::string> teamType;
  bool operator==(const HofMatchOpponentCrest&) const = default;
};

struct HofMatchRow {
  std::string matchId;
  std::string date;  // "" when "scheduledAt" does not parse
  std::optional<std::string> opponentId;
  std::string opponentName;
  HofMatchOpponentCrest opponentCrest;
  double minutes = 0;
  TableShootingValue fieldGoals;
  TableShootingValue threePointers;
  TableShootingValue freeThrows;
  double offensiveRebounds = 0;
  double totalRebounds = 0;
  double assists = 0;
  double turnovers = 0;
  double steals = 0;
  double blocks = 0;
  double fouls = 0;
  double points = 0;
  std::string starRating;  // formatOneDecimal of the rating, "—" without one
  double efficiency = 0;
  bool operator==(const HofMatchRow&) const = default;
};

// The rating rounded to the nearest half (a tie goes to the even number of halves) and written
// with one decimal ("3.5"); an em dash for none or a value that is not finite.
std::string formatOneDecimal(std::optional<double> value);

// The date is "scheduledAt" written with the two-digit date preset in UTC.
HofMatchRow hofMatchRow(const HofNationalMatch& match);

}  // namespace hf
