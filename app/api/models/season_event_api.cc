#include "app/api/models/season_event_api.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

ui::Json objectOf(const ui::Json& raw) { return jsonMap(raw); }

std::optional<SeasonCelebration> readCelebration(const ui::Json& raw) {
  return recordField<SeasonCelebration>(jsonMap(raw), "celebration");
}

}  // namespace

ui::Future<ui::Json> MvpVoteApi::castMvpBallot(std::string competitionEditionId,
                                               std::string teamId,
                                               MvpBallotChoices choices) const {
  ui::Future<ui::Json> post =
      apiPost<ui::Json>("/mvpvote/CastMvpBallot",
                        ui::Json{{"competitionEditionId", competitionEditionId},
                                 {"teamId", teamId},
                                 {"firstPlayerId", orNull(choices.firstPlayerId)},
                                 {"secondPlayerId", orNull(choices.secondPlayerId)},
                                 {"thirdPlayerId", orNull(choices.thirdPlayerId)}},
                        {.decode = &objectOf});
  ui::Json sheet = co_await post;
  invalidateReads({"/mvpvote/GetMvpBallot"});
  co_return sheet;
}

ui::Future<std::optional<SeasonCelebration>> SeasonCelebrationApi::getSeasonCelebration(
    std::string teamId) const {
  ui::Future<std::optional<SeasonCelebration>> read = readPost<std::optional<SeasonCelebration>>(
      "/seasoncelebration/GetSeasonCelebration", ui::Json{{"teamId", std::move(teamId)}},
      &readCelebration);
  co_return co_await read;
}

ui::Future<void> SeasonCelebrationApi::acknowledgeSeasonCelebration(
    std::string celebrationId) const {
  ui::Future<void> post = apiPost<void>("/seasoncelebration/AcknowledgeSeasonCelebration",
                                        ui::Json{{"celebrationId", celebrationId}});
  co_await post;
  invalidateReads({"/seasoncelebration/GetSeasonCelebration"});
}

ui::Future<ui::Json> HomeTipOffApi::setHomeTipOff(std::string teamId,
                                                  std::int64_t shiftMinutes) const {
  ui::Future<ui::Json> post = apiPost<ui::Json>(
      "/hometipoff/SetHomeTipOff", ui::Json{{"teamId", teamId}, {"shiftMinutes", shiftMinutes}},
      {.decode = &objectOf});
  ui::Json tipOff = co_await post;
  invalidateReads({"/hometipoff/GetHomeTipOff"});
  co_return tipOff;
}

}  // namespace hf
