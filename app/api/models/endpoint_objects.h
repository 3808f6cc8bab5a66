// Endpoint objects of the smaller API areas (user preferences, staff, scrimmage settings,
// the home experience switch and the match viewer) and the small decoders and helpers that
// several endpoint methods share. Endpoint objects are stateless: create one where needed
// (`HomeExperienceApi().getHomeExperience()`). Reads go through the shared cached read
// routine without a hold rule (shared while in flight only) unless a method says otherwise;
// direct posts are sent anew on every call. Failures are those of the request routines,
// unchanged. Loop thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/match_chunk.h"
#include "app/api/models/match_live_score.h"
#include "app/api/models/match_viewer_records.h"
#include "app/api/models/scrimmage_api.h"
#include "app/api/models/staff.h"
#include "app/api/models/staff_api.h"
#include "app/utils/site_preferences.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The home screen's experience switch ("needsLeagueLineup" of the answer is not kept).
struct HomeExperience {
  bool enabled = false;
  static HomeExperience fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

class UserPreferencesApi {
 public:
  // Direct post of "/userpreferences/GetAllPreferences".
  ui::Future<AllPreferences> getAllPreferences() const;
};

class HomeExperienceApi {
 public:
  ui::Future<HomeExperience> getHomeExperience() const;
};

class MatchViewerApi {
 public:
  // Direct post of "/matchviewer/GetStatus".
  ui::Future<MatchViewerStatus> getMatchViewerStatus(std::string matchId) const;
  // One chunk ("compactMotion": true), held on the "/matchviewer/GetChunk" shelf of the match
  // for as long as the shelf keeps it. `fresh` forces a new request on the first attempt
  // only; a transient failure or an abort is retried once at once, from the shelf when the
  // chunk meanwhile arrived there.
  ui::Future<MatchChunk> getMatchViewerChunk(std::string matchId, std::int64_t chunkIndex,
                                             bool fresh = false) const;
  // Direct post of "/matchviewer/GetLiveScores" with {"matchIds": [...]}; the answer's
  // "matches" in answer order (none when it is not a list).
  ui::Future<std::vector<MatchLiveScore>> getLiveScores(std::vector<std::string> matchIds) const;
};

// The match viewer calls on a fresh endpoint object.
ui::Future<MatchViewerStatus> readMatchViewerStatus(std::string matchId);
ui::Future<MatchChunk> readMatchViewerChunk(std::string matchId, std::int64_t chunkIndex,
                                            bool fresh = false);

// "PointGuard" -> "PG", "ShootingGuard" -> "SG", "SmallForward" -> "SF", "PowerForward" ->
// "PF", "Center" -> "C", in the given order; other values are skipped.
std::vector<std::string> positionShortLabels(const std::vector<std::string>& positions);

// Trainings that count a player's minutes at all five positions: "GameShape", "FreeThrows",
// "Stamina".
bool isTeamWideTraining(const std::optional<std::string>& trainingType);

// The decoder of "/tactic/GetMatchPreparationHistory": the "changes" list (absent: empty),
// each item an object copied as it is. Strict: throws ModelReadError when the answer is not
// an object ("$"), "changes" is not a list ("changes") or an item is not an object
// ("changes[i]").
std::vector<ui::Json> decodeMatchPreparationHistory(const ui::Json& response);

// A stored draft shortlist entry is kept only when every item of its list passes.
bool isShortlistMember(const ui::Json& item);

}  // namespace hf
