// The team area's plain reads against a fake transport: parameters, list fields, the
// schedule defaults, jersey numbers, transfer positions and trophies with their seasons.
#include "app/api/models/team_api.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::FakeHttpTransport;
using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class TeamApiTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = installApiClient(testing::makeTestClient(http_)); }
  void TearDown() override { installApiClient(std::move(previous_)); }

  void answer(const Json& response, int status = 200) {
    fakeLoop().flushMicrotasks();
    http_->answer(status, Json{{"response", response}}.dump());
    fakeLoop().flushMicrotasks();
  }
  std::string path(std::size_t i) const {
    return http_->requests.at(i)->request.url.substr(std::string("http://127.0.0.1:4010").size());
  }
  Json body(std::size_t i) const {
    const std::string& raw = http_->requests.at(i)->request.body;
    return raw.empty() ? Json() : Json::parse(raw);
  }

  std::shared_ptr<FakeHttpTransport> http_ = std::make_shared<FakeHttpTransport>();
  std::shared_ptr<ApiClient> previous_;
};

TEST_F(TeamApiTest, ListReadsSendTheTeamIdAndReadTheirField) {
  struct Case {
    const char* name;
    std::function<ui::Future<std::size_t>()> call;
    const char* path;
    const char* field;
  };
  const auto count = [](auto future) {
    return future.then([](const auto& list) { return list.size(); });
  };
  const Case cases[] = {
      {"name history", [&] { return count(TeamApi().getTeamNameHistory("t1")); },
       "/team/GetTeamNameHistory", "periods"},
      {"managers", [&] { return count(TeamApi().getManagerHistory("t1")); },
       "/team/GetManagerHistory", "managers"},
      {"seasons", [&] { return count(TeamApi().getTeamHistory("t1")); }, "/team/GetTeamHistory",
       "seasons"},
      {"flags", [&] { return count(TeamApi().getFlags("t1")); }, "/team/GetFlags", "flags"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto read = c.call();
    answer({{c.field, {{{"name", "x"}}, Json::object()}}});
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1"})"));
    EXPECT_EQ(read.peek(), 2u);
    http_->requests.clear();
    auto wrongShape = c.call();
    answer({{c.field, "none"}});
    EXPECT_EQ(wrongShape.peek(), 0u);
  }
}

TEST_F(TeamApiTest, JerseyNumbersScheduleAndTransfers) {
  auto numbers = TeamApi().getUsedJerseyNumbers("t1");
  answer({{"jerseyNumbers", {4, "x", 12}}});
  EXPECT_EQ(numbers.peek(), (std::vector<double>{4, 0, 12}));

  auto schedule = TeamApi().getSchedule("t1", "s9");
  answer({{"matches",
           {{{"id", "m1"}, {"competition", {{"name", "Cup"}}}, {"isTelevised", "yes"}},
            {{"id", "m2"}, {"competition", "Cup"}},
            7}}});
  EXPECT_EQ(body(1), Json::parse(R"({"teamId": "t1", "seasonId": "s9", "offset": 0, "size": 50})"));
  const auto& matches = schedule.peek();
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_TRUE(matches[0].competition.has_value());
  EXPECT_FALSE(matches[0].isTelevised.has_value());
  EXPECT_FALSE(matches[1].competition.has_value());
  EXPECT_EQ(matches[2].id, "");

  auto paged = TeamApi().getSchedule("t1", "s9", {.offset = 50, .size = 25});
  answer(Json::array({{{"id", "m3"}}}));  // the answer itself is the list
  EXPECT_EQ(body(2).at("offset"), 50);
  EXPECT_EQ(body(2).at("size"), 25);
  EXPECT_EQ(paged.peek().at(0).id, "m3");

  auto transfers = TeamApi().getTransferHistory("t1", true, 30, 10);
  answer({{"entries",
           {{{"transferredAt", "2024-01-02"}, {"player", {{"id", "p1"}}}},
            {{"transferredAt", "2024-01-03"}, {"player", {{"id", "p2"}}}}}}});
  EXPECT_EQ(body(3), Json::parse(R"({"teamId": "t1", "offset": 30, "size": 10, "marketOnly": true})"));
  const auto& entries = transfers.peek();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "p1-2024-01-02-30");
  EXPECT_EQ(entries[1].key, "p2-2024-01-03-31");
}

TEST_F(TeamApiTest, TrophiesTakeTheirSeasonNumberFromTheSeasonListing) {
  auto first = TeamApi().getTrophies("a b/c");
  auto shared = TeamApi().getTrophies("a b/c");
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);  // one trophy read, shared, and the season list
  EXPECT_EQ(path(0), "/team/GetTrophies?id=a%20b%2Fc");
  EXPECT_TRUE(body(0).is_null());
  EXPECT_EQ(path(1), "/season/GetSeasons");
  http_->answer(200, Json{{"response",
                           {{"trophies",
                             {{{"trophyType", "LeagueTrophy"}, {"seasonId", "s1"}},
                              {{"seasonId", "s1"}, {"season", 3}},
                              {{"seasonId", "s404"}},
                              {{"seasonId", ""}},
                              {{"seasonId", 5}}}}}}}
                             .dump());
  answer({{"seasons", {{{"id", "s1"}, {"number", 7}}, {{"id", "s1"}, {"number", 8}}}}});
  const auto& trophies = first.peek();
  ASSERT_EQ(trophies.size(), 5u);
  EXPECT_EQ(trophies[0].season, 8);  // a later season with the same id wins
  EXPECT_EQ(trophies[1].season, 3);
  EXPECT_FALSE(trophies[2].season.has_value());
  EXPECT_FALSE(trophies[3].season.has_value());
  EXPECT_FALSE(trophies[4].season.has_value());
  EXPECT_EQ(shared.peek().size(), 5u);

  auto failing = TeamApi().getTrophies("t1");
  failing.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(500, "");
  answer({{"seasons", Json::array()}});
  EXPECT_TRUE(failing.hasError());
}

}  // namespace
}  // namespace hf
