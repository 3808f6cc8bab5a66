// What a team card draws ("/team/GetTeamCard") and the partial record with which a caller
// describes a team it has not loaded, with the rule that completes loaded data from that
// fallback. Numbers are kept as the API sends them. Immutable values; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/player_face_parts.h"

namespace hf {

struct TeamCardDataLeague {
  std::string id;
  std::optional<std::string> name;
  std::optional<double> level;
};

struct TeamCardDataArena {
  std::string name;
  double capacity = 0;
};

// A featured player: the face numbers (flat keys on the wire), then who the player is.
struct TeamCardPlayer {
  PlayerFaceParts face;
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<std::string> countryId;
  std::optional<double> number;  // jersey number
  std::optional<double> age;
  std::optional<double> height;  // centimetres
  std::optional<double> dmi;
  std::string bestPosition;
  double overall = 0;
};

// What a caller already knows of a team; every field unknown (none) unless given.
struct TeamCardFallback {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> initials;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> managerId;
  std::optional<std::string> managerName;
  std::optional<std::string> accentColor;
  std::optional<TeamCardDataLeague> league;
  std::optional<TeamCardDataArena> arena;
  std::optional<double> worldRank;
  std::optional<double> previousWorldRank;
  std::optional<double> rankPoints;
  std::optional<double> countryRank;
  std::optional<double> wins;
  std::optional<double> losses;
  std::optional<double> forfeits;
  std::optional<double> pointsScored;
  std::optional<double> pointsAllowed;
  std::optional<double> rosterSize;
  std::optional<double> overall;
  std::optional<double> offense;
  std::optional<double> defense;
  std::optional<std::vector<TeamCardPlayer>> topPlayers;
};

struct TeamCardData {
  std::string id;
  std::string name;
  std::string initials;
  std::string countryId;
  std::optional<std::string> nationId;
  std::string teamType;  // "ManagedTeam", "PickupTeam", "WelcomeTeam", "SeniorNationalTeam" ...
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> managerId;
  std::optional<std::string> managerName;
  std::optional<std::string> managerProfilePicture;
  std::optional<std::string> accentColor;  // colour text
  std::optional<TeamCardDataLeague> league;
  std::optional<TeamCardDataArena> arena;
  std::optional<double> worldRank;
  std::optional<double> previousWorldRank;
  std::optional<double> rankPoints;
  std::optional<double> countryRank;
  double wins = 0;
  double losses = 0;
  double forfeits = 0;
  double pointsScored = 0;
  double pointsAllowed = 0;
  double rosterSize = 0;
  std::optional<double> overall;  // 0 to 100
  std::optional<double> offense;
  std::optional<double> defense;
  std::vector<TeamCardPlayer> topPlayers;

  // A copy completed from the fallback (none counts as a fallback that knows nothing): logo,
  // banner, managerName and accentColor are the first of (own, fallback) that is not blank
  // after trimming, kept untrimmed (none when both are blank); league and arena are the own
  // value, else the fallback's. Every other field stays the loaded one.
  TeamCardData withFallback(const TeamCardFallback* fallback) const;
};

}  // namespace hf
