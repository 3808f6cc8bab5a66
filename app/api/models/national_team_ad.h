// A national team's scouting advertisement: the message and targeting rules its staff
// publish ("/team/GetNationalTeamAd", "/team/GetNationalTeamAdBySide", the player's adverts),
// the save request ("/team/UpdateNationalTeamAd") and the reach preview
// ("/team/PreviewNationalTeamAdReach"). Lenient readers; writers write their keys in wire
// order, nulls as null. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// Potential names offered by the rule editor, lowest first.
const std::vector<std::string>& nationalTeamAdPotentials();

// Sent to the server (save and reach preview) with exactly its six keys in this order.
struct NationalTeamAdRule {
  bool enabled = false;
  double minAge = 0;
  double maxAge = 0;
  std::string minPotential;
  double minSalary = 0;
  double maxSalary = 0;
  static NationalTeamAdRule fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamAdPostedBy {
  std::string userId;
  std::string username;
  std::optional<std::string> teamId;
  std::optional<std::string> teamName;
  static NationalTeamAdPostedBy fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamAd {
  std::string nationalTeamId;
  bool isJuniorSide = false;
  std::string message;
  std::vector<NationalTeamAdRule> rules;
  std::string updatedAt;
  std::vector<std::string> playerIds;
  std::optional<NationalTeamAdPostedBy> postedBy;
  static NationalTeamAd fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Read only: players reached per rule (in the order sent), in all, and the limit.
struct NationalTeamAdReach {
  std::vector<std::int64_t> perRule;
  std::int64_t total = 0;
  std::int64_t limit = 0;
  static NationalTeamAdReach fromJson(const ui::Json& value);
};

// Written only: {"message", "rules"}.
struct UpdateNationalTeamAdRequest {
  std::string message;
  std::vector<NationalTeamAdRule> rules;
  ui::Json toJson() const;
};

}  // namespace hf
