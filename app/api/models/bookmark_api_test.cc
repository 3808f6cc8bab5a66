// The bookmark endpoints against a fake transport: bodies with the scope's owner team, the
// drop of the scope's bookmark read, the events and player notices that follow only while
// the scope is current, and the remembered bookmark players. Also the bookmarked match's
// shown names.
#include "app/api/models/bookmark_api.h"

#include <gtest/gtest.h>

#include "app/api/api_notifications.h"
#include "app/api/api_test_support.h"
#include "app/api/bookmark_scope.h"
#include "app/api/read_post.h"
#include "app/utils/country_data.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

std::string describe(const BookmarkChange& change) {
  return std::visit(
      [](const auto& e) -> std::string {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, MatchBookmarkCreated>) {
          return "match " + e.bookmarkId + " " + e.matchId;
        } else if constexpr (std::is_same_v<E, StaffBookmarkCreated>) {
          return "staff " + e.bookmarkId + " " + e.staffId;
        } else {
          return e.toString();
        }
      },
      change);
}

class BookmarkApiTest : public testing::EndpointTest {
 protected:
  void SetUp() override {
    EndpointTest::SetUp();
    bookmarkScope().select(std::string("u1"), std::string("t1"));
    events_ = addBookmarkListener([this](const BookmarkChange& c) { seen_.push_back(describe(c)); });
    players_ = addPlayerChangeListener(
        [this](const PlayerChange& c) { seen_.push_back("player " + c.playerId + " " + c.kind); });
  }
  void TearDown() override {
    bookmarkScope().select(std::nullopt, std::nullopt);
    EndpointTest::TearDown();
  }

  // Puts a held answer under the read key of (path, params).
  void hold(const std::string& readPath, const Json& params) {
    ReadOptions<ui::Json> options;
    options.holdUntil = [](const ui::Json&) -> std::optional<std::int64_t> {
      return kHeld;
    };
    const std::size_t before = http_->requests.size();
    auto read = readPost<ui::Json>(readPath, params, nullptr, std::move(options));
    fakeLoop().flushMicrotasks();
    if (http_->requests.size() == before) return;  // still held
    ui::HttpResponse response;
    response.status = 200;
    response.body = R"({"response": {}})";
    response.url = http_->requests.back()->request.url;
    http_->requests.back()->answer.complete(std::move(response));
    http_->requests.pop_back();
    fakeLoop().flushMicrotasks();
  }
  bool isHeld(const std::string& readPath, const Json& params) {
    return apiClient().reads().heldValue(readCacheKey(readPath, params), std::nullopt) != nullptr;
  }

  static constexpr std::int64_t kHeld = 8640000000000000;
  const Json t1_ = Json{{"ownerTeamId", "t1"}};  std::vector<std::string> seen_;
  ui::Subscription events_;
  ui::Subscription players_;
};

TEST_F(BookmarkApiTest, WritesSendTheScopeDropItsReadAndAnnounce) {
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    std::vector<std::string> seen;
    bool dropsPlayerRead;
  };
  const auto done = [](auto future) { return future.then([](const auto&) {}); };
  const Case cases[] = {
      {"team", [&] { return done(BookmarkApi().createTeamBookmark("x")); },
       "/bookmark/CreateTeamBookmark", R"({"teamId": "x", "ownerTeamId": "t1"})", {}, false},
      {"match", [&] { return done(BookmarkApi().createMatchBookmark("m1")); },
       "/bookmark/CreateMatchBookmark", R"({"matchId": "m1", "ownerTeamId": "t1"})",
       {"match b1 m1"}, false},
      {"staff", [&] { return done(BookmarkApi().createStaffBookmark("s1")); },
       "/bookmark/CreateStaffBookmark", R"({"staffId": "s1", "ownerTeamId": "t1"})",
       {"staff b1 s1"}, false},
      {"player", [&] { return done(BookmarkApi().createPlayerBookmark("p1")); },
       "/bookmark/CreatePlayerBookmark", R"({"playerId": "p1", "ownerTeamId": "t1"})",
       {"PlayerBookmarkCreated(playerId: p1, bookmarkId: b1)", "player p1 updated"}, true},
      {"note", [&] { return BookmarkApi().updateBookmark("b1", "watch him"); },
       "/bookmark/UpdateBookmark", R"({"id": "b1", "note": "watch him"})", {}, false},
      // The player bookmark above was remembered, so the deletion names its player.
      {"delete", [&] { return BookmarkApi().deleteBookmark("b1"); }, "/bookmark/DeleteBookmark",
       R"({"bookmarkId": "b1"})",
       {"BookmarkDeleted(bookmarkId: b1, playerId: p1)", "player p1 updated"}, true},
      {"delete again: the player is no longer known",
       [&] { return BookmarkApi().deleteBookmark("b1"); }, "/bookmark/DeleteBookmark",
       R"({"bookmarkId": "b1"})", {"BookmarkDeleted(bookmarkId: b1, playerId: null)"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hold("/bookmark/GetMyBookmarks", t1_);
    hold("/player/GetPlayer", Json{{"playerId", "p1"}});
    seen_.clear();
    auto call = c.call();
    answer({{"id", "b1"}});
    ASSERT_TRUE(call.isCompleted() && !call.hasError());
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(c.body));
    EXPECT_FALSE(isHeld("/bookmark/GetMyBookmarks", t1_));
    EXPECT_EQ(isHeld("/player/GetPlayer", Json{{"playerId", "p1"}}), !c.dropsPlayerRead);
    EXPECT_EQ(seen_, c.seen);
    http_->requests.clear();
  }

  // A failed write drops and tells nothing.
  hold("/bookmark/GetMyBookmarks", t1_);
  seen_.clear();
  auto failed = BookmarkApi().createMatchBookmark("m1");
  failed.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(500, "");
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(failed.hasError());
  EXPECT_TRUE(isHeld("/bookmark/GetMyBookmarks", t1_));
  EXPECT_TRUE(seen_.empty());
}

TEST_F(BookmarkApiTest, AnotherOwnerTeamOrALateAnswerStaysOutOfTheCurrentScope) {
  const Json t2 = Json{{"ownerTeamId", "t2"}};
  // For another owner team than the current one: that team's read is dropped, nothing else.
  hold("/bookmark/GetMyBookmarks", t1_);
  hold("/bookmark/GetMyBookmarks", t2);
  hold("/player/GetPlayer", Json{{"playerId", "p1"}});
  auto other = BookmarkApi().createPlayerBookmark("p1", std::string("t2"));
  answer({{"id", "b7"}});
  EXPECT_EQ(body(0), Json::parse(R"({"playerId": "p1", "ownerTeamId": "t2"})"));
  EXPECT_FALSE(isHeld("/bookmark/GetMyBookmarks", t2));
  EXPECT_TRUE(isHeld("/bookmark/GetMyBookmarks", t1_));
  EXPECT_TRUE(isHeld("/player/GetPlayer", Json{{"playerId", "p1"}}));
  EXPECT_TRUE(seen_.empty());

  // The answer arrives after the user switched teams: the old scope's read is dropped (the
  // user is the same) and nothing is announced.
  auto late = BookmarkApi().createMatchBookmark("m1");
  fakeLoop().flushMicrotasks();
  bookmarkScope().select(std::string("u1"), std::string("t2"));
  hold("/bookmark/GetMyBookmarks", t1_);
  hold("/bookmark/GetMyBookmarks", t2);
  fakeLoop().flushMicrotasks();
  http_->answer(200, Json{{"response", {{"id", "b8"}}}}.dump());
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(late.isCompleted() && !late.hasError());
  EXPECT_FALSE(isHeld("/bookmark/GetMyBookmarks", t1_));
  EXPECT_TRUE(isHeld("/bookmark/GetMyBookmarks", t2));
  EXPECT_TRUE(seen_.empty());
}

TEST_F(BookmarkApiTest, ReadRemembersPlayersUntilAllReadsAreDropped) {
  bookmarkScope().select(std::string("u1"), std::nullopt);
  auto read = BookmarkApi().getMyBookmarks();
  answer({{"players", {{{"id", "b1"}, {"playerId", "p1"}}, {{"id", "b2"}, {"playerId", "p2"}}}}});
  EXPECT_EQ(body(0), Json()) << "no parameters without an owner team";
  ASSERT_EQ(read.peek().players.size(), 2u);

  auto first = BookmarkApi().deleteBookmark("b1");
  answer(nullptr);
  EXPECT_EQ(seen_, (std::vector<std::string>{"BookmarkDeleted(bookmarkId: b1, playerId: p1)",
                                             "player p1 updated"}));
  seen_.clear();
  invalidateReads();  // drops everything and moves the scope on
  auto second = BookmarkApi().deleteBookmark("b2");
  answer(nullptr);
  EXPECT_EQ(seen_, (std::vector<std::string>{"BookmarkDeleted(bookmarkId: b2, playerId: null)"}));

  // A read whose scope changed before its answer remembers nothing.
  seen_.clear();
  auto stale = BookmarkApi().getMyBookmarks();
  fakeLoop().flushMicrotasks();
  bookmarkScope().select(std::string("u2"), std::nullopt);
  answer({{"players", {{{"id", "b3"}, {"playerId", "p3"}}}}});
  EXPECT_EQ(stale.peek().players.size(), 1u);
  EXPECT_EQ(takeBookmarkPlayer("b3"), std::nullopt);
}

TEST(BookmarkMatchNames, SidesAndTitle) {
  const std::string finland = localizedCountryName("FI", countryName("FI").value_or("?"));
  struct Case {
    const char* name;
    const char* match;
    const char* title;
  };
  const Case cases[] = {
      {"both sides", R"({"matchTeams": [{"teamName": " Away "}, {"teamName": "Home", "isHome": true}]})",
       "Away @ Home"},
      {"no home side", R"({"matchTeams": [{"teamName": "A"}, {"teamName": "B"}]})", "A @ "},
      {"no teams", R"({})", " @ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bookmarkMatchTitle(ApiBookmarkMatch::fromJson(Json::parse(c.match))), c.title);
  }
  const ApiBookmarkMatch national = ApiBookmarkMatch::fromJson(Json::parse(
      R"({"matchId": "m1", "matchTeams": [{"teamName": "Sent name", "countryId": "FI",
          "teamType": "SeniorNationalTeam", "isHome": true}]})"));
  EXPECT_EQ(bookmarkMatchSideName(national, true), finland);
  EXPECT_EQ(bookmarkMatchSideName(national, false), std::nullopt);

  ApiBookmarks bookmarks;
  bookmarks.matches = {national, national};
  bookmarks.matches[1].id = "second";
  ASSERT_NE(bookmarks.matchBookmarkFor("m1"), nullptr);
  EXPECT_EQ(bookmarks.matchBookmarkFor("m1"), &bookmarks.matches[0]);
  EXPECT_EQ(bookmarks.matchBookmarkFor("m2"), nullptr);
}

}  // namespace
}  // namespace hf
