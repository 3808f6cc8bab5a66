// The player record of the player endpoints ("/player/GetPlayer", the "players" of
// "/player/GetPlayers") with its skills, skill changes and owner, and the squad list query.
// Lenient readers that never throw; the writer writes every field under its wire key, nulls
// as null, so that fromJson(toJson()) gives the record back. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/api_player_parts.h"
#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The last change of each skill ("Improved", "Worsened", ...); null when not sent.
struct ApiPlayerSkillChanges {
  std::optional<std::string> driving;
  std::optional<std::string> experience;
  std::optional<std::string> freeThrow;
  std::optional<std::string> gameShape;
  std::optional<std::string> handling;
  std::optional<std::string> insideDefense;
  std::optional<std::string> insideShot;
  std::optional<std::string> jumpRange;
  std::optional<std::string> jumpShot;
  std::optional<std::string> outsideDefense;
  std::optional<std::string> passing;
  std::optional<std::string> potential;
  std::optional<std::string> rebound;
  std::optional<std::string> shotBlock;
  std::optional<std::string> stamina;
  static ApiPlayerSkillChanges fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ApiPlayerSkillChanges&) const = default;
};

// The club that holds the player's contract.
struct ApiPlayerOwner {
  std::string teamId;
  std::string teamName;
  std::optional<std::string> userId;
  static ApiPlayerOwner fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ApiPlayerOwner&) const = default;
};

struct ApiPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<std::string> nickname;
  std::optional<std::string> quote;
  // Shirt number 0..99, 100 for "00"; a fractional number is truncated, a numeric text read.
  std::optional<std::int64_t> number;
  std::string countryId;
  double age = 0;
  double height = 0;  // centimetres
  double dmi = 0;
  std::optional<double> potential;
  std::optional<double> gameShape;
  std::optional<double> chemistry;
  std::optional<double> chemistryDaysToFull;
  std::optional<double> overall;
  double salary = 0;
  std::string bestPosition;  // "PointGuard", "ShootingGuard", "SmallForward", ...
  std::optional<std::string> role;
  bool isForSale = false;
  bool isUtopian = false;
  bool isRookie = false;
  std::optional<double> totalTimePlayed;  // weekly minutes
  PlayerFaceParts face;                   // the eight flat face keys
  std::vector<std::string> ineligibilities;
  std::optional<ApiPlayerInjury> injury;
  std::optional<ApiPlayerNationalTeam> nationalTeam;
  std::optional<std::string> nationalTeamName;
  std::optional<ApiPlayerSkills> skills;
  std::optional<ApiPlayerSkillChanges> skillChanges;
  std::optional<double> totalSkillPoints;
  // Null when absent or null; any other non-list value gives an empty list.
  std::optional<std::vector<double>> positionRatings;
  std::optional<std::vector<ApiPlayerStyle>> styles;
  std::optional<ApiPlayerOwner> owner;

  // Nested records are read only from objects; a non-object value reads as an empty player.
  static ApiPlayer fromJson(const ui::Json& value);
  // Every field in declaration order, the face keys flat after "totalTimePlayed".
  ui::Json toJson() const;
  // A copy with another shirt number (null clears it).
  ApiPlayer copyWithNumber(std::optional<std::int64_t> newNumber) const;
};

// The ApiPlayer of one wire player of "/player/GetPlayers".
ApiPlayer mapPlayerJson(const ui::Json& value);

// The squad list query of "/player/GetPlayers".
struct PlayerFilter {
  std::optional<std::string> teamId;  // always sent, null included
  std::optional<std::string> sort;    // "Default", ...; left out when unset
  std::optional<std::int64_t> offset; // left out when unset
};

}  // namespace hf
