#include "app/api/models/match_events_page.h"

#include <map>
#include <set>

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "toolkit/foundation/errors.h"

namespace hf {

using namespace model_json;

namespace {

MatchChunkEvent readPageEvent(const ui::Json& item) {
  MatchChunkEvent event = MatchChunkEvent::fromJson(item);
  event.t = jsonNum(jsonField(item, "realClock"));
  return event;
}

}  // namespace

MatchEventsPage MatchEventsPage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchId = str(m, "matchId"),
      .totalEvents = jsonInt(jsonField(m, "totalEvents")),
      .nextCursor = tryJsonInt(jsonField(m, "nextCursor")),
      .events = jsonList(jsonField(m, "events"), readPageEvent),
  };
}

namespace {

ui::Future<MatchViewerSetup> readTextLogSetup(const std::string& matchId) {
  return readPost<MatchViewerSetup>("/matchviewer/GetSetup",
                                    ui::Json{{"matchId", matchId}, {"mode", "TwoDimensional"}},
                                    &MatchViewerSetup::fromJson);
}

ui::Future<MatchEventsPage> readTextLogEvents(const std::string& matchId, std::int64_t cursor) {
  ReadOptions<MatchEventsPage> options;
  options.holdUntil = [](const MatchEventsPage&) {
    return std::optional<std::int64_t>(kHoldOnShelfUntilMs);
  };
  options.shelf = HoldShelf{.name = "/matchviewer/GetEvents", .key = matchId};
  return readPost<MatchEventsPage>("/matchviewer/GetEvents",
                                   ui::Json{{"matchId", matchId}, {"cursor", cursor}},
                                   &MatchEventsPage::fromJson, std::move(options));
}

}  // namespace

MatchTextLogController::MatchTextLogController(std::string matchId, MatchTextLogReads reads)
    : matchId_(std::move(matchId)), reads_(std::move(reads)) {
  if (!reads_.setup) reads_.setup = &readTextLogSetup;
  if (!reads_.events) reads_.events = &readTextLogEvents;
}

MatchTextLogController::~MatchTextLogController() = default;

bool MatchTextLogController::current(const MatchTextLogController* self,
                                     const std::weak_ptr<bool>& alive, std::uint64_t generation) {
  return !alive.expired() && !self->disposed() && generation == self->generation_;
}

ui::Future<void> MatchTextLogController::load() {
  // Nothing of this object is touched after a suspension unless current() says it lives.
  const std::weak_ptr<bool> alive = alive_;
  const std::uint64_t generation = ++generation_;
  const std::string matchId = matchId_;
  const MatchTextLogReads reads = reads_;
  read_ = PanelRead{.status = PanelReadStatus::loading};
  notifyListeners();
  std::exception_ptr failure;
  try {
    ui::Future<MatchViewerSetup> setupRead = reads.setup(matchId);
    ui::Future<MatchEventsPage> firstRead = reads.events(matchId, 0);
    setupRead.ignore();
    firstRead.ignore();
    MatchViewerSetup setup = co_await setupRead;
    MatchEventsPage page = co_await firstRead;
    const std::int64_t total = page.totalEvents;
    std::vector<MatchChunkEvent> collected;
    std::set<std::int64_t> requested{0};
    for (;;) {
      if (!current(this, alive, generation)) co_return;
      if (page.matchId != matchId || page.totalEvents != total) {
        throw ui::StateError("Inconsistent match events page");
      }
      for (MatchChunkEvent& event : page.events) collected.push_back(std::move(event));
      if (!page.nextCursor) break;
      const std::int64_t cursor = *page.nextCursor;
      if (cursor < 1 || !requested.insert(cursor).second) {
        throw ui::StateError("Invalid match events cursor");
      }
      ui::Future<MatchEventsPage> next = reads.events(matchId, cursor);
      page = co_await next;
    }
    if (!current(this, alive, generation)) co_return;
    std::map<double, MatchChunkEvent> bySequence;
    for (MatchChunkEvent& event : collected) {
      bySequence.insert_or_assign(event.sequenceIndex, std::move(event));
    }
    if (static_cast<std::int64_t>(bySequence.size()) != total) {
      throw ui::StateError("Incomplete match events");
    }
    setup_ = std::move(setup);
    events_.clear();
    for (auto& [index, event] : bySequence) events_.push_back(std::move(event));
    read_ = PanelRead{.status = PanelReadStatus::ready};
    notifyListeners();
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!current(this, alive, generation)) co_return;
  read_ = PanelRead{.status = PanelReadStatus::failed, .message = describeFailure(failure)};
  notifyListeners();
}

}  // namespace hf
