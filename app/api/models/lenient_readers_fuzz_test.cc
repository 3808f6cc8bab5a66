// Random JSON thrown at the record readers: a lenient reader never throws and what it writes
// reads back to the same JSON; a checking reader either builds its record or refuses with a
// ModelReadError. Seeded, so a failure repeats.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/api/models/achievement_unlocks.h"
#include "app/api/models/arena_records.h"
#include "app/api/models/best_teams.h"
#include "app/api/models/bookmark_records.h"
#include "app/api/models/bracket_records.h"
#include "app/api/models/championship_belt.h"
#include "app/api/models/city_appearance.h"
#include "app/api/models/club_legacy.h"
#include "app/api/models/club_timeline.h"
#include "app/api/models/competition_listing.h"
#include "app/api/models/competition_matches.h"
#include "app/api/models/draft_prospect.h"
#include "app/api/models/economy_breakdowns.h"
#include "app/api/models/invite_records.h"
#include "app/api/models/league_records.h"
#include "app/api/models/model_read_error.h"
#include "app/api/models/national_team_ad.h"
#include "app/api/models/personal_calendar.h"
#include "app/api/models/player_history_records.h"
#include "app/api/models/player_outlook.h"
#include "app/api/models/prediction_contest.h"
#include "app/api/models/press_records.h"
#include "app/api/models/proposal_records.h"
#include "app/api/models/scrimmage_records.h"
#include "app/api/models/season_celebration.h"
#include "app/api/models/season_finance.h"
#include "app/api/models/stage_byes.h"
#include "app/api/models/standings_model.h"
#include "app/api/models/survey_records.h"
#include "app/api/models/team_identity_edit.h"
#include "app/api/models/training_records.h"
#include "app/api/models/weekly_baseline.h"

namespace hf {
namespace {

// Keys the readers look for, so random objects hit real fields as well as strangers.
const std::vector<std::string>& keyPool() {
  static const std::vector<std::string> keys = {
      "id", "number", "amount", "category", "income", "expenses", "seasons", "scenery",
      "buildingDesigns", "arena", "gym", "games", "prices", "result", "record", "opponent",
      "totalGames", "timePlayed", "pointGuard", "participants", "breakthroughs", "players",
      "trainings", "changes", "overextension", "noTaxReason", "financialStatus", "salaryFloor",
      "jerseySales", "designs", "owned", "costToLevel", "buildings", "lastTrainingPlayers",
      "currentTraining", "isOffseason", "club", "summary", "league", "bestFinish", "team",
      "trophies", "player", "levels", "nextLevel", "achievements", "unlocks", "candidates",
      "jerseys", "isShared", "x"};
  return keys;
}

ui::Json randomJson(std::mt19937& rng, int depth) {
  const int kind = static_cast<int>(rng() % (depth > 0 ? 9 : 7));
  switch (kind) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return static_cast<int>(rng() % 200) - 100;
    case 3: return std::ldexp(static_cast<double>(rng()), -static_cast<int>(rng() % 40));
    case 4: {
      static const char* texts[] = {"", "12", "1e3", "x", "Tickets", "SeasonOpening", "park",
                                    "dome", "nature", "-0", "NaN", "Infinity", "0x1F", "true"};
      return texts[rng() % (sizeof texts / sizeof *texts)];
    }
    case 5: return 1e308;
    case 6: return static_cast<std::uint64_t>(rng()) << 40;
    case 7: {
      ui::Json list = ui::Json::array();
      for (unsigned i = rng() % 4; i > 0; --i) list.push_back(randomJson(rng, depth - 1));
      return list;
    }
    default: {
      ui::Json object = ui::Json::object();
      for (unsigned i = rng() % 6; i > 0; --i) {
        object[keyPool()[rng() % keyPool().size()]] = randomJson(rng, depth - 1);
      }
      return object;
    }
  }
}

template <class T>
std::pair<const char*, std::function<void(const ui::Json&)>> lenient(const char* name) {
  return {name, [](const ui::Json& input) {
            const ui::Json written = T::fromJson(input).toJson();
            EXPECT_EQ(T::fromJson(written).toJson(), written) << input.dump();
          }};
}

TEST(LenientReaders, NeverThrowOnRandomInputAndRoundTrip) {
  const std::vector<std::pair<const char*, std::function<void(const ui::Json&)>>> readers = {
      lenient<SeasonFinances>("SeasonFinances"),
      lenient<WeeklyBaseline>("WeeklyBaseline"),
      lenient<OverextensionTaxInfo>("OverextensionTaxInfo"),
      lenient<SalesBreakdown>("SalesBreakdown"),
      lenient<SalariesBreakdown>("SalariesBreakdown"),
      lenient<ArenaPriceHistory>("ArenaPriceHistory"),
      lenient<ArenaDesignCatalog>("ArenaDesignCatalog"),
      lenient<ArenaAttendance>("ArenaAttendance"),
      lenient<BuildingList>("BuildingList"),
      lenient<Training>("Training"),
      lenient<TrainingOverview>("TrainingOverview"),
      lenient<TrainingHistory>("TrainingHistory"),
      lenient<TrainingHistoryParticipant>("TrainingHistoryParticipant"),
      lenient<NationalTeamTrainingHistory>("NationalTeamTrainingHistory"),
      lenient<SeasonCelebration>("SeasonCelebration"),
      lenient<NationalTeamAd>("NationalTeamAd"),
      lenient<ApiBookmarks>("ApiBookmarks"),
      lenient<ClubTimeline>("ClubTimeline"),
      lenient<RetiredJerseys>("RetiredJerseys"),
      lenient<HomegrownPlayers>("HomegrownPlayers"),
      lenient<UnlockedAchievements>("UnlockedAchievements"),
      lenient<UnseenUnlocks>("UnseenUnlocks"),
      lenient<ClubSharing>("ClubSharing"),
      lenient<TransferEstimate>("TransferEstimate"),
      lenient<PlayerInjuryHistoryEntry>("PlayerInjuryHistoryEntry"),
      lenient<PlayerTransferHistoryEntry>("PlayerTransferHistoryEntry"),
      lenient<Prospect>("Prospect"),
      lenient<ScrimmageOffers>("ScrimmageOffers"),
      lenient<BookedScrimmage>("BookedScrimmage"),
      lenient<ScrimmagePlayWindow>("ScrimmagePlayWindow"),
      lenient<FriendlyEligibility>("FriendlyEligibility"),
      lenient<Bracket>("Bracket"),
      lenient<CompetitionListing>("CompetitionListing"),
      lenient<CompetitionMatches>("CompetitionMatches"),
      lenient<StageByes>("StageByes"),
      lenient<Standings>("Standings"),
      lenient<LeagueInjuries>("LeagueInjuries"),
      lenient<SalaryStats>("SalaryStats"),
      lenient<PromotionRace>("PromotionRace"),
      lenient<PredictionContest>("PredictionContest"),
      lenient<PredictionLeaderboard>("PredictionLeaderboard"),
      lenient<ChampionshipBelt>("ChampionshipBelt"),
      lenient<TeamChampionshipBelt>("TeamChampionshipBelt"),
      lenient<BestTeams>("BestTeams"),
      lenient<TruncatedCalendarSource>("TruncatedCalendarSource"),
      lenient<FanSurvey>("FanSurvey"),
      lenient<InviteCode>("InviteCode"),
      lenient<PressPost>("PressPost"),
      lenient<PressPostAuthor>("PressPostAuthor"),
      lenient<PressFeed>("PressFeed"),
      lenient<CommentThread>("CommentThread"),
      lenient<ProposalBoard>("ProposalBoard"),
      {"CheatReportSummary", [](const ui::Json& input) { CheatReportSummary::fromJson(input); }},
  };
  std::mt19937 rng(20240611);
  for (int round = 0; round < 100; ++round) {
    const ui::Json input = randomJson(rng, 4);
    for (const auto& [name, check] : readers) {
      EXPECT_NO_THROW(check(input)) << name << ": " << input.dump();
    }
    // Wrapped so the named fields hold the random value.
    for (const char* key : {"seasons", "games", "trainings", "changes", "buildings", "managers",
                            "achievements", "unlocks", "candidates", "players", "posts",
                            "comments", "proposals", "reports"}) {
      const ui::Json wrapped = {{key, ui::Json::array({input, input})}};
      for (const auto& [name, check] : readers) {
        EXPECT_NO_THROW(check(wrapped)) << name << ": " << wrapped.dump();
      }
    }
  }
}

TEST(CheckingReaders, BuildOrRefuseWithTheirErrorOnRandomInput) {
  std::mt19937 rng(7);
  int built = 0;
  for (int round = 0; round < 2000; ++round) {
    ui::Json input = randomJson(rng, 3);
    if (round % 2 == 0) input = {{"scenery", "park"}, {"buildingDesigns", input}};
    try {
      const CityAppearance read = CityAppearance::fromJson(input);
      EXPECT_EQ(CityAppearance::fromJson(read.toJson()), read) << input.dump();
      ++built;
    } catch (const ModelReadError&) {
    }
  }
  EXPECT_GT(built, 0);
}

}  // namespace
}  // namespace hf
