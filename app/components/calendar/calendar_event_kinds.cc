#include "app/components/calendar/calendar_event_kinds.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"

namespace hf {
namespace {

struct Row {
  const char* kind;
  CalendarEventMeta meta;
};

CalendarEventManual manual(const char* section, const char* message, const char* title) {
  return {section, message, title};
}

const std::vector<Row>& kindTable() {
  static const std::vector<Row> rows = {
      {"ClubMatch", {"team.clubMatch", "team.scheduledClubFixture", 60032, "basketball-outline", {}}},
      {"NationalTeamMatch",
       {"team.nationalTeamMatch", "team.scheduledNationalTeamFixture", 60434, "flag-outline", {}}},
      {"DailyUpdate",
       {"team.dailyUpdate", "team.worldAndRosterProcessing", 60951, "refresh-circle-outline", {}}},
      {"Training",
       {"team.training", "team.weeklyPlayerDevelopment", 60020, "barbell-outline",
        manual("training", "team.trainingExplained", "team.training")}},
      {"EconomyUpdate",
       {"team.economyUpdate", "team.weeklyFinancesAndArenaIncome", 61223, "wallet-outline",
        manual("economy", "team.economyUpdateExplained", "team.economyUpdate")}},
      {"StaffUpdate",
       {"team.staffUpdate", "team.staffContractsAndMarketUpdate", 60083, "briefcase-outline",
        manual("staff", "team.staffUpdateExplained", "team.staffUpdate")}},
      {"CompetitionUpdate",
       {"team.competitionStage", "team.fixturesRoundsAndBracketsAdvance", 61187, "trophy-outline",
        {}}},
      {"RankingsUpdate",
       {"team.rankingsUpdate", "team.globalLeaderboardsRefresh", 60902, "podium-outline", {}}},
      {"LeagueRegularSeason",
       {"team.leagueRegularSeason", "team.theLeagueScheduleGetsUnderway", 60119,
        "calendar-outline",
        manual("standings", "team.leagueRegularSeasonExplained", "team.leagueRegularSeason")}},
      {"LeaguePlayoffs",
       {"team.leaguePlayoffs", "team.theChampionshipBracketGetsUnderway", 60488,
        "git-network-outline",
        manual("standings", "team.leaguePlayoffsExplained", "team.leaguePlayoffs")}},
      {"LeaguePlayouts",
       {"team.leaguePlayouts", "team.theRelegationBracketGetsUnderway", 61109,
        "swap-vertical-outline",
        manual("standings", "team.leaguePlayoutsExplained", "team.leaguePlayouts")}},
      {"LeagueFinals",
       {"team.leagueFinals", "team.theLeagueTitleSeriesGetsUnderway", 61187, "trophy-outline",
        manual("standings", "team.leagueFinalsExplained", "team.leagueFinals")}},
      {"NationalTeamRankings",
       {"team.nationalRankings", "team.nationalTeamRatingsAndWorldRankings", 60902,
        "podium-outline", {}}},
      {"NationalTeamDraw",
       {"team.nationalTeamDraw", "team.championshipDrawOrRoundAdvancement", 60488,
        "git-network-outline",
        manual("nationalTeams", "team.nationalTeamDrawExplained", "team.nationalTeamDraw")}},
      {"NationalTeamElectionOpening",
       {"team.nationalTeamElectionOpening", "team.candidatesRegisterAndTheCountrySUsersVote",
        60752, "megaphone-outline",
        manual("nationalTeams", "team.electionOpeningExplained",
               "team.nationalTeamElectionOpening")}},
      {"NationalTeamElectionCut",
       {"team.nationalTeamElectionCut",
        "team.withTenOrMoreVotesOnlyTheFrontRunnersStayInTheRace", 60422, "filter-outline",
        manual("nationalTeams", "team.electionCutExplained", "team.nationalTeamElectionCut")}},
      {"NationalTeamElectionResult",
       {"team.nationalTeamElectionResult",
        "team.votingClosesAndTheWinnerTakesOverTheNationalTeam", 60998, "ribbon-outline",
        manual("nationalTeams", "team.electionResultExplained",
               "team.nationalTeamElectionResult")}},
      {"AllStarContest",
       {"team.allStar", "team.allStarProgrammeUpdate", 61082, "star-outline",
        manual("allStarGame", "team.allStarExplained", "team.allStar")}},
      {"Draft",
       {"team.newDraftCandidates", "team.draftClassAndSelectionUpdate", 60836, "people-outline",
        manual("draft", "team.newDraftCandidatesExplained", "team.newDraftCandidates")}},
      {"PlayOffTradeDeadline",
       {"team.playoffDeadline", "team.finalTransferWindow", 60617, "lock-closed-outline",
        manual("transferList", "team.playoffDeadlineExplained", "team.playoffDeadline")}},
      {"BestTradeDeadline",
       {"team.hk3Deadline", "team.hoopforgeBestRosterLock", 60617, "lock-closed-outline",
        manual("hoopforgesBest", "team.bestDeadlineExplained", "team.hk3Deadline")}},
      {"MadnessTradeDeadline",
       {"team.hfmDeadline", "team.hoopforgeMadnessRosterLock", 60617, "lock-closed-outline",
        manual("hoopforgeMadness", "team.madnessDeadlineExplained", "team.hfmDeadline")}},
      {"SeasonStarted",
       {"team.seasonStarts", "team.openingDayOfTheSeason", 60879, "play-circle-outline",
        manual("seasonCycle", "team.seasonStartedExplained", "team.seasonStarts")}},
      {"SeasonEnded",
       {"team.seasonEnds", "team.closingDayOfTheSeason", 61089, "stop-circle-outline",
        manual("seasonCycle", "team.seasonEndedExplained", "team.seasonEnds")}},
      {"Offseason",
       {"team.estimatedOffseason", "team.closingDayOfTheSeason", 60551, "hourglass-outline",
        manual("seasonCycle", "team.offseasonExplained", "other.offseason")}},
      {"Custom", {"team.personalEvent", "team.personalCalendarEvent", 60119, "calendar-outline", {}}},
  };
  return rows;
}

std::optional<std::string> lookup(std::string_view key,
                                  std::initializer_list<std::pair<const char*, const char*>> table) {
  for (const auto& [from, to] : table) {
    if (key == from) return std::string(to);
  }
  return std::nullopt;
}

constexpr const char* kIcons = "assets/calendar/icons/";

}  // namespace

const CalendarEventMeta* calendarEventMeta(std::string_view kind) {
  for (const Row& row : kindTable()) {
    if (kind == row.kind) return &row.meta;
  }
  return nullptr;
}

std::string calendarEventLabel(std::string_view kind) {
  const CalendarEventMeta* meta = calendarEventMeta(kind);
  return meta ? translate(meta->labelKey) : std::string(kind);
}

std::optional<std::string> leagueStageLabel(std::string_view kind) {
  const auto key = lookup(kind, {{"LeagueRegularSeason", "team.regularSeason"},
                                 {"LeaguePlayoffs", "team.playoffs"},
                                 {"LeaguePlayouts", "team.playouts"},
                                 {"LeagueFinals", "team.finals"}});
  if (!key) return std::nullopt;
  return translate(*key);
}

std::optional<std::string> tradeDeadlineCompetitionType(std::string_view kind) {
  return lookup(kind, {{"PlayOffTradeDeadline", "League"},
                       {"BestTradeDeadline", "Best"},
                       {"MadnessTradeDeadline", "Madness"}});
}

bool isMatchKind(std::string_view kind) {
  return kind == "ClubMatch" || kind == "NationalTeamMatch";
}

bool isLeagueStageKind(std::string_view kind) {
  return kind == "LeagueRegularSeason" || kind == "LeaguePlayoffs" || kind == "LeaguePlayouts" ||
         kind == "LeagueFinals";
}

std::optional<std::string> calendarEventIconAsset(std::string_view kind) {
  const auto file = lookup(
      kind, {{"Training", "event-training.webp"},
             {"Draft", "event-draft.webp"},
             {"StaffUpdate", "event-staff.webp"},
             {"EconomyUpdate", "event-economy.webp"},
             {"CompetitionUpdate", "event-competition-stage.webp"},
             {"LeagueRegularSeason", "event-competition-stage.webp"},
             {"LeaguePlayoffs", "event-competition-stage.webp"},
             {"LeaguePlayouts", "event-competition-stage.webp"},
             {"LeagueFinals", "event-competition-stage.webp"},
             {"RankingsUpdate", "event-rankings.webp"},
             {"NationalTeamMatch", "event-national.webp"},
             {"NationalTeamRankings", "event-national.webp"},
             {"NationalTeamDraw", "event-national.webp"},
             {"NationalTeamElectionOpening", "event-national.webp"},
             {"NationalTeamElectionCut", "event-national.webp"},
             {"NationalTeamElectionResult", "event-national.webp"},
             {"AllStarContest", "event-allstar.webp"},
             {"PlayOffTradeDeadline", "event-deadline.webp"},
             {"BestTradeDeadline", "event-deadline.webp"},
             {"MadnessTradeDeadline", "event-deadline.webp"},
             {"SeasonStarted", "event-season-start.webp"},
             {"Custom", "event-season-start.webp"},
             {"SeasonEnded", "event-season-end.webp"},
             {"Offseason", "event-offseason.webp"},
             {"RestDay", "event-offseason.webp"}});
  if (!file) return std::nullopt;
  return kIcons + *file;
}

std::optional<std::string> customEventIconAsset(const std::optional<std::string>& icon) {
  if (!icon) return std::nullopt;
  const auto file = lookup(*icon, {{"Calendar", "event-season-start.webp"},
                                   {"Basketball", "event-allstar.webp"},
                                   {"Trophy", "event-competition-stage.webp"},
                                   {"Training", "event-training.webp"},
                                   {"Economy", "event-economy.webp"},
                                   {"Staff", "event-staff.webp"},
                                   {"Star", "event-allstar.webp"},
                                   {"Reminder", "event-deadline.webp"}});
  if (!file) return std::nullopt;
  return kIcons + *file;
}

std::optional<std::string> calendarEventInfoLabel(std::string_view kind) {
  const CalendarEventMeta* meta = calendarEventMeta(kind);
  if (!meta || !meta->manual) return std::nullopt;
  return translate("team.calendarEventInfoLabel",
                   {{"eventTitle", translate(meta->manual->titleKey)}});
}

}  // namespace hf
