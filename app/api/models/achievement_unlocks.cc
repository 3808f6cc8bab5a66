#include "app/api/models/achievement_unlocks.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

AchievementLevel AchievementLevel::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.level = num(m, "level"),
          .points = num(m, "points"),
          .achieversCount = num(m, "achieversCount"),
          .achievedAt = strOrNull(m, "achievedAt"),
          .playerId = strOrNull(m, "playerId"),
          .teamId = strOrNull(m, "teamId")};
}
ui::Json AchievementLevel::toJson() const {
  return {{"level", level},
          {"points", points},
          {"achieversCount", achieversCount},
          {"achievedAt", orNull(achievedAt)},
          {"playerId", orNull(playerId)},
          {"teamId", orNull(teamId)}};
}

UnlockedAchievement UnlockedAchievement::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.code = str(m, "code"),
          .levels = jsonList(jsonField(m, "levels"), AchievementLevel::fromJson),
          .nextLevel = jsonObjectOrNull(jsonField(m, "nextLevel"), AchievementLevel::fromJson),
          .levelCount = num(m, "levelCount")};
}
ui::Json UnlockedAchievement::toJson() const {
  return {{"code", code},
          {"levels", listJson(levels)},
          {"nextLevel", recordOrNull(nextLevel)},
          {"levelCount", levelCount}};
}

UnlockedAchievements UnlockedAchievements::fromJson(const ui::Json& value) {
  return {.achievements =
              jsonList(jsonField(jsonMap(value), "achievements"), UnlockedAchievement::fromJson)};
}
ui::Json UnlockedAchievements::toJson() const {
  return {{"achievements", listJson(achievements)}};
}

UnseenUnlock UnseenUnlock::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .code = str(m, "code"),
          .level = num(m, "level"),
          .points = num(m, "points"),
          .levelCount = num(m, "levelCount"),
          .achievedAt = str(m, "achievedAt"),
          .playerId = strOrNull(m, "playerId"),
          .teamId = strOrNull(m, "teamId")};
}
ui::Json UnseenUnlock::toJson() const {
  return {{"id", id},
          {"code", code},
          {"level", level},
          {"points", points},
          {"levelCount", levelCount},
          {"achievedAt", achievedAt},
          {"playerId", orNull(playerId)},
          {"teamId", orNull(teamId)}};
}

UnseenUnlocks UnseenUnlocks::fromJson(const ui::Json& value) {
  return {.unlocks = jsonList(jsonField(jsonMap(value), "unlocks"), UnseenUnlock::fromJson)};
}
ui::Json UnseenUnlocks::toJson() const { return {{"unlocks", listJson(unlocks)}}; }

}  // namespace hf
