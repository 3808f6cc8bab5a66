// Match checks of the home screen: whether a reloaded match detail differs from the one shown
// (so an unchanged reload rebuilds nothing) and whether a calendar match of the team is live
// now (the home screen picks the team's current live match with it). Pure functions.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "toolkit/foundation/json.h"

namespace hf {

struct TeamCalendarMatch;

// Deep equality of two JSON values: objects key by key whatever their member order, lists
// element by element in order, numbers by value (1 equals 1.0).
bool jsonDeepEqual(const ui::Json& a, const ui::Json& b);

// True when both are the same object (both none included), or when both are present and
// their JSON maps (Detail::toJson) are deeply equal.
template <class Detail>
bool matchDetailUnchanged(const std::shared_ptr<const Detail>& shown,
                          const std::shared_ptr<const Detail>& next) {
  if (shown == next) return true;
  if (!shown || !next) return false;
  return jsonDeepEqual(shown->toJson(), next->toJson());
}

// True when the match's display status at `nowMs` (scheduled time, finish time, live flag) is
// live or pending and one of its sides has `teamId`.
bool isLiveMatchOfTeam(const TeamCalendarMatch& match, std::string_view teamId,
                       std::int64_t nowMs);

}  // namespace hf
