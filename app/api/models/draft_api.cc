#include "app/api/models/draft_api.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

namespace {

constexpr const char* kTeamDraftReads = "/draft/GetTeamDraft";

std::string sha256Hex(const std::string& text) {
  gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string out(digest);
  g_free(digest);
  return out;
}

ui::Future<Prospect> prospectStep(std::string path, std::string teamId, std::string playerId) {
  ui::Future<Prospect> post =
      apiPost<Prospect>(std::move(path), ui::Json{{"teamId", teamId}, {"draftPlayerId", playerId}},
                        {.decode = &mapDraftPlayer});
  Prospect prospect = co_await post;
  invalidateReads({kTeamDraftReads});
  co_return prospect;
}

}  // namespace

std::string_view draftDrillMethod(std::string_view drill) {
  static const std::map<std::string_view, std::string_view> kMethods = {
      {"combine", "ScoutCombine"}, {"group", "GroupDemonstration"}, {"gather", "GatherAndShoot"},
      {"extra", "ExtraPass"},      {"postup", "PostUpDribble"},     {"onball", "OnBallDefense"},
      {"cut", "CutInside"}};
  const auto found = kMethods.find(drill);
  return found == kMethods.end() ? std::string_view() : found->second;
}

std::vector<Prospect> readTeamDraftPlayers(const ui::Json& answer) {
  std::vector<Prospect> prospects = jsonListField(answer, "players", mapDraftPlayer);
  std::vector<std::pair<std::string, std::string>> digests;  // digest, id
  digests.reserve(prospects.size());
  for (const Prospect& p : prospects) digests.emplace_back(sha256Hex(p.id), p.id);
  std::sort(digests.begin(), digests.end());
  std::map<std::string, double> numbers;
  for (std::size_t i = 0; i < digests.size(); ++i) {
    numbers.emplace(digests[i].second, static_cast<double>(i + 1));
  }
  for (Prospect& p : prospects) p.prospectNumber = numbers.at(p.id);
  std::stable_sort(prospects.begin(), prospects.end(), [](const Prospect& a, const Prospect& b) {
    return a.viewOrder < b.viewOrder;
  });
  return prospects;
}

ui::Future<std::vector<Prospect>> DraftApi::getTeamDraftPlayers(std::string teamId) const {
  return readPost<std::vector<Prospect>>("/draft/GetTeamDraftPlayers",
                                         ui::Json{{"teamId", teamId}}, &readTeamDraftPlayers);
}

ui::Future<Prospect> DraftApi::interviewPlayer(std::string teamId,
                                               std::string draftPlayerId) const {
  return prospectStep("/draft/InterviewPlayer", std::move(teamId), std::move(draftPlayerId));
}

ui::Future<Prospect> DraftApi::scoutPlayer(std::string teamId, std::string draftPlayerId) const {
  return prospectStep("/draft/ScoutPlayer", std::move(teamId), std::move(draftPlayerId));
}

ui::Future<void> DraftApi::runDraftDrill(std::string teamId, std::string drill) const {
  const std::string_view method = draftDrillMethod(drill);
  if (method.empty()) throw std::invalid_argument("unknown draft drill: " + drill);
  ui::Future<void> post =
      apiPost<void>("/draft/" + std::string(method), ui::Json{{"id", teamId}});
  co_await post;
  invalidateReads({kTeamDraftReads});
}

}  // namespace hf
