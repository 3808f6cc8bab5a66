#include "app/state/news_spoilers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/config/storage.h"
#include "app/state/match_results.h"
#include "app/state/providers_test_support.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

constexpr std::int64_t kSince = 1709251200000;  // 2024-03-01T00:00:00Z

TeamCalendarMatch calendarMatch(std::string id, std::string scheduledAt, std::optional<std::string> finishedAt,
                                std::vector<std::string> teams) {
  TeamCalendarMatch m;
  m.id = std::move(id);
  m.scheduledAt = std::move(scheduledAt);
  m.finishedAt = std::move(finishedAt);
  for (std::string& team : teams) {
    ScheduleMatchTeam side;
    side.teamId = std::move(team);
    m.matchTeams.push_back(std::move(side));
  }
  return m;
}

TEST(NewsSpoilers, ResultAchievements) {
  EXPECT_TRUE(isResultAchievement({}));
  EXPECT_TRUE(isResultAchievement({"BlowoutWin", "x"}));
  EXPECT_TRUE(isResultAchievement({"Mvp"}));
  EXPECT_FALSE(isResultAchievement({"FirstSigning"}));
  EXPECT_FALSE(isResultAchievement({"x", "Mvp"}));
}

TEST(NewsSpoilers, CalendarWindowStartsBeforeSinceInYearSteps) {
  // Three weeks before the date: one read from the day before since's UTC date.
  auto steps = newsCalendarSteps("2024-03-10", 1708268400000);  // 2024-02-18T15:00Z
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].first, "2024-02-17");
  // Two years before: three reads, each starting where the previous one ended.
  steps = newsCalendarSteps("2024-03-10", 1646924400000);  // 2022-03-10T15:00Z
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].first, "2022-03-09");
  EXPECT_EQ(steps[0].second, "2023-03-09");
  EXPECT_EQ(steps[1].first, steps[0].second);
  EXPECT_EQ(steps[2].first, steps[1].second);
  // A since inside the default window changes nothing.
  EXPECT_EQ(newsCalendarSteps("2024-03-10", kSince + 7 * 86400000LL), newsCalendarSteps("2024-03-10", std::nullopt));
  EXPECT_THROW(newsCalendarSteps("soon", std::nullopt), ui::FormatException);
}

class NewsSpoilersTest : public ::testing::Test {
 protected:
  NewsSpoilersTest() {
    store.setString(std::string(kStoredRevealsPrefix) + "u1",
                    ui::jsonEncode(AccountReveals{{"match:seen"}, kSince}.toJson()))
        .ignore();
    SitePreferences prefs;
    prefs.hideGameScores = true;
    auto overrides = testing::baseOverrides(connection.get(), prefs);
    overrides.push_back(matchResultsStoreProvider.overrideWithValue(matchResultsStoreOver(&store)));
    overrides.push_back(revealStateApiProvider.overrideWithValue(
        [](std::vector<std::string>, std::optional<std::int64_t>) {
          return ui::Future<AccountReveals>::value(AccountReveals{{"match:seen"}, kSince});
        }));
    overrides.push_back(newsCalendarReaderProvider.overrideWithValue(
        NewsCalendarReader([this](std::string teamId, TeamCalendarQuery query) {
          queries.emplace_back(teamId, query);
          reads.emplace_back();
          return reads.back().future();
        })));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
  }

  // Answers every pending read with `matches` (as one day).
  void answerReads(const std::vector<TeamCalendarMatch>& matches) {
    TeamCalendarDay day;
    day.date = "2024-03-10";
    for (const TeamCalendarMatch& m : matches) {
      TeamCalendarEvent event;
      event.type = "ClubMatch";
      event.match = m;
      day.events.push_back(std::move(event));
    }
    while (answered < reads.size()) reads[answered++].complete({day});
    fakeLoop().flushMicrotasks();
  }

  bool hidden(const ResultNewsKey& key) { return container->read(resultNewsHiddenProvider(key)); }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  MemoryKeyValueStore store;
  std::vector<std::pair<std::string, TeamCalendarQuery>> queries;
  std::deque<ui::Completer<std::vector<TeamCalendarDay>>> reads;
  std::size_t answered = 0;
  std::unique_ptr<ui::ProviderContainer> container;
};

const std::vector<TeamCalendarMatch> kListed = {
    calendarMatch("own", "2024-03-10T10:00:00Z", "2024-03-10T12:00:00Z", {"t1", "x"}),
    calendarMatch("other", "2024-03-10T09:00:00Z", "2024-03-10T09:30:00Z", {"a", "b"}),
    calendarMatch("seen", "2024-03-10T08:00:00Z", "2024-03-10T08:30:00Z", {"t1", "y"}),
    calendarMatch("old", "2024-02-28T08:00:00Z", "2024-02-28T09:00:00Z", {"t1", "z"}),
};

TEST_F(NewsSpoilersTest, NothingIsHiddenWithoutUserTeamsOrWithScoresShown) {
  const ResultNewsKey key{.matchId = "own", .publishedAt = "2024-03-10T13:00:00Z"};
  EXPECT_FALSE(hidden(key));  // signed out
  testing::auth(*container).set(testing::signedIn("u1", {}));
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(hidden(key));  // no teams
  testing::auth(*container).set(testing::signedIn("u1", {testing::managedTeam("t1")}));
  fakeLoop().flushMicrotasks();
  SitePreferences shown;
  shown.hideGameScores = false;
  testing::preferences(*container).set(shown);
  EXPECT_FALSE(hidden(key));
  EXPECT_TRUE(queries.empty());
}

TEST_F(NewsSpoilersTest, JudgesItemsAgainstTheUsersMatchesOfTheDay) {
  testing::auth(*container).set(
      testing::signedIn("u1", {testing::managedTeam("t1"), testing::managedTeam("t2")}));
  const auto keepReveals = container->listen(matchResultsProvider, [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  const ResultNewsKey probe{.publishedAt = "2024-03-10T13:00:00Z"};
  const auto keep = container->listen(resultNewsHiddenProvider(probe), [](const auto*, const auto&) {});
  EXPECT_TRUE(container->read(resultNewsHiddenProvider(probe)));  // still loading
  ASSERT_EQ(queries.size(), 2u);  // one read per user team
  EXPECT_EQ(queries[0].second.types, (std::vector<std::string>{"ClubMatch", "NationalTeamMatch"}));
  answerReads(kListed);

  struct Case {
    const char* name;
    ResultNewsKey key;
    bool hidden;
  };
  const Case cases[] = {
      {"own match", {.matchId = "own", .publishedAt = "2024-03-10T13:00:00Z"}, true},
      {"another club's match", {.matchId = "other", .publishedAt = "2024-03-10T13:00:00Z"}, false},
      {"revealed match", {.matchId = "seen", .publishedAt = "2024-03-10T13:00:00Z"}, false},
      {"own match finished before since", {.matchId = "old", .publishedAt = "2024-03-10T13:00:00Z"}, false},
      {"unlisted match of another club",
       {.matchId = "gone", .publishedAt = "2024-03-10T13:00:00Z", .teamId = "x9"}, false},
      {"unlisted match of a user team",
       {.matchId = "gone", .publishedAt = "2024-03-10T13:00:00Z", .teamId = "t2"}, true},
      {"unlisted match, no team", {.matchId = "gone", .publishedAt = "2024-03-10T13:00:00Z"}, true},
      {"no match, after the own match finished", {.publishedAt = "2024-03-10T13:00:00Z"}, true},
      {"no match, before the own match finished", {.publishedAt = "2024-03-10T11:00:00Z"}, false},
      {"no match, after the own match was scheduled",
       {.publishedAt = "2024-03-10T11:00:00Z", .scheduledStamp = true}, true},
      {"no match, about a user team without matches",
       {.publishedAt = "2024-03-10T13:00:00Z", .teamId = "t2"}, false},
      {"no match, about another club", {.publishedAt = "2024-03-10T13:00:00Z", .teamId = "x9"}, true},
      {"published before since", {.matchId = "own", .publishedAt = "2024-02-20T10:00:00Z"}, false},
      {"unparsable publication time", {.matchId = "own", .publishedAt = "yesterday"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hidden(c.key), c.hidden);
  }

  // A scheduled stamp lets an item published before since be judged.
  const ResultNewsKey early{.matchId = "own", .publishedAt = "2024-02-20T10:00:00Z", .scheduledStamp = true};
  const auto keepEarly = container->listen(resultNewsHiddenProvider(early), [](const auto*, const auto&) {});
  answerReads(kListed);
  EXPECT_TRUE(container->read(resultNewsHiddenProvider(early)));
}

TEST_F(NewsSpoilersTest, AFailedReadHidesTheDayUntilAScheduleUpdateOfAUserTeam) {
  testing::auth(*container).set(testing::signedIn("u1", {testing::managedTeam("t1")}));
  fakeLoop().flushMicrotasks();
  const ResultNewsKey key{.publishedAt = "2024-03-10T11:00:00Z"};
  const auto keep = container->listen(resultNewsHiddenProvider(key), [](const auto*, const auto&) {});
  ASSERT_EQ(reads.size(), 1u);
  reads[0].completeError(std::make_exception_ptr(std::runtime_error("offline")));
  answered = 1;
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(container->read(resultNewsHiddenProvider(key)));

  testing::deliver(*connection, "UpdateTeamSchedule", Json{{"teamId", "someone-else"}});
  EXPECT_EQ(reads.size(), 1u);
  testing::deliver(*connection, "UpdateTeamSchedule", Json{{"teamId", "t1"}});
  ASSERT_EQ(reads.size(), 2u);
  answerReads(kListed);
  EXPECT_FALSE(container->read(resultNewsHiddenProvider(key)));  // "own" finished at 12:00
}

}  // namespace
}  // namespace hf
