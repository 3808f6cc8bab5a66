// One page of a match's whole play-by-play ("/matchviewer/GetEvents"), read leniently.
// Each event takes its time from the item's "realClock" (0 without one) and ignores any "t".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/match_chunk.h"
#include "app/api/models/match_viewer_records.h"
#include "app/api/read_failures.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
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

// The reads the match text log loads from. Unset members use the shared cached reads: the
// setup of "/matchviewer/GetSetup" ({"matchId", "mode": "TwoDimensional"}) and the events
// pages of "/matchviewer/GetEvents" ({"matchId", "cursor"}) on the match's events shelf.
struct MatchTextLogReads {
  std::function<ui::Future<MatchViewerSetup>(const std::string& matchId)> setup;
  std::function<ui::Future<MatchEventsPage>(const std::string& matchId, std::int64_t cursor)>
      events;
};

// The whole play-by-play of one match for the text log: the setup, every event sorted by
// sequence index, and the read state. load() reads the setup and the first events page at
// once, then follows "nextCursor" page by page; every page must name the match and the first
// page's total, every cursor must be at least 1 and new, and the distinct sequence indices
// must add up to the total ("Inconsistent match events page", "Invalid match events cursor",
// "Incomplete match events"). A failure sets the failed state with its one-line description
// and keeps the events of an earlier load. A newer load, dispose() or destruction stops a
// running load silently at its next step. Loop thread only.
class MatchTextLogController : public ui::ChangeNotifier {
 public:
  explicit MatchTextLogController(std::string matchId, MatchTextLogReads reads = {});
  ~MatchTextLogController() override;

  const std::string& matchId() const { return matchId_; }
  const std::optional<MatchViewerSetup>& setup() const { return setup_; }
  const std::vector<MatchChunkEvent>& events() const { return events_; }
  const PanelRead& read() const { return read_; }

  // Completes when this load has ended (ready, failed or stopped); never fails.
  ui::Future<void> load();

 private:
  // Whether `self` still lives, is not disposed and has not started a newer load.
  static bool current(const MatchTextLogController* self, const std::weak_ptr<bool>& alive,
                      std::uint64_t generation);

  std::string matchId_;
  MatchTextLogReads reads_;
  std::optional<MatchViewerSetup> setup_;
  std::vector<MatchChunkEvent> events_;
  PanelRead read_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
