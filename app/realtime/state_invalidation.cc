#include "app/realtime/state_invalidation.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace hf {
namespace {

using Prefixes = std::vector<std::string>;

const Prefixes kClubWide = {"/team/",     "/player/",   "/sportcity/", "/economy/",
                            "/training/", "/draft/",    "/staff/",     "/tactic/",
                            "/scrimmage/", "/fansurvey/", "/press/"};
const Prefixes kMatch = {"/match/", "/matchviewer/", "/scoreboard/", "/team/GetTeamCalendar",
                         "/team/GetNextMatch"};
const Prefixes kMarket = {"/market/", "/auction/", "/player/", "/staff/"};
const Prefixes kCompetition = {"/competition/", "/team/GetTeamCalendar", "/team/GetNextMatch"};
const Prefixes kRankings = {"/world/", "/team/", "/country/"};

struct Table {
  std::vector<std::string> names;
  std::unordered_map<std::string_view, Prefixes> prefixes;
};

const Table& table() {
  static const Table* built = [] {
    const std::pair<const char*, Prefixes> rows[] = {
        {"UpdateAllStarOverview", {"/allstar/"}},
        {"UpdateAllStarPlayers", {"/allstar/"}},
        {"UpdateAllStarShotContest", {"/allstar/"}},
        {"UpdateAllStarVoting", {"/allstar/"}},
        {"UpdateAuction", {"/auction/", "/market/", "/player/", "/team/GetBidHistory"}},
        {"UpdateBookmarks", {"/bookmark/", "/player/"}},
        {"UpdateCalendar", {"/calendar/"}},
        {"UpdateNotifications", {"/notification/"}},
        {"UpdateBuddies", {"/friend/", "/user/GetProfile"}},
        {"UpdateCompetitionInfo", kCompetition},
        {"UpdateCompetitionManagers", {"/competition/GetCompetitionManagers"}},
        {"UpdateCompetitionSchedule", kCompetition},
        {"UpdateCompetitionStandings", kCompetition},
        {"UpdateCountryLeaders", {"/country/"}},
        {"UpdateCountryRankings", {"/country/", "/team/GetTeamRankings"}},
        {"UpdateElection", {"/election/"}},
        {"UpdateFanSurvey", {"/fansurvey/"}},
        {"UpdateForumBoard",
         {"/forum/GetThreadReferences", "/forum/GetBoard", "/forum/GetHome",
          "/forum/GetHomeBoards", "/forum/GetHomeActivity", "/forum/ListBoards"}},
        {"UpdateForumThread",
         {"/forum/GetThread", "/forum/GetThreadReferences", "/forum/GetBoard", "/forum/GetHome",
          "/forum/GetHomeBoards", "/forum/GetHomeActivity"}},
        {"ForumThreadTyping", {}},
        {"UpdateGameServerAvailability", {}},
        {"UpdateLiveActivity", {}},
        {"UpdateMarketDeadlines", kMarket},
        {"UpdateMarketListings", kMarket},
        {"UpdateMarketSearches", {"/market/GetMarketSearch"}},
        {"UpdateMatchBoxScore", kMatch},
        {"UpdateMatchSummary", kMatch},
        {"UpdateMatchViewer", kMatch},
        {"UpdateMyElectionVote", {"/election/"}},
        {"UpdateMyTeams", {"/team/GetMyTeams", "/user/GetMe"}},
        {"UpdateNationalTeamRankings", kRankings},
        {"UpdateOffseasonEstimate", {"/team/GetCalendar", "/calendar/GetCalendar"}},
        {"UpdateOffseasonState", {"/season/GetOffseasonState"}},
        {"UpdateScoreboard", {"/scoreboard/"}},
        {"UpdateScoreboardSettings", {"/scoreboard/"}},
        {"UpdateSeasonTurnedOver", {}},
        {"UpdateSidebarPins", {"/user/GetSidebarPins"}},
        {"UpdateTeamAchievements", kClubWide},
        {"UpdateTeamArena", kClubWide},
        {"UpdateTeamBids", {"/team/GetBidsOverview", "/team/GetBidHistory", "/auction/"}},
        {"UpdateTeamBuildings", kClubWide},
        {"UpdateTeamCompetitionTotals", kClubWide},
        {"UpdateTeamDraft", {"/draft/", "/team/GetMyTeams", "/economy/GetWeeklyBaseline"}},
        {"UpdateTeamEconomy", {"/economy/", "/team/GetManagedTeam"}},
        {"UpdateTeamHeadlines", {"/headline/"}},
        {"UpdateTeamIdentity", kClubWide},
        {"UpdateTeamLeaders", kClubWide},
        {"UpdateTeamPress", {"/press/"}},
        {"UpdateTeamRegistration", {"/teamregistration/"}},
        {"UpdateTeamRoster", kClubWide},
        {"UpdateTeamSchedule", kClubWide},
        {"UpdateTeamScrimmages", {"/scrimmage/", "/team/GetTeamCalendar", "/team/GetNextMatch"}},
        {"UpdateTeamStaff", {"/staff/", "/team/GetManagedTeam"}},
        {"UpdateTeamStats", kClubWide},
        {"UpdateTeamTactics",
         {"/tactic/", "/team/GetNextMatch", "/team/GetTeamCalendar", "/calendar/"}},
        {"UpdateTeamTraining", {"/training/", "/team/GetTraining", "/team/GetTrainingOverview"}},
        {"UpdateUnreadMessages", {"/chat/HasUnreadMessages", "/chat/GetDirects"}},
        {"UpdateUserAchievements", {"/achievement/"}},
        {"UpdateUserProfile", {"/user/GetProfile"}},
        {"UpdateUserSettings", {"/user/GetMe", "/userpreferences/"}},
        {"UpdateWorldRankings", kRankings},
    };
    auto* t = new Table();
    t->names.reserve(std::size(rows));
    for (const auto& [name, prefixes] : rows) t->names.emplace_back(name);
    std::size_t i = 0;
    for (const auto& [name, prefixes] : rows) t->prefixes.emplace(t->names[i++], prefixes);
    return t;
  }();
  return *built;
}

struct RenameListeners {
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::function<void()>> listeners;
};

std::shared_ptr<RenameListeners>& renameListeners() {
  static auto listeners = std::make_shared<RenameListeners>();
  return listeners;
}

CachedReadInvalidator& invalidator() {
  static CachedReadInvalidator installed;
  return installed;
}

}  // namespace

CachedReadInvalidator setCachedReadInvalidator(CachedReadInvalidator next) {
  return std::exchange(invalidator(), std::move(next));
}

const std::vector<std::string>& stateUpdateNames() { return table().names; }

const std::vector<std::string>& prefixesForUpdate(std::string_view name) {
  static const Prefixes none;
  const auto& prefixes = table().prefixes;
  const auto found = prefixes.find(name);
  return found == prefixes.end() ? none : found->second;
}

std::vector<std::string> prefixesForUpdates(const std::vector<std::string>& names) {
  if (names.size() == 1) return prefixesForUpdate(names.front());
  std::vector<std::string> out;
  for (const std::string& name : names) {
    for (const std::string& prefix : prefixesForUpdate(name)) {
      if (std::find(out.begin(), out.end(), prefix) == out.end()) out.push_back(prefix);
    }
  }
  return out;
}

void invalidateForUpdates(const std::vector<std::string>& names) {
  const std::vector<std::string> prefixes = prefixesForUpdates(names);
  if (!prefixes.empty() && invalidator()) invalidator()(prefixes);
  const bool renamed = std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return name == "UpdateUserProfile" || name == "UpdateTeamIdentity";
  });
  if (!renamed) return;
  std::vector<std::function<void()>> snapshot;
  for (const auto& [id, listener] : renameListeners()->listeners) snapshot.push_back(listener);
  for (const auto& listener : snapshot) listener();
}

ui::Subscription addRenameListener(std::function<void()> listener) {
  auto& state = renameListeners();
  const std::uint64_t id = state->nextId++;
  state->listeners.emplace(id, std::move(listener));
  std::weak_ptr<RenameListeners> weak = state;
  return ui::Subscription([weak, id] {
    if (auto s = weak.lock()) s->listeners.erase(id);
  });
}

}  // namespace hf
