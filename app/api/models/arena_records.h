// The arena screens' records: ticket price history ("/sportcity/GetArenaPriceHistory"), the
// sponsored design catalogue ("/sportcity/GetArenaDesigns") and the attendance of past home
// games by seating section ("/sportcity/GetArenaAttendance"). Lenient readers that never
// throw; writers write their keys in wire order, nulls as null. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ArenaPriceChange {
  std::string changedAt;
  double luxuryBoxPrice = 0;
  double courtsidePrice = 0;
  double lowerTierPrice = 0;
  double bleachersPrice = 0;
  static ArenaPriceChange fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ArenaPriceHistory {
  std::vector<ArenaPriceChange> changes;
  static ArenaPriceHistory fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The id is the number that CityAppearance::withArena turns into the scene's arena design.
struct ArenaDesignOffer {
  std::int64_t id = 0;
  double price = 0;
  double weeklySponsorship = 0;
  static ArenaDesignOffer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ArenaDesignCatalog {
  std::optional<std::int64_t> owned;
  double weeklySponsorship = 0;
  std::vector<ArenaDesignOffer> designs;
  static ArenaDesignCatalog fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Figures per seating section (prices or seats).
struct ArenaSectionFigures {
  double bleachers = 0;
  double lowerTier = 0;
  double courtside = 0;
  double luxuryBox = 0;
  static ArenaSectionFigures fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ArenaAttendanceRecord {
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  static ArenaAttendanceRecord fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// `won` is as sent, never derived from the scores.
struct ArenaAttendanceResult {
  std::int64_t score = 0;
  std::int64_t opponentScore = 0;
  bool won = false;
  static ArenaAttendanceResult fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ArenaAttendanceGameOpponent {
  std::optional<std::string> id;
  std::string name;
  std::optional<ArenaAttendanceRecord> record;
  static ArenaAttendanceGameOpponent fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The optional nested records are null only when absent or null: any other value reads as
// a record of zeros.
struct ArenaAttendanceGame {
  std::string matchId;
  std::string scheduledAt;
  std::optional<std::int64_t> seasonNumber;
  std::optional<std::string> type;
  std::optional<std::string> phase;
  ArenaAttendanceGameOpponent opponent;
  double total = 0;
  double bleachers = 0;
  double lowerTier = 0;
  double courtside = 0;
  double luxuryBox = 0;
  std::optional<ArenaSectionFigures> prices;
  std::optional<ArenaSectionFigures> capacity;
  std::optional<double> revenue;
  std::optional<ArenaAttendanceRecord> record;
  std::optional<ArenaAttendanceResult> result;
  static ArenaAttendanceGame fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One page of home games; totalGames falls back to the games on this page.
struct ArenaAttendance {
  std::vector<ArenaAttendanceGame> games;
  std::int64_t totalGames = 0;
  static ArenaAttendance fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
