// The season events' endpoints: the MVP ballot, the end-of-season celebration and the home
// tip-off setting. Stateless endpoint objects; the read goes through the shared cached read
// routine, the writes through apiPost, and only after a write succeeded are its reads
// dropped. Failures are the error family's, unchanged. Loop thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/api/models/season_celebration.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The three chosen players; an unchosen place is sent as null.
struct MvpBallotChoices {
  std::optional<std::string> firstPlayerId;
  std::optional<std::string> secondPlayerId;
  std::optional<std::string> thirdPlayerId;
};

class MvpVoteApi {
 public:
  // "/mvpvote/CastMvpBallot"; the answer is the ballot sheet as the server sends it (an
  // object; anything else reads as an empty one). Drops "/mvpvote/GetMvpBallot" afterwards.
  ui::Future<ui::Json> castMvpBallot(std::string competitionEditionId, std::string teamId,
                                     MvpBallotChoices choices) const;
};

class SeasonCelebrationApi {
 public:
  // The "celebration" of the answer; none when it is not an object.
  ui::Future<std::optional<SeasonCelebration>> getSeasonCelebration(std::string teamId) const;
  // Drops "/seasoncelebration/GetSeasonCelebration" afterwards.
  ui::Future<void> acknowledgeSeasonCelebration(std::string celebrationId) const;
};

class HomeTipOffApi {
 public:
  // "/hometipoff/SetHomeTipOff"; the answer is the tip-off setting as the server sends it (an
  // object; anything else reads as an empty one). Drops "/hometipoff/GetHomeTipOff"
  // afterwards.
  ui::Future<ui::Json> setHomeTipOff(std::string teamId, std::int64_t shiftMinutes) const;
};

}  // namespace hf
