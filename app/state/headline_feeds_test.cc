#include "app/state/headline_feeds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/api/errors.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

HeadlineItem item(std::string id, std::string teamId = "t1") {
  HeadlineItem h;
  h.id = std::move(id);
  h.teamId = std::move(teamId);
  return h;
}

std::vector<std::string> idsOf(const std::vector<HeadlineItem>* items) {
  std::vector<std::string> ids;
  if (items) {
    for (const auto& i : *items) ids.push_back(i.id);
  }
  return ids;
}

struct MyFeedFixture {
  MyFeedFixture() {
    controller = std::make_unique<MyHeadlinesFeedController>(
        [this](std::string teamId) {
          reads.push_back(teamId);
          answers.emplace_back();
          return answers.back().future();
        },
        [](const HeadlineItem& h) { return h.teamId; }, connection.get());
  }
  ~MyFeedFixture() { controller->dispose(); }
  void answer(std::size_t i, std::vector<HeadlineItem> items) {
    answers.at(i).complete(std::move(items));
    fakeLoop().flushMicrotasks();
  }
  void update(const std::string& teamId) { testing::deliver(*connection, "UpdateTeamHeadlines", Json{{"teamId", teamId}}); }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::vector<std::string> reads;
  std::deque<ui::Completer<std::vector<HeadlineItem>>> answers;
  std::unique_ptr<MyHeadlinesFeedController> controller;
};

TEST(MyHeadlinesFeed, ReadsOncePerTeamAndLanguageKeepingItemsAcrossALanguageChange) {
  MyFeedFixture f;
  f.controller->configure("en", "t1");
  f.controller->configure("en", "t1");
  EXPECT_EQ(f.reads, std::vector<std::string>{"t1"});
  EXPECT_EQ(f.controller->items(), nullptr);
  f.answer(0, {item("h1")});
  f.controller->configure("fr", "t1");
  EXPECT_EQ(f.reads.size(), 2u);
  EXPECT_EQ(idsOf(f.controller->items()), std::vector<std::string>{"h1"});  // still shown
  f.answer(1, {item("h1-fr")});
  EXPECT_EQ(idsOf(f.controller->items()), std::vector<std::string>{"h1-fr"});

  f.controller->configure("fr", "t2");  // a new team clears the items
  EXPECT_EQ(f.controller->items(), nullptr);
  f.answer(2, {item("t2-h")});
  EXPECT_EQ(idsOf(f.controller->items()), std::vector<std::string>{"t2-h"});
}

TEST(MyHeadlinesFeed, FollowsUpdatesOfTheTeamsItsItemsName) {
  MyFeedFixture f;
  f.controller->configure("en", "t1");
  f.answer(0, {item("h1", "t1"), item("h2", "rival")});
  f.update("unrelated");
  EXPECT_EQ(f.reads.size(), 1u);
  f.update("rival");
  EXPECT_EQ(f.reads.size(), 2u);

  // Hidden: an update only marks the feed stale; showing it again reads once.
  f.controller->setVisible(false);
  f.update("t1");
  f.update("t1");
  EXPECT_EQ(f.reads.size(), 2u);
  f.controller->setVisible(true);
  f.controller->setVisible(true);
  EXPECT_EQ(f.reads.size(), 3u);
}

TEST(MyHeadlinesFeed, WithoutATeamShowsAnEmptyListAndFollowsNothing) {
  MyFeedFixture f;
  f.controller->configure("en", std::nullopt);
  ASSERT_NE(f.controller->items(), nullptr);
  EXPECT_TRUE(f.controller->items()->empty());
  f.update("t1");
  EXPECT_TRUE(f.reads.empty());
}

TEST(MyHeadlinesFeed, AFailedReadKeepsTheItemsAndOnlyTheLatestReadApplies) {
  MyFeedFixture f;
  f.controller->configure("en", "t1");
  f.answer(0, {item("h1")});
  f.controller->refresh();
  f.controller->refresh();
  f.answers[1].completeError(ApiError("Boom", "old"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.controller->error(), nullptr);  // a superseded read
  f.answers[2].completeError(ApiError("Boom", "latest"));
  fakeLoop().flushMicrotasks();
  EXPECT_NE(f.controller->error(), nullptr);
  EXPECT_EQ(idsOf(f.controller->items()), std::vector<std::string>{"h1"});
}

// ---- Team headlines --------------------------------------------------------------------------

struct TeamFixture {
  TeamFixture() {
    controller = std::make_unique<TeamHeadlinesController>(
        [this](std::string teamId, int offset, int size) {
          reads.push_back(teamId + "@" + std::to_string(offset) + "+" + std::to_string(size));
          answers.emplace_back();
          return answers.back().future();
        },
        connection.get());
  }
  ~TeamFixture() { controller->dispose(); }
  // A page of `count` new items numbered from `first`, as the server would page them.
  void answer(int first, int count, bool hasMore, int nextOffset) {
    TeamHeadlinesPage page;
    for (int i = first; i < first + count; ++i) page.items.push_back(item("h" + std::to_string(i)));
    page.hasMore = hasMore;
    page.nextOffset = nextOffset;
    answers.at(reads.size() - 1).complete(std::move(page));
    fakeLoop().flushMicrotasks();
  }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::vector<std::string> reads;
  std::deque<ui::Completer<TeamHeadlinesPage>> answers;
  std::unique_ptr<TeamHeadlinesController> controller;
};

TEST(TeamHeadlines, PagesOnAndReloadsWhatIsShown) {
  TeamFixture f;
  f.controller->configure("en", "t1");
  f.answer(0, 10, true, 10);
  f.controller->loadMore();
  f.controller->loadMore();  // one next page at a time
  f.answer(10, 10, true, 20);
  EXPECT_EQ(f.controller->items()->size(), 20u);
  // A page whose items are all held adds nothing but still advances the offset.
  f.controller->loadMore();
  TeamHeadlinesPage repeats;
  repeats.items = {item("h3"), item("h3"), item("h19")};
  repeats.hasMore = true;
  repeats.nextOffset = 30;
  f.answers.back().complete(repeats);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.controller->items()->size(), 20u);
  EXPECT_EQ(f.controller->offset(), 30);

  f.controller->refresh();
  EXPECT_EQ(f.reads.back(), "t1@0+20");
  f.answer(0, 40, true, 40);
  f.controller->loadMore();
  f.answer(40, 5, false, 45);  // fewer than asked: paging ends
  EXPECT_FALSE(f.controller->hasMore());
  f.controller->refresh();
  EXPECT_EQ(f.reads.back(), "t1@0+30");
  EXPECT_EQ(f.reads, (std::vector<std::string>{"t1@0+10", "t1@10+10", "t1@20+10", "t1@0+20",
                                               "t1@40+10", "t1@0+30"}));
}

TEST(TeamHeadlines, RetryAfterAFailedNextPageReadsThatPageAgain) {
  TeamFixture f;
  f.controller->configure("en", "t1");
  f.answer(0, 10, true, 10);
  f.controller->loadMore();
  f.answers.back().completeError(ApiError("Boom", "x"));
  fakeLoop().flushMicrotasks();
  EXPECT_NE(f.controller->error(), nullptr);
  EXPECT_EQ(f.controller->items()->size(), 10u);
  f.controller->retry();
  EXPECT_EQ(f.reads.back(), "t1@10+10");
  f.answers.back().completeError(ApiError("Boom", "y"));
  fakeLoop().flushMicrotasks();
  f.controller->refresh();
  f.answers.back().completeError(ApiError("Boom", "z"));
  fakeLoop().flushMicrotasks();
  f.controller->retry();  // the last failure was the first page
  EXPECT_EQ(f.reads.back(), "t1@0+10");
}

TEST(TeamHeadlines, ARefreshSupersedesARunningNextPageAndUpdatesOfTheTeamReload) {
  TeamFixture f;
  f.controller->configure("en", "t1");
  f.answer(0, 10, true, 10);
  f.controller->loadMore();
  testing::deliver(*f.connection, "UpdateTeamHeadlines", Json{{"teamId", "t1"}});
  EXPECT_FALSE(f.controller->loadingMore());
  EXPECT_EQ(f.reads.back(), "t1@0+10");
  f.answers[1].complete(TeamHeadlinesPage{{item("late")}, true, 20});  // the superseded page
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.controller->items()->size(), 10u);
  testing::deliver(*f.connection, "UpdateTeamHeadlines", Json{{"teamId", "other"}});
  EXPECT_EQ(f.reads.size(), 3u);
}

class TeamHeadlinesReadTest : public testing::EndpointTest {};

TEST_F(TeamHeadlinesReadTest, PagesByRawHeadlinesEvenWhenNoneCanBePhrased) {
  struct Case {
    const char* name;
    int raw;
    bool hasMore;
  };
  const Case cases[] = {{"a full page", 3, true}, {"a short page ends paging", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = readTeamHeadlines("t1", 10 * c.raw, 3);
    Json headlines = Json::array();
    for (int i = 0; i < c.raw; ++i) headlines.push_back(Json{{"id", "h" + std::to_string(i)}, {"type", "Unknown"}});
    answer(Json{{"headlines", headlines}});
    ASSERT_TRUE(read.isCompleted());
    const std::size_t last = http_->requests.size() - 1;
    EXPECT_EQ(path(last), "/headline/GetTeamHeadlines");
    EXPECT_EQ(body(last), (Json{{"teamId", "t1"}, {"offset", 10 * c.raw}, {"size", 3}}));
    EXPECT_EQ(read.peek().hasMore, c.hasMore);
    EXPECT_EQ(read.peek().nextOffset, 10 * c.raw + c.raw);
    EXPECT_TRUE(read.peek().items.empty());
  }
}

}  // namespace
}  // namespace hf
