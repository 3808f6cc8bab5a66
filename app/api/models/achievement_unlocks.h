// A user's achievements: every achievement reached with its levels so far and the next one
// ("/achievement/GetUnlocked"), and the signed-in user's unlocks not yet seen
// ("/achievement/GetUnseen"; each unlock's id is what marking it seen sends back). Lenient
// readers that never fail (a value that is not an object reads as an empty one; a next level
// that is not an object is none); writers write every key, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct AchievementLevel {
  double level = 0;
  double points = 0;
  double achieversCount = 0;  // users who reached it
  std::optional<std::string> achievedAt;  // date-time text
  std::optional<std::string> playerId;
  std::optional<std::string> teamId;
  static AchievementLevel fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct UnlockedAchievement {
  std::string code;
  std::vector<AchievementLevel> levels;  // the levels reached
  std::optional<AchievementLevel> nextLevel;  // none at the last level
  double levelCount = 0;
  static UnlockedAchievement fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct UnlockedAchievements {
  std::vector<UnlockedAchievement> achievements;
  static UnlockedAchievements fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct UnseenUnlock {
  std::string id;  // the user-achievement id
  std::string code;
  double level = 0;
  double points = 0;
  double levelCount = 0;
  std::string achievedAt;  // date-time text
  std::optional<std::string> playerId;
  std::optional<std::string> teamId;
  static UnseenUnlock fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct UnseenUnlocks {
  std::vector<UnseenUnlock> unlocks;
  static UnseenUnlocks fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
