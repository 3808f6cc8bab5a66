// Change events of writes and the bookmark scope.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

#include "app/api/api_test_support.h"
#include "app/api/bookmark_scope.h"
#include "app/api/change_events.h"
#include "app/api/manager_name_events.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using testing::FakeHttpTransport;
using testing::fakeLoop;

TEST(ChangeEvents, GuardedEventsCallEveryListenerOthersStopAtAThrow) {
  struct Case {
    const char* name;
    std::function<ui::Subscription(std::function<void()>)> add;
    std::function<void()> emit;
    bool guarded;
  };
  const Case cases[] = {
      {"tactic", addTacticListener, notifyTacticChanged, true},
      {"national team advert", addNationalTeamAdListener, notifyNationalTeamAdChanged, true},
      {"player",
       [](std::function<void()> l) {
         return addPlayerChangeListener([l](const PlayerChange&) { l(); });
       },
       [] { notifyPlayerChange("p1", "updated"); }, true},
      {"jersey", addJerseyListener, [] { notifyJerseyChanged("t1"); }, false},
      {"manager name", addManagerNameListener, emitManagerNameRequired, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> calls;
    auto first = c.add([&] {
      calls.push_back(1);
      throw std::runtime_error("boom");
    });
    auto second = c.add([&] { calls.push_back(2); });
    if (c.guarded) {
      EXPECT_NO_THROW(c.emit());
      EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    } else {
      EXPECT_THROW(c.emit(), std::runtime_error);
      EXPECT_EQ(calls, (std::vector<int>{1}));
    }
    first.reset();
    calls.clear();
    c.emit();
    EXPECT_EQ(calls, (std::vector<int>{2}));
  }
}

TEST(ChangeEvents, JerseyRevisionCountsPerTeamBeforeTheListenersHear) {
  const std::int64_t before = jerseyRevision("team-a");
  std::int64_t heard = -1;
  auto listening = addJerseyListener([&] { heard = jerseyRevision("team-a"); });
  notifyJerseyChanged("team-a");
  EXPECT_EQ(heard, before + 1);
  EXPECT_EQ(jerseyRevision("team-never-changed"), 0);
}

TEST(ChangeEvents, PlayerListenerAddedDuringAPassWaitsForTheNext) {
  std::vector<PlayerChange> heard;
  ui::Subscription late;
  auto first = addPlayerChangeListener([&](const PlayerChange& change) {
    if (!late) late = addPlayerChangeListener([&](const PlayerChange& c) { heard.push_back(c); });
    heard.push_back(change);
  });
  notifyPlayerChange("p1", "fired");
  EXPECT_EQ(heard.size(), 1u);
  notifyPlayerChange("p2", "updated", 7);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2], (PlayerChange{.playerId = "p2", .kind = "updated", .number = 7}));
}

class BookmarkScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = installApiClient(testing::makeTestClient(http_));
    bookmarkScope().select(std::nullopt, std::nullopt);
  }
  void TearDown() override { installApiClient(std::move(previous_)); }

  // Reads the bookmarks of the owner team (none: no parameters) and answers it.
  void readBookmarks(const std::optional<std::string>& ownerTeamId) {
    const ui::Json params = ownerTeamId ? ui::Json{{"ownerTeamId", *ownerTeamId}} : ui::Json();
    auto read = readPost<ui::Json>("/bookmark/GetMyBookmarks", params, nullptr,
                                   {.holdUntil = [](const ui::Json&) {
                                     return std::optional<std::int64_t>(INT64_MAX);
                                   }});
    if (!read.isCompleted()) {
      fakeLoop().flushMicrotasks();
      http_->answer(200, R"({"response": {}})");
      fakeLoop().flushMicrotasks();
    }
  }

  std::shared_ptr<FakeHttpTransport> http_ = std::make_shared<FakeHttpTransport>();
  std::shared_ptr<ApiClient> previous_;
};

TEST_F(BookmarkScopeTest, SelectingPublishesOnceAndDropsTheBookmarkReads) {
  int published = 0;
  auto listening = bookmarkScope().addListener([&] { ++published; });
  readBookmarks("t1");
  syncBookmarkOwner("u1", "t1");
  syncBookmarkOwner("u1", "t1");
  EXPECT_EQ(published, 1);
  EXPECT_EQ(bookmarkScope().value().userId, "u1");
  readBookmarks("t1");
  EXPECT_EQ(http_->requests.size(), 2u);  // the held read was dropped by the selection

  syncBookmarkOwner("", "t1");  // no user: no team either
  EXPECT_EQ(bookmarkScope().value().userId, std::nullopt);
  EXPECT_EQ(bookmarkScope().value().ownerTeamId, std::nullopt);
  EXPECT_EQ(published, 2);
}

TEST_F(BookmarkScopeTest, DroppingAllReadsMakesEarlierScopesStale) {
  syncBookmarkOwner("u1", "t1");
  const BookmarkScope taken = BookmarkScope::of(bookmarkScope());
  EXPECT_TRUE(taken.isCurrent());
  EXPECT_FALSE(BookmarkScope::of(bookmarkScope(), "t2").isCurrent());
  invalidateReads();
  EXPECT_FALSE(taken.isCurrent());
  EXPECT_EQ(bookmarkScope().value().userId, "u1");
  EXPECT_EQ(bookmarkScope().value().generation, taken.generation + 1);
}

TEST_F(BookmarkScopeTest, ChangesAreAnnouncedOnlyInTheirScopeAndPastAThrowingListener) {
  syncBookmarkOwner("u1", "t1");
  std::vector<std::string> heard;
  auto throwing = addBookmarkListener([](const BookmarkChange&) { throw std::runtime_error("x"); });
  auto listening = addBookmarkListener([&](const BookmarkChange& change) {
    heard.push_back(std::visit([](const auto& e) { return e.bookmarkId; }, change));
  });
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  notifyBookmarkChange(MatchBookmarkCreated{scope, "b1", "m1"});
  syncBookmarkOwner("u1", "t2");  // the manager switched teams before the answer came
  notifyBookmarkChange(BookmarkDeleted{scope, "b2", "p1"});
  EXPECT_EQ(heard, (std::vector<std::string>{"b1"}));
}

TEST_F(BookmarkScopeTest, InvalidateMyBookmarksDropsTheScopesRead) {
  syncBookmarkOwner("u1", "t1");
  readBookmarks("t1");
  readBookmarks("t2");
  invalidateMyBookmarks(BookmarkScope::of(bookmarkScope()));
  readBookmarks("t1");
  readBookmarks("t2");
  EXPECT_EQ(http_->requests.size(), 3u);  // only the t1 read was sent again
  invalidateMyBookmarks(BookmarkScope{.userId = "u1"});  // no owner team: every read
  readBookmarks("t2");
  EXPECT_EQ(http_->requests.size(), 4u);
  invalidateMyBookmarks(BookmarkScope{.userId = "someone else"});
  readBookmarks("t2");
  EXPECT_EQ(http_->requests.size(), 4u);
}

TEST(BookmarkChanges, EqualityLeavesTheScopeOutAndBookmarkPlayersAreTakenOnce) {
  const BookmarkScope a{.userId = "u1"};
  const BookmarkScope b{.userId = "u2", .generation = 9};
  EXPECT_EQ((PlayerBookmarkCreated{a, "b1", "p1"}), (PlayerBookmarkCreated{b, "b1", "p1"}));
  EXPECT_FALSE((BookmarkDeleted{a, "b1", "p1"}) == (BookmarkDeleted{a, "b1", std::nullopt}));
  EXPECT_EQ((BookmarkDeleted{a, "b1", std::nullopt}), (BookmarkDeleted{b, "b1", std::nullopt}));
  EXPECT_EQ((BookmarkDeleted{a, "b1", std::nullopt}).toString(),
            "BookmarkDeleted(bookmarkId: b1, playerId: null)");
  EXPECT_EQ((PlayerBookmarkCreated{a, "b1", "p1"}).toString(),
            "PlayerBookmarkCreated(playerId: p1, bookmarkId: b1)");
  rememberBookmarkPlayer("bm", "p9");
  EXPECT_EQ(takeBookmarkPlayer("bm"), "p9");
  EXPECT_EQ(takeBookmarkPlayer("bm"), std::nullopt);
}

}  // namespace
}  // namespace hf
