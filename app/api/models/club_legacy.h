// The club-legacy pages' records: the retired jersey numbers with the players who qualify
// for one ("/clublegacy/GetRetiredJerseys"), and the players the club drafted with where
// they are now ("/clublegacy/GetHomegrownPlayers"). Lenient readers that never fail (a
// value that is not an object reads as an empty one; a nested team is null unless it is an
// object; only a real boolean counts); writers write every key, nulls as null. Immutable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// A player's present team.
struct RetiredJerseyCandidateTeam {
  std::string id;
  std::string name;
  static RetiredJerseyCandidateTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HomegrownPlayerTeam {
  std::string id;
  std::string name;
  static HomegrownPlayerTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct RetiredJersey {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  double number = 0;
  double seasonsAtClub = 0;
  double seasonNumber = 0;  // season of the retirement
  std::string retiredAt;    // date-time text
  static RetiredJersey fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A player whose jersey may be retired.
struct RetiredJerseyCandidate {
  std::string id;
  std::string firstName;
  std::string lastName;
  double seasonsAtClub = 0;
  double titles = 0;
  std::optional<double> number;  // the number he wore
  std::optional<RetiredJerseyCandidateTeam> team;
  bool isRetired = false;
  static RetiredJerseyCandidate fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct RetiredJerseys {
  std::vector<RetiredJersey> jerseys;
  bool canRetire = false;
  std::vector<RetiredJerseyCandidate> candidates;
  double minimumSeasons = 0;  // seasons at the club a candidate needs
  static RetiredJerseys fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HomegrownPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  double age = 0;
  double draftSeasonNumber = 0;
  std::optional<HomegrownPlayerTeam> team;
  bool isAtClub = false;
  double oneClubSeasons = 0;
  bool isFranchisePlayer = false;
  bool isRetired = false;
  static HomegrownPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HomegrownPlayers {
  std::vector<HomegrownPlayer> players;
  double franchiseSeasons = 0;
  static HomegrownPlayers fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
