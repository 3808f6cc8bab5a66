#include "app/api/models/endpoint_objects.h"

#include <memory>

#include "app/api/errors.h"
#include "app/api/models/match_events_page.h"
#include "app/api/models/model_json_private.h"
#include "app/api/models/model_read_error.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

constexpr const char* kChunkPath = "/matchviewer/GetChunk";

bool readFlag(const ui::Json& raw) { return jsonBool(raw); }

}  // namespace

HomeExperience HomeExperience::fromJson(const ui::Json& value) {
  return {.enabled = boolean(jsonMap(value), "enabled")};
}
ui::Json HomeExperience::toJson() const { return {{"enabled", enabled}}; }

ui::Future<AllPreferences> UserPreferencesApi::getAllPreferences() const {
  return apiPost<AllPreferences>("/userpreferences/GetAllPreferences", nullptr,
                                 {.decode = &AllPreferences::fromJson});
}

ui::Future<Staff> StaffApi::getStaff(std::string teamId) const {
  return readPost<Staff>("/staff/GetStaff", ui::Json{{"teamId", std::move(teamId)}},
                         &Staff::fromJson);
}

ui::Future<bool> ScrimmageApi::getAds(std::string teamId) const {
  return apiPost<bool>("/scrimmage/GetAds", ui::Json{{"teamId", std::move(teamId)}},
                       {.decode = &readFlag});
}

ui::Future<AutomaticScrimmageSettings> ScrimmageApi::getAutomaticScrimmageSettings(
    std::string teamId) const {
  return apiPost<AutomaticScrimmageSettings>(
      "/scrimmage/GetAutomaticScrimmageSettings", ui::Json{{"teamId", std::move(teamId)}},
      {.decode = &AutomaticScrimmageSettings::fromJson});
}

ui::Future<HomeExperience> HomeExperienceApi::getHomeExperience() const {
  return readPost<HomeExperience>("/home/GetExperience", nullptr, &HomeExperience::fromJson);
}

ui::Future<MatchViewerStatus> MatchViewerApi::getMatchViewerStatus(std::string matchId) const {
  return apiPost<MatchViewerStatus>("/matchviewer/GetStatus",
                                    ui::Json{{"matchId", std::move(matchId)}},
                                    {.decode = &MatchViewerStatus::fromJson});
}

namespace {

std::vector<MatchLiveScore> readLiveScores(const ui::Json& raw) {
  return listOf<MatchLiveScore>(jsonMap(raw), "matches");
}

}  // namespace

ui::Future<std::vector<MatchLiveScore>> MatchViewerApi::getLiveScores(
    std::vector<std::string> matchIds) const {
  return apiPost<std::vector<MatchLiveScore>>("/matchviewer/GetLiveScores",
                                              ui::Json{{"matchIds", std::move(matchIds)}},
                                              {.decode = &readLiveScores});
}

namespace {

ui::Future<MatchChunk> chunkRead(const std::string& matchId, std::int64_t chunkIndex,
                                 bool force) {
  ReadOptions<MatchChunk> options;
  options.force = force;
  options.holdUntil = [](const MatchChunk&) -> std::optional<std::int64_t> {
    return kHoldOnShelfUntilMs;
  };
  options.shelf = HoldShelf{.name = kChunkPath, .key = matchId, .count = 3};
  return readPost<MatchChunk>(
      kChunkPath,
      ui::Json{{"matchId", matchId}, {"chunkIndex", chunkIndex}, {"compactMotion", true}},
      &MatchChunk::fromJson, std::move(options));
}

}  // namespace

ui::Future<MatchChunk> MatchViewerApi::getMatchViewerChunk(std::string matchId,
                                                           std::int64_t chunkIndex,
                                                           bool fresh) const {
  try {
    ui::Future<MatchChunk> first = chunkRead(matchId, chunkIndex, fresh);
    co_return co_await first;
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (!isTransientFailure(failure) && !errorAs<ApiAbortError>(failure)) throw;
  }
  // The fresh flag serves the first attempt only.
  ui::Future<MatchChunk> second = chunkRead(matchId, chunkIndex, false);
  co_return co_await second;
}

ui::Future<MatchViewerStatus> readMatchViewerStatus(std::string matchId) {
  return MatchViewerApi().getMatchViewerStatus(std::move(matchId));
}

ui::Future<MatchChunk> readMatchViewerChunk(std::string matchId, std::int64_t chunkIndex,
                                            bool fresh) {
  return MatchViewerApi().getMatchViewerChunk(std::move(matchId), chunkIndex, fresh);
}

std::vector<std::string> positionShortLabels(const std::vector<std::string>& positions) {
  static const std::map<std::string, std::string> kLabels = {{"PointGuard", "PG"},
                                                             {"ShootingGuard", "SG"},
                                                             {"SmallForward", "SF"},
                                                             {"PowerForward", "PF"},
                                                             {"Center", "C"}};
  std::vector<std::string> labels;
  for (const std::string& position : positions) {
    const auto it = kLabels.find(position);
    if (it != kLabels.end()) labels.push_back(it->second);
  }
  return labels;
}

bool isTeamWideTraining(const std::optional<std::string>& trainingType) {
  return trainingType == "GameShape" || trainingType == "FreeThrows" ||
         trainingType == "Stamina";
}

std::vector<ui::Json> decodeMatchPreparationHistory(const ui::Json& response) {
  if (!response.is_object()) throw ModelReadError("Expected an object", "$");
  const auto changes = response.find("changes");
  std::vector<ui::Json> out;
  if (changes == response.end() || changes->is_null()) return out;
  if (!changes->is_array()) throw ModelReadError("Expected a list", "changes");
  out.reserve(changes->size());
  for (std::size_t i = 0; i < changes->size(); ++i) {
    const ui::Json& item = (*changes)[i];
    if (!item.is_object()) {
      throw ModelReadError("Expected an object", "changes[" + std::to_string(i) + "]");
    }
    out.push_back(item);
  }
  return out;
}

bool isShortlistMember(const ui::Json& item) { return item.is_string(); }

}  // namespace hf
