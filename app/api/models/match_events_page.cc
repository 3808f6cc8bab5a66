#include "app/api/models/match_events_page.h"

#include "app/api/models/model_json_private.h"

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

}  // namespace hf
