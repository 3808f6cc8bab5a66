// One page of a match's whole play-by-play ("/matchviewer/GetEvents"), read leniently.
// Each event takes its time from the item's "realClock" (0 without one) and ignores any "t".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/match_chunk.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct MatchEventsPage {
  std::string matchId;
  std::int64_t totalEvents = 0;           // events of the whole match
  std::optional<std::int64_t> nextCursor;  // null on the last page
  std::vector<MatchChunkEvent> events;

  static MatchEventsPage fromJson(const ui::Json& value);
};

// The hold-until instant of chunk and event reads kept on a match's hold shelf: the largest
// date-time in epoch milliseconds, so a held answer leaves the shelf only with its lease.
inline constexpr std::int64_t kHoldOnShelfUntilMs = 8640000000000000;

}  // namespace hf
