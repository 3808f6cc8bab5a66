#include "app/api/models/match_live_score.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

MatchScoreFrame MatchScoreFrame::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.t = num(m, "t"),
          .period = num(m, "period"),
          .clock = num(m, "clock"),
          .home = num(m, "home"),
          .away = num(m, "away")};
}

ui::Json MatchScoreFrame::toJson() const {
  return {{"t", t}, {"period", period}, {"clock", clock}, {"home", home}, {"away", away}};
}

MatchLiveScoreWindow MatchLiveScoreWindow::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.index = num(m, "index"),
          .startsAt = num(m, "startsAt"),
          .endsAt = num(m, "endsAt"),
          .isLast = boolean(m, "isLast"),
          .opening = recordField<MatchScoreFrame>(m, "opening"),
          .frames = listOf<MatchScoreFrame>(m, "frames")};
}

ui::Json MatchLiveScoreWindow::toJson() const {
  return {{"index", index},   {"startsAt", startsAt},
          {"endsAt", endsAt}, {"isLast", isLast},
          {"opening", recordOrNull(opening)}, {"frames", listJson(frames)}};
}

MatchLiveScore MatchLiveScore::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.matchId = str(m, "matchId"),
          .isLive = boolean(m, "isLive"),
          .playbackStartsAt = strOrNull(m, "playbackStartsAt"),
          .window = recordField<MatchLiveScoreWindow>(m, "window")};
}

ui::Json MatchLiveScore::toJson() const {
  return {{"matchId", matchId},
          {"isLive", isLive},
          {"playbackStartsAt", orNull(playbackStartsAt)},
          {"window", recordOrNull(window)}};
}

}  // namespace hf
