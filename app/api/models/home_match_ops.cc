#include "app/api/models/home_match_ops.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/components/calendar/calendar_records.h"
#include "app/components/match/match_display_facts.h"

namespace hf {

bool jsonDeepEqual(const ui::Json& a, const ui::Json& b) {
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const auto other = b.find(it.key());
      if (other == b.end() || !jsonDeepEqual(it.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ui::Json& x, const ui::Json& y) { return jsonDeepEqual(x, y); });
  }
  // Scalars: the library compares mixed integer and floating numbers by value.
  return a == b;
}

bool isLiveMatchOfTeam(const TeamCalendarMatch& match, std::string_view teamId,
                       std::int64_t nowMs) {
  const MatchDisplayFacts facts{.scheduledAt = match.scheduledAt,
                                .finishedAt = match.finishedAt,
                                .isLive = match.isLive};
  const MatchDisplayStatus status = facts.statusAt(nowMs);
  if (status != MatchDisplayStatus::live && status != MatchDisplayStatus::pending) return false;
  return std::any_of(match.matchTeams.begin(), match.matchTeams.end(),
                     [&](const ScheduleMatchTeam& side) { return side.teamId == teamId; });
}

}  // namespace hf
