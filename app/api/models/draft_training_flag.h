// A team's draft scouting state, the training history filter switches and an earned flag.
// Immutable values.
#pragma once

#include <optional>
#include <string>

#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct DraftInfo {
  std::optional<ui::DateTime> rankingDeadline;  // null when absent or not a date
  double scoutingPoints = 0;
  double weeklyPoints = 0;
  bool combineUsed = false;
  bool groupDemonstrationUsed = false;
  bool gatherAndShootUsed = false;
  bool extraPassUsed = false;
  bool cutInsideUsed = false;
  bool postUpDribbleUsed = false;
  bool onBallDefenseUsed = false;

  // From the record keys.
  static DraftInfo fromJson(const ui::Json& value);
  // "rankingDeadline" in UTC ending in "Z" (or null), then the points and the seven flags.
  ui::Json toJson() const;
};

// The DraftInfo of the team draft object of "/draft/GetTeamDraft": "weeklyPoints" comes from
// "scoutingWeeklyPoints" ("None" 0, "Two" 2, "Three" 3, "Four" 4, "Six" 6, anything else 0).
DraftInfo mapDraft(const ui::Json& teamDraft);

// The switches of the training history screen; all on by default.
struct TrainingHistoryFilters {
  bool staminaDrops = true;
  bool freeThrowStaminaPops = true;
  bool skillDrops = true;

  // Each switch takes the given value, or keeps its own when none is given.
  TrainingHistoryFilters copyWith(std::optional<bool> staminaDrops,
                                  std::optional<bool> freeThrowStaminaPops,
                                  std::optional<bool> skillDrops) const;
  ui::Json toJson() const;
  bool operator==(const TrainingHistoryFilters&) const = default;
};

// A flag a team has earned ("/team/GetFlags").
struct Flag {
  std::string countryId;
  static Flag fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
