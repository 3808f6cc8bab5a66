#include "app/nav/routes.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/nav/route_codecs.h"
#include "app/nav/route_shapes.h"
#include "app/nav/slug_maps.h"

namespace hf {
namespace {

// ---- Redirect rules ----

const ui::Json* field(const ui::Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

bool isPresent(const ui::Json* value) { return value && !value->is_null(); }

HfRedirect redirectTo(std::string name, ui::Json params) {
  return HfRedirect{std::move(name), navParams(std::move(params))};
}

RouteRedirect desktopHubRedirect(std::string hub) {
  return [hub](const ui::Json&, const RedirectContext& context) -> std::optional<HfRedirect> {
    if (!context.desktop) return std::nullopt;
    return redirectTo(hub, ui::Json::object());
  };
}

RouteRedirect hubTabRedirect(std::string hub, std::string tab) {
  return [hub, tab](const ui::Json& params, const RedirectContext&) -> std::optional<HfRedirect> {
    ui::Json target = {{"screen", tab}};
    if (params.is_object() && !params.empty()) target["params"] = params;
    return redirectTo(hub, std::move(target));
  };
}

HfRedirect clubRedirect(const ui::Json& args) {
  const ui::Json* screenValue = field(args, "screen");
  const std::string screen =
      screenValue && screenValue->is_string() ? screenValue->get<std::string>() : "TeamInfo";
  ui::Json rest = ui::Json::object();
  if (args.is_object()) {
    for (auto it = args.begin(); it != args.end(); ++it) {
      if (it.key() != "screen" && it.key() != "params") rest[it.key()] = *it;
    }
  }
  if (const ui::Json* inner = field(args, "params"); inner && inner->is_object()) {
    for (auto it = inner->begin(); it != inner->end(); ++it) rest[it.key()] = *it;
  }
  if (screen == "Statistics") return redirectTo("TeamStats", std::move(rest));
  if (screen == "History") {
    if (!rest.contains("sub")) rest["sub"] = "overview";
    return redirectTo("TeamStats", std::move(rest));
  }
  if (screen == "News" || screen == "FanSurvey") {
    return redirectTo("PR", {{"screen", screen}, {"params", std::move(rest)}});
  }
  return redirectTo("Players", {{"screen", screen}, {"params", std::move(rest)}});
}

RouteRedirect clubTabRedirect(std::string tab) {
  return [tab](const ui::Json& params, const RedirectContext&) -> std::optional<HfRedirect> {
    return clubRedirect({{"screen", tab}, {"params", params}});
  };
}

std::optional<HfRedirect> clubAlways(const ui::Json& params, const RedirectContext&) {
  return clubRedirect(params);
}

std::optional<HfRedirect> playersTactics(const ui::Json& params, const RedirectContext&) {
  const ui::Json* screen = field(params, "screen");
  if (!screen || *screen != "Tactics") return std::nullopt;
  const ui::Json* inner = field(params, "params");
  return redirectTo("Tactics", inner && inner->is_object() ? *inner : ui::Json::object());
}

std::optional<HfRedirect> profileBookmarks(const ui::Json& params, const RedirectContext&) {
  const ui::Json* screen = field(params, "screen");
  if (!screen || *screen != "Bookmarks") return std::nullopt;
  return redirectTo("Bookmarks", ui::Json::object());
}

RouteRedirect friendliesTabRedirect(std::string tab) {
  return [tab](const ui::Json& params, const RedirectContext&) -> std::optional<HfRedirect> {
    const ui::Json* screen = field(params, "screen");
    ui::Json target = {{"screen", isPresent(screen) ? *screen : ui::Json(tab)}};
    if (const ui::Json* inner = field(params, "params")) target["params"] = *inner;
    return redirectTo("Friendlies", std::move(target));
  };
}

std::optional<HfRedirect> friendlyInvitesLegacy(const ui::Json& params, const RedirectContext&) {
  const ui::Json* family = field(params, "family");
  const bool pickup = family && *family == "pickup-games";
  return redirectTo("Friendlies", {{"screen", pickup ? "PickupGames" : "Scrimmages"},
                                   {"params", {{"sub", "invites"}}}});
}

std::optional<HfRedirect> legacyStatistics(const ui::Json& params, const RedirectContext&) {
  return redirectTo("TeamStats", params.is_object() ? params : ui::Json::object());
}

std::optional<HfRedirect> legacyWeeklyStats(const ui::Json& params, const RedirectContext&) {
  ui::Json target = params.is_object() ? params : ui::Json::object();
  target["sub"] = "weekly";
  const ui::Json* table = field(params, "table");
  target["table"] = isPresent(table) ? *table : ui::Json("minutes");
  return redirectTo("TeamStats", std::move(target));
}

std::optional<HfRedirect> legacyCompetition(const ui::Json& params, const RedirectContext&) {
  ui::Json target = ui::Json::object();
  const std::pair<const char*, const char*> moves[] = {
      {"competitionId", "competitionId"}, {"view", "sub"}, {"subview", "subview"}, {"stage", "stage"}};
  for (const auto& [to, from] : moves) {
    if (const ui::Json* value = field(params, from); isPresent(value)) target[to] = *value;
  }
  return redirectTo("Competition", std::move(target));
}

std::optional<HfRedirect> legacyInternational(const ui::Json& params, const RedirectContext&) {
  const ui::Json* viewValue = field(params, "view");
  if (!isPresent(viewValue)) viewValue = field(params, "sub");
  std::string view = "overview";
  if (viewValue && viewValue->is_string()) {
    const std::string& v = viewValue->get_ref<const std::string&>();
    if (v == "world-clubs" || v == "national-teams" || v == "rankings" || v == "competitions" ||
        v == "history") {
      view = v;
    }
  }
  const ui::Json* subviewValue = field(params, "subview");
  const std::string subview =
      subviewValue && subviewValue->is_string() ? subviewValue->get<std::string>() : "";
  auto oneOf = [&](std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
      if (subview == a && subviewValue) return true;
    }
    return false;
  };
  ui::Json target = ui::Json::object();
  if (view == "world-clubs") {
    target = {{"screen", "InternationalRankings"}, {"params", {{"subview", "clubs"}}}};
  } else if (view == "national-teams") {
    target = {{"screen", "InternationalNationalTeams"}};
    if (oneOf({"senior", "u21"})) target["params"] = {{"subview", subview}};
  } else if (view == "rankings") {
    target = {{"screen", "InternationalRankings"}};
    if (oneOf({"clubs", "senior", "u21"})) target["params"] = {{"subview", subview}};
  } else if (view == "competitions") {
    target = {{"screen", "InternationalCompetitions"}};
    if (oneOf({"all", "clubs", "senior", "u21"})) target["params"] = {{"subview", subview}};
  } else if (view == "history") {
    target = {{"screen", "InternationalHistory"}};
  } else {
    target = {{"screen", "InternationalOverview"}};
  }
  return redirectTo("International", std::move(target));
}

// ---- Route definitions ----

struct Def {
  HfRouteDef def;
  explicit Def(std::string name) { def.name = std::move(name); }
  Def& redirect(RouteRedirect r) {
    def.redirect = std::move(r);
    return *this;
  }
  Def& clubOnly() {
    def.clubOnly = true;
    return *this;
  }
  Def& transparent() {
    def.transparent = true;
    return *this;
  }
  Def& reveal() {
    def.ownsReveal = true;
    return *this;
  }
  Def& tabs(std::vector<std::string> t, std::optional<std::string> defaultTab = std::nullopt) {
    def.defaultTab = defaultTab ? defaultTab : (t.empty() ? std::nullopt : std::optional(t[0]));
    def.tabs = std::move(t);
    return *this;
  }
};

std::vector<HfRouteDef> buildRouteDefs() {
  std::vector<Def> defs;
  auto add = [&](std::string name) -> Def& { return defs.emplace_back(std::move(name)); };
  auto plain = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) add(n);
  };
  plain({"Home", "Login"});
  add("Overview").redirect(desktopHubRedirect("Players"));
  add("Headquarters").redirect(hubTabRedirect("SportCity", "Headquarters"));
  add("OverviewStatistics").redirect(legacyStatistics);
  add("OverviewHistory").redirect(clubTabRedirect("History"));
  add("OverviewTrophies").redirect(clubTabRedirect("Trophies"));
  add("OverviewNews").redirect(hubTabRedirect("PR", "News"));
  add("OverviewJersey").redirect(clubTabRedirect("Jersey"));
  add("EditTeamInfo").redirect(clubTabRedirect("TeamInfo"));
  add("LogoEditor").redirect(clubTabRedirect("LogoEditor"));
  add("BannerEditor").redirect(clubTabRedirect("BannerEditor"));
  add("Players").reveal().redirect(playersTactics).tabs(
      {"Roster", "TeamStatistics", "DraftScouting", "ScoutingAnnouncement", "NationalStaff",
       "NationalScouting", "Staff", "TeamInfo", "Trophies", "Jersey", "LogoEditor", "BannerEditor",
       "HallOfFame"});
  add("DraftScouting").clubOnly();
  add("Club").reveal().redirect(clubAlways).tabs({"TeamInfo", "Jersey", "Statistics", "News",
                                                   "History", "Trophies", "FanSurvey",
                                                   "LogoEditor", "BannerEditor"});
  add("PR").reveal().tabs({"News", "FanSurvey", "Headlines"});
  add("Identity").reveal().tabs({"TeamInfo", "Jersey", "LogoEditor", "BannerEditor"});
  add("TransferMarket").reveal().tabs(
      {"TransferList", "StaffMarket", "Bids", "Bookmarks", "TransferHistory"});
  add("Schedule");
  add("Profile").redirect(profileBookmarks).tabs(
      {"Overview", "Achievements", "Calendar", "MatchHistory", "Chat"});
  add("Player").tabs({"Overview", "Career", "History", "Training"});
  plain({"PlayerAvatarEditor", "StaffHub"});
  add("Team").tabs({"TeamList", "TeamHeadquarters"}, "TeamHeadquarters");
  add("Match").reveal();
  plain({"Scores", "Notifications", "SeasonRecap", "Search"});
  add("CompetitionsOverview").redirect(desktopHubRedirect("League"));
  add("NationsOverview").redirect(desktopHubRedirect("Country"));
  add("CommunityOverview").redirect(desktopHubRedirect("Community"));
  add("PrivateLeagues").clubOnly().reveal().tabs(
      {"PrivateLeaguesOverview", "PrivateLeaguesFind", "PrivateLeaguesHistory"});
  add("Friendlies").clubOnly().reveal().tabs({"Scrimmages", "PickupGames"});
  add("FindScrimmage").redirect(friendliesTabRedirect("Scrimmages"));
  add("PickupGames").redirect(friendliesTabRedirect("PickupGames"));
  add("FriendlyInvitesLegacy").redirect(friendlyInvitesLegacy);
  add("Training").reveal().tabs({"TrainingWeek", "TrainingHistory"});
  add("TeamStats");
  add("WeeklyStats").clubOnly().redirect(legacyWeeklyStats);
  add("NationalTeamOverview");
  add("TacticEditor").reveal();
  add("Tactics").reveal().tabs({"TacticsLibrary", "TacticsMatches", "TacticsHistory"});
  add("FanSurvey").redirect(hubTabRedirect("PR", "FanSurvey"));
  add("Economy").clubOnly().reveal().tabs(
      {"EconomyOverview", "EconomyBreakdowns", "EconomyWeekly", "EconomySeasons"});
  add("SportCity").reveal().tabs({"Headquarters", "Sportcity", "Arena", "Gym", "TrainingCourt",
                                  "Health", "TvRadio", "Store"},
                                 "Sportcity");
  plain({"League", "BestTournament", "MadnessTournament", "DomesticCup", "Competition",
         "CompetitionEdition"});
  add("CompetitionLegacy").redirect(legacyCompetition);
  {
    std::vector<std::string> tabs = {"InternationalOverview", "InternationalRankings"};
    if (!isUnreleasedHubScreen("International", "InternationalCountryRace")) {
      tabs.push_back("InternationalCountryRace");
    }
    for (const char* t : {"InternationalCompetitions", "InternationalNationalTeams",
                          "InternationalHistory"}) {
      tabs.push_back(t);
    }
    add("International").tabs(std::move(tabs));
  }
  add("InternationalCompetitionsLegacy").redirect(legacyInternational);
  add("InternationalLegacy").redirect(legacyInternational);
  add("Country").tabs({"Overview", "CountryCompetitions", "CountryNationalTeams",
                       "CountryStatistics", "CountryRankings", "CountryHistory", "CountryNews",
                       "CountryTeams", "ClubBasketball", "Activity"});
  add("Community").reveal().tabs(
      {"CommunityOverview", "MessagesWorkspace", "Forums", "ForumBoard", "ForumNewThread",
       "ForumThread", "ForumSearch", "ForumGuides", "ForumGuide", "ForumCountries", "ForumReports",
       "ForumModerationLog", "ForumGuideQueue", "Federations", "Federation", "LiveActivity",
       "BuddyListPanel"});
  plain({"Bookmarks", "Achievements"});
  add("Forums").reveal();
  plain({"ForumBoard", "ForumNewThread"});
  add("ForumThread").reveal();
  plain({"ForumSearch", "ForumGuides", "ForumGuide", "ForumCountries", "ForumReports",
         "ForumModerationLog", "ForumGuideQueue", "Federations", "Federation", "LiveActivity"});
  add("GlobalChat").reveal();
  plain({"FriendlyStaff", "Proposals", "Proposal", "ProposalOption", "AppDirectory",
         "SupportTicketNew", "SupportTicket", "Settings", "OAuthAuthorize", "WhatsNew"});
  add("Announcements").reveal();
  add("Manual");
  add("HeadquartersPanelModal").transparent();
  std::vector<HfRouteDef> out;
  out.reserve(defs.size());
  for (Def& d : defs) out.push_back(std::move(d.def));
  return out;
}

// ---- Link configuration ----

struct C {
  PathConfig config;
  bool explicitInitial = false;

  C() = default;  // no path
  explicit C(std::string path) { config.path = std::move(path); }
  C& alias(std::initializer_list<const char*> aliases) {
    for (const char* a : aliases) config.alias.emplace_back(a);
    return *this;
  }
  C& codec(const std::string& param, ParamParse parse, ParamStringify stringify = nullptr) {
    config.parse[param] = std::move(parse);
    if (stringify) config.stringify[param] = std::move(stringify);
    return *this;
  }
  C& initial(std::string name) {
    config.initialRouteName = std::move(name);
    explicitInitial = true;
    return *this;
  }
  C& child(std::string name, C c) {
    if (!explicitInitial && config.screens.empty()) config.initialRouteName = name;
    config.screens.push_back({std::move(name), std::move(c.config)});
    return *this;
  }
  C& children(std::initializer_list<std::pair<const char*, const char*>> list) {
    for (const auto& [name, path] : list) child(name, C(path));
    return *this;
  }
};

C seasonCodec(C c) {
  return std::move(c.codec("season", parseSeasonParam, stringifySeasonParam));
}

C staffFilterCodec(C c) {
  return std::move(c.codec("filter", parseMarketStaffFilter, stringifyMarketStaffFilter));
}

const std::pair<const char*, const char*> kForumScreens[] = {
    {"Forums", "forum"},
    {"ForumSearch", "forum/search"},
    {"ForumGuides", "forum/guides"},
    {"ForumGuide", "forum/guides/:guideId"},
    {"ForumCountries", "forum/countries"},
    {"ForumReports", "forum/reports"},
    {"ForumModerationLog", "forum/moderation"},
    {"ForumGuideQueue", "forum/curation"},
    {"Federations", "forum/federations"},
    {"Federation", "forum/federations/:federationId"},
    {"ForumThread", "forum/thread/:threadId"},
    {"ForumNewThread", "forum/:boardId/new"},
    {"ForumBoard", "forum/:boardId"},
};

constexpr const char* kUuid =
    "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}";

std::vector<NamedPathConfig> buildMainLinkingScreens() {
  std::vector<NamedPathConfig> main;
  auto add = [&](std::string name, C c) { main.push_back({std::move(name), std::move(c.config)}); };
  add("Home", C(""));
  add("Overview", C("overview"));
  add("TeamStats", C("statistics"));
  add("WeeklyStats", C("weekly-stats"));
  add("Headquarters", C("headquarters"));
  add("OverviewStatistics", C("overview/statistics"));
  add("OverviewHistory", C("overview/history"));
  add("OverviewTrophies", C("overview/trophies"));
  add("OverviewNews", C("overview/news"));
  add("OverviewJersey", C("overview/jersey"));
  add("EditTeamInfo", C("overview/edit-info"));
  add("LogoEditor", C("overview/logo-editor"));
  add("BannerEditor", C("overview/banner-editor"));
  add("Schedule", seasonCodec(std::move(C("calendar/:season?").alias({"overview/calendar/:season?"}))));
  add("Match", std::move(C("match/:matchId")
                             .codec("replay", parseFlagParam, stringifyFlagParam)
                             .codec("playByPlay", parseFlagParam, stringifyFlagParam)));
  add("Notifications", C("notifications"));
  add("SeasonRecap", C("team/:teamId/recap/:seasonId?"));
  add("Search", C("search"));
  add("CompetitionsOverview", C("competitions"));
  add("Scores", C("scores"));
  add("NationsOverview", C("nations"));
  add("PrivateLeagues", std::move(C("private-leagues").children({{"PrivateLeaguesOverview", ""},
                                                                {"PrivateLeaguesFind", "find"},
                                                                {"PrivateLeaguesHistory", "history"}})));
  add("Player", std::move(C("player/:playerId").children({{"Overview", ""},
                                                         {"Career", "career"},
                                                         {"History", "history"},
                                                         {"Training", "training"}})));
  add("PlayerAvatarEditor", C("player/:playerId/avatar"));
  add("StaffHub", C("staff/:staffId"));
  add("Players", std::move(C("players").children({{"Roster", ""},
                                                  {"ScoutingAnnouncement", "scouting-announcement"},
                                                  {"NationalStaff", "national-staff"},
                                                  {"NationalScouting", "scouting"},
                                                  {"Staff", "staff"},
                                                  {"TeamInfo", "edit-info"},
                                                  {"Trophies", "trophies"},
                                                  {"Jersey", "jersey"},
                                                  {"LogoEditor", "logo-editor"},
                                                  {"BannerEditor", "banner-editor"},
                                                  {"HallOfFame", "hall-of-fame"}})));
  add("DraftScouting",
      std::move(C("draft-scouting").alias({"players/draft-scouting", "team/:teamId/draft-scouting"})));
  add("Club", std::move(C("club").children({{"TeamInfo", ""},
                                            {"Jersey", "jersey"},
                                            {"Statistics", "statistics"},
                                            {"News", "news"},
                                            {"History", "history"},
                                            {"Trophies", "trophies"},
                                            {"FanSurvey", "fan-survey"},
                                            {"LogoEditor", "logo-editor"},
                                            {"BannerEditor", "banner-editor"}})));
  add("PR", std::move(C("pr").children(
                {{"News", ""}, {"FanSurvey", "fan-survey"}, {"Headlines", "headlines"}})));
  add("Identity", std::move(C("identity").children({{"TeamInfo", ""},
                                                    {"Jersey", "jersey"},
                                                    {"LogoEditor", "logo-editor"},
                                                    {"BannerEditor", "banner-editor"}})));
  add("Profile", std::move(C("profile/:userId?").children({{"Overview", ""},
                                                          {"Calendar", "calendar"},
                                                          {"MatchHistory", "matches"},
                                                          {"Achievements", "achievements"}})));
  {
    C market("transfer-market");
    market.initial("TransferList");
    market.child("Bids", C("bids"));
    market.child("StaffMarket", staffFilterCodec(C("staff")));
    market.child("TransferList", std::move(C("players").alias({""})));
    market.child("TransferHistory", C("transfer-history"));
    market.child("Bookmarks", C("bookmarks"));
    add("TransferMarket", std::move(market));
  }
  add("Friendlies", std::move(C("friendlies").children(
                        {{"Scrimmages", "scrimmages"}, {"PickupGames", "pickup-games"}})));
  add("FriendlyInvitesLegacy", C("friendlies/:family/invites"));
  add("FindScrimmage", C("scrimmages"));
  add("PickupGames", C("pickup-games"));
  add("Training", std::move(C("training")
                                .alias({"training/trainings", "tactics/trainings"})
                                .children({{"TrainingWeek", ""}, {"TrainingHistory", "history"}})));
  add("Tactics", std::move(C("tactics")
                               .alias({"training/board", "tactics/board"})
                               .children({{"TacticsLibrary", ""},
                                          {"TacticsHistory", "history"},
                                          {"TacticsMatches", "matches"}})));
  add("TacticEditor",
      std::move(C("tactic/:tacticId").alias({"training/board/:tacticId", "tactics/board/:tacticId"})));
  {
    C city("sportcity");
    city.initial("Sportcity");
    city.children({{"Headquarters", "headquarters"},
                   {"Sportcity", ""},
                   {"Arena", "arena"},
                   {"Gym", "gym"},
                   {"TrainingCourt", "training-court"},
                   {"Health", "health"},
                   {"TvRadio", "tv-radio"},
                   {"Store", "store"}});
    add("SportCity", std::move(city));
  }
  add("League", std::move(C("league/:competitionId?").children({{"Overview", ""},
                                                               {"Games", "games"},
                                                               {"Statistics", "statistics"},
                                                               {"AllStar", "all-star"},
                                                               {"Draft", "draft"},
                                                               {"AllStarWeek", "all-star-week"},
                                                               {"ConferenceOverview", "conference"},
                                                               {"Schedule", "schedule"},
                                                               {"Leaders", "leaders"},
                                                               {"DraftHistory", "draft-history"},
                                                               {"SeasonStats", "season-stats"},
                                                               {"RankingComparison",
                                                                "ranking-comparison"}})));
  add("BestTournament", C("best-tournament"));
  add("MadnessTournament", C("madness-tournament"));
  add("DomesticCup", C("domestic-cup"));
  add("Competition", C(std::string("competitions/:competitionId(") + kUuid + ")"));
  add("CompetitionEdition",
      C(std::string("competitions/:competitionId(") + kUuid + ")/editions/:editionId"));
  add("CompetitionLegacy", C("competition/:competitionId"));
  {
    C world("world");
    world.child("InternationalOverview", C(""));
    world.child("InternationalRankings", C("rankings"));
    if (!isUnreleasedHubScreen("International", "InternationalCountryRace")) {
      world.child("InternationalCountryRace", C("country-race"));
    }
    world.child("InternationalCompetitions", C("competitions"));
    world.child("InternationalNationalTeams", std::move(C("teams").alias({"national-teams"})));
    world.child("InternationalHistory", C("history"));
    add("International", std::move(world));
  }
  add("InternationalCompetitionsLegacy",
      C("competitions/:view(overview|world-clubs|national-teams)"));
  add("InternationalLegacy",
      std::move(C("international-competitions/:view(overview|national-teams|rankings|competitions|"
                  "history)?")
                    .alias({"international-competition"})));
  add("Country", std::move(C("country/:countryId")
                               .codec("countryId", parseCountryIdParam)
                               .children({{"Overview", ""},
                                          {"CountryCompetitions", "competitions"},
                                          {"CountryNationalTeams", "national-teams"},
                                          {"CountryStatistics", "statistics"},
                                          {"CountryRankings", "rankings"},
                                          {"CountryHistory", "history"},
                                          {"CountryNews", "news"},
                                          {"CountryTeams", "teams"},
                                          {"Activity", "activity"},
                                          {"ClubBasketball", "club-basketball"}})));
  add("CommunityOverview", C("community"));
  {
    C community;
    community.children({{"CommunityOverview", "community/overview"},
                        {"MessagesWorkspace", "community/messages"},
                        {"BuddyListPanel", "community/buddies"},
                        {"LiveActivity", "community/activity"}});
    for (const auto& [name, path] : kForumScreens) {
      community.child(name, C(std::string("community/") + path));
    }
    add("Community", std::move(community));
  }
  add("Bookmarks", C("bookmarks"));
  add("Achievements", C("achievements"));
  for (const auto& [name, path] : kForumScreens) add(name, C(path));
  add("LiveActivity", C("community/live"));
  add("GlobalChat", C("community/global-chat"));
  add("FriendlyStaff", C("community/staff"));
  add("Proposals", C("community/proposals"));
  add("AppDirectory", C("community/apps"));
  add("SupportTicketNew", C("community/support/new"));
  add("SupportTicket", C("community/support/:ticketId"));
  add("Proposal", C("community/proposals/:proposalId"));
  add("ProposalOption", C("community/proposals/:proposalId/:optionId"));
  add("Settings", std::move(C("settings/:section?/:manualSection?")
                                .codec("section",
                                       [](const std::string& s) {
                                         return ui::Json(settingsSlugToSection(ui::Json(s)));
                                       },
                                       settingsSectionToSlug)));
  add("Login", C("login"));
  add("OAuthAuthorize", C("oauth/authorize"));
  add("WhatsNew", C("whats-new/:version?"));
  add("Announcements", C("announcements/:slug?"));
  add("Manual", C("manual/:manualSection?"));
  add("FanSurvey", C("fan-survey"));
  add("NationalTeamOverview", C("national-teams"));
  add("Economy", std::move(C("economy")
                               .child("EconomyOverview",
                                      std::move(C(":category?").codec(
                                          "category",
                                          [](const std::string& s) {
                                            return ui::Json(economySlugToFilter(ui::Json(s)));
                                          },
                                          economyFilterToSlug)))
                               .children({{"EconomyBreakdowns", "breakdowns"},
                                          {"EconomyWeekly", "weekly"},
                                          {"EconomySeasons", "seasons"}})));
  {
    C tactics("tactics");
    tactics.children({{"TacticsLibrary", ""}, {"TacticsHistory", "history"}, {"TacticsMatches", "matches"}});
    C hq("");
    hq.children({{"Overview", "overview"},
                 {"Roster", "roster"},
                 {"Staff", "staff"}});
    hq.child("StaffMarket", staffFilterCodec(C("staff-market")));
    hq.children({{"HallOfFame", "hall-of-fame"},
                 {"TeamStatistics", "statistics"},
                 {"Scout", "scout"},
                 {"TeamHistory", "history"},
                 {"Arena", "arena"},
                 {"Trophies", "trophies"},
                 {"News", "news"},
                 {"Chat", "chat"},
                 {"NationalStaff", "national-staff"},
                 {"NationalScouting", "scouting"},
                 {"NationalTeamElection", "election"},
                 {"TransferHistory", "transfers"},
                 {"Friendlies", "friendlies"}});
    hq.child("Tactics", std::move(tactics));
    hq.children({{"TacticEditor", "tactics/:tacticId"},
                 {"TransferList", "transfer-market"},
                 {"JerseyEditor", "jersey"},
                 {"EditTeamInfo", "edit-info"},
                 {"LogoEditor", "logo-editor"},
                 {"BannerEditor", "banner-editor"}});
    hq.child("Schedule", seasonCodec(C("calendar/:season?")));
    hq.child("Headquarters", C("headquarters"));
    C team("team/:teamId");
    team.initial("TeamHeadquarters");
    team.child("TeamList", C("list"));
    team.child("TeamHeadquarters", std::move(hq));
    add("Team", std::move(team));
  }
  return main;
}

std::string joinParams(const ui::Json& params) { return navValueText(params); }

}  // namespace

std::string HfRedirect::toString() const {
  return "HfRedirect(" + name + ", " + joinParams(params ? *params : ui::Json::object()) + ")";
}

bool isUnreleasedHubScreen(const std::string& hub, const std::string& screen,
                           bool unreleasedHubsEnabled) {
  if (unreleasedHubsEnabled) return false;
  return hub == "International" && screen == "InternationalCountryRace";
}

std::unique_ptr<LinkingOptions> buildLinkingOptions(std::vector<NamedPathConfig> main) {
  PathConfig mainConfig;
  mainConfig.screens = std::move(main);
  PathConfig appContent;
  appContent.initialRouteName = "Main";
  appContent.screens.push_back({"Main", std::move(mainConfig)});
  C teamCreate("create-team");
  teamCreate.initial("Setup");
  teamCreate.children({{"Setup", ":studioTab?"},
                       {"LogoEditor", "logo"},
                       {"BannerEditor", "banner"},
                       {"JerseyEditor", "jersey-editor"}});
  std::vector<NamedPathConfig> screens;
  screens.push_back({"AppContent", std::move(appContent)});
  screens.push_back({"TeamCreate", std::move(teamCreate.config)});
  return std::make_unique<LinkingOptions>(std::move(screens), "AppContent");
}

const HfRouteTable& HfRouteTable::shared() {
  static const HfRouteTable* table = new HfRouteTable();
  return *table;
}

HfRouteTable::HfRouteTable() : routeDefs_(buildRouteDefs()) {
  for (std::size_t i = 0; i < routeDefs_.size(); ++i) byName_[routeDefs_[i].name] = i;
  linking_ = buildLinkingOptions(buildMainLinkingScreens());
}

const HfRouteDef* HfRouteTable::operator[](const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &routeDefs_[it->second];
}

std::vector<std::string> HfRouteTable::routeNames() const {
  std::vector<std::string> names;
  names.reserve(routeDefs_.size());
  for (const HfRouteDef& def : routeDefs_) names.push_back(def.name);
  return names;
}

const std::vector<NamedPathConfig>& HfRouteTable::mainLinkingScreens() const {
  return linking_->screens()[0].config.screens[0].config.screens;
}

std::optional<HfNavState> HfRouteTable::synthesizeNestedState(const std::vector<std::string>& chain,
                                                              const ui::Json& params) const {
  auto level = [](HfRoute route) { return HfNavState({std::move(route)}, 0); };
  if (chain.size() == 1 && chain[0] == "Player") return level(parsePlayerRouteState(params));
  if (!chain.empty()) {
    const std::string& last = chain.back();
    if ((last == "Training" || last == "Tactics") && chain.front() != "Player") {
      return level(parseRouteState(last, params));
    }
    if (last == "Community") return level(parseCommunityRouteState(params));
    if (last == "Economy") return level(parseEconomyRouteState(params));
  }
  const PathConfig* config = chain.empty() ? nullptr : findScreenConfig(mainLinkingScreens(), chain[0]);
  for (std::size_t i = 1; config && i < chain.size(); ++i) {
    config = findScreenConfig(config->screens, chain[i]);
  }
  if (!config) return std::nullopt;
  const auto screen = params.is_object() ? params.find("screen") : params.end();
  if (params.is_object() && screen != params.end() && screen->is_string()) {
    const auto inner = params.find("params");
    ui::Json q = inner != params.end() && inner->is_object() ? *inner : ui::Json::object();
    std::vector<std::string> next = chain;
    next.push_back(screen->get<std::string>());
    std::optional<HfNavState> nested = synthesizeNestedState(next, q);
    return level(HfRoute(screen->get<std::string>(), navParams(std::move(q)),
                         nested ? std::make_shared<const HfNavState>(std::move(*nested)) : nullptr));
  }
  if (!config->screens.empty() && config->initialRouteName) {
    std::vector<std::string> next = chain;
    next.push_back(*config->initialRouteName);
    std::optional<HfNavState> nested = synthesizeNestedState(next, ui::Json::object());
    return level(HfRoute(*config->initialRouteName, nullptr,
                         nested ? std::make_shared<const HfNavState>(std::move(*nested)) : nullptr));
  }
  return std::nullopt;
}

}  // namespace hf
