// The forum home, composer and list records: defaults, lenient fields and nesting.
#include "app/api/models/forum_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(ForumRecords, HomeAnswersDefaultToEmptyListsAndNoRights) {
  for (const Json& input : {Json::object(), Json("x"), Json(nullptr),
                            Json{{"myBoards", "no"}, {"recent", 5}, {"openReports", "many"},
                                 {"canModerate", "true"}}}) {
    SCOPED_TRACE(input.dump());
    const ForumHome home = ForumHome::fromJson(input);
    EXPECT_TRUE(home.myBoards.empty() && home.following.empty() && home.trending.empty() &&
                home.recent.empty() && home.featuredGuides.empty());
    const ForumHomeActivity activity = ForumHomeActivity::fromJson(input);
    EXPECT_FALSE(activity.canModerate);
    EXPECT_FALSE(activity.canCurate);
    EXPECT_EQ(activity.openReports, 0);
    const ForumHomeBoards boards = ForumHomeBoards::fromJson(input);
    EXPECT_TRUE(boards.myBoards.empty() && boards.globalBoards.empty());
  }
}

TEST(ForumRecords, HomeListsKeepTheServerOrderAndReadEachItem) {
  const Json input = Json::parse(R"({
    "myBoards": [{"id": "b2", "kind": "Country", "team": {"name": "Owls", "teamType": "U21"},
                  "lastThread": "gone", "threadCount": "4", "isFavorite": true},
                 {"id": "b1"}],
    "following": [{"id": "t1", "lastPostNumber": 7, "postCount": 3,
                   "author": {"name": "ann", "karma": "12"}, "board": "no"},
                  "not an object"],
    "featuredGuides": [{"id": "g1", "topics": ["Beginners", 3, null], "language": null,
                        "credits": [{"author": {"name": "bo"}}, {}]}],
    "canCurate": true, "openReports": 3.9
  })");
  const ForumHome home = ForumHome::fromJson(input);
  ASSERT_EQ(home.myBoards.size(), 2u);
  EXPECT_EQ(home.myBoards[0].id, "b2");
  EXPECT_EQ(home.myBoards[0].teamName, "Owls");
  EXPECT_EQ(home.myBoards[0].teamType, "U21");
  EXPECT_EQ(home.myBoards[0].lastThreadTitle, std::nullopt) << "lastThread is not an object";
  EXPECT_EQ(home.myBoards[0].threadCount, 4);
  EXPECT_TRUE(home.myBoards[0].isFavorite);
  EXPECT_EQ(home.myBoards[1].id, "b1");

  ASSERT_EQ(home.following.size(), 2u);
  EXPECT_EQ(home.following[0].lastPostNumber, 7);
  EXPECT_EQ(home.following[0].author->karma, 12);
  EXPECT_EQ(home.following[0].board, std::nullopt);
  EXPECT_EQ(home.following[1].kind, "Discussion") << "a non-object item reads as defaults";

  ASSERT_EQ(home.featuredGuides.size(), 1u);
  const ForumGuideCard& guide = home.featuredGuides[0];
  EXPECT_EQ(guide.topics, (std::vector<std::string>{"Beginners", "3", ""}));
  EXPECT_EQ(guide.language, "en");
  ASSERT_EQ(guide.credits.size(), 2u);
  EXPECT_EQ(guide.credits[0].author->name, "bo");
  EXPECT_EQ(guide.credits[1].author, std::nullopt);

  const ForumHomeActivity activity = ForumHomeActivity::fromJson(input);
  EXPECT_EQ(activity.following.size(), 2u);
  EXPECT_TRUE(activity.canCurate);
  EXPECT_EQ(activity.openReports, 3);
}

TEST(ForumRecords, MentionSuggestionsAndWrittenPosts) {
  struct Case {
    const char* name;
    const char* input;
    std::optional<std::string> teamName;
    std::optional<std::string> teamLogo;
    std::optional<std::string> countryId;
  };
  const Case cases[] = {
      {"team object", R"({"username": "ann", "countryId": "SE",
                          "team": {"name": "Owls", "logo": "o.png"}})",
       "Owls", "o.png", "SE"},
      {"team as text", R"({"username": "ann", "team": "Owls"})", std::nullopt, std::nullopt,
       std::nullopt},
      {"no team", R"({"username": "ann", "countryId": null})", std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = ForumMentionSuggestion::fromJson(Json::parse(c.input));
    EXPECT_EQ(s.username, "ann");
    EXPECT_EQ(s.teamName, c.teamName);
    EXPECT_EQ(s.teamLogo, c.teamLogo);
    EXPECT_EQ(s.countryId, c.countryId);
  }

  const auto written = ForumWritten::fromJson(Json{{"threadId", 77}, {"postNumber", "12"}});
  EXPECT_EQ(written.threadId, "77");
  EXPECT_EQ(written.postNumber, 12);
  EXPECT_EQ(ForumWritten::fromJson(Json{{"postNumber", "twelve"}}).postNumber, 0);
}

}  // namespace
}  // namespace hf
