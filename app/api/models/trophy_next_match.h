// A trophy of a team's cabinet and the next match of a team ("/team/GetNextMatch"), with the
// competition brand that match displays carry. Lenient readers; writers write every key,
// nulls as null. Immutable values.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

// A competition's name, colours and artwork as match displays show them. Kept as the
// normalised object it was read from and written back unchanged.
class CompetitionBranding {
 public:
  // Precondition: `value` is a JSON object (callers read it with jsonObjectOrNull).
  static CompetitionBranding fromJson(const ui::Json& value);
  ui::Json toJson() const;
  const ui::Json& json() const { return *json_; }

 private:
  std::shared_ptr<const ui::Json> json_;
};

struct TrophyLeague {
  std::string id;
  std::optional<double> level;
  std::optional<double> division;
  std::optional<double> number;
  static TrophyLeague fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrophyWinner {
  std::string id;
  std::string firstName;
  std::string lastName;
  static TrophyWinner fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct Trophy {
  // Normalised: "BestTrophy" becomes "Hk3Trophy", "MadnessTrophy" and "MadnessRunnerUp"
  // become "HfmTrophy" (exact comparison); other kinds stay.
  std::string trophyType;
  std::string assignedAt;
  std::optional<std::string> seasonId;
  std::optional<double> season;  // season number
  std::optional<TrophyLeague> league;
  std::optional<std::string> countryId;
  // Final place; 2 for a "MadnessRunnerUp" trophy that names none.
  std::optional<double> place;
  std::optional<double> tier;
  std::optional<std::string> competitionId;
  std::optional<std::string> championshipId;
  std::optional<std::string> editionId;
  // Null when the key is absent or null; any other non-object gives a winner of empty texts.
  std::optional<TrophyWinner> player;
  static Trophy fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NextMatchTeam {
  std::optional<std::string> id;
  std::string name;
  std::string initials;
  std::optional<std::string> country;
  std::optional<std::string> teamType;
  std::optional<std::string> logo;
  std::optional<std::string> managerId;
  std::optional<std::string> managerUsername;
  static NextMatchTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NextMatch {
  std::string id;
  std::string type;
  bool hasTactic = false;
  std::optional<bool> isHome;  // only a real boolean counts
  std::string scheduledAt;
  std::string tacticLocksAt;
  std::optional<CompetitionBranding> competition;
  NextMatchTeam opponentTeam;
  static NextMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
