// The country hub load against a scripted game API: fresh loads and refreshes, overtaken
// loads, lookups by a loosely written id, and failed pieces.
#include "app/api/country/country_hub.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "app/api/api_test_support.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class CountryHubTest : public testing::EndpointTest {
 protected:
  void SetUp() override {
    EndpointTest::SetUp();
    countries = Json::array({{{"id", "FR"}}, {{"id", "IT"}, {"confederation", "Europe"}}});
    activity["IT"] = {{"teamCount", 40}, {"competitionCount", 3}, {"divisionCount", 2}};
    activity["FR"] = {{"teamCount", 12}};
    competitions["IT|League"] = {{{"id", "l1"}, {"type", "League"}}, {{"id", "l2"}, {"type", "League"}}};
    competitions["IT|Cup"] = {{{"id", "c1"}, {"type", "Cup"}}};
    competitions["FR|League"] = {{{"id", "fl"}, {"type", "League"}}};
    subscription = hub.addListener([this] { ++notifications; });
  }
  void TearDown() override {
    subscription = {};
    if (!hub.disposed()) hub.dispose();
    fakeLoop().flushMicrotasks();
    EndpointTest::TearDown();
  }

  // Answers every open request that `only` accepts (all when empty) from the scripted data,
  // pages of at most one competition, until none is left.
  void serve(std::function<bool(const Json& body)> only = {}) {
    for (bool answered = true; answered;) {
      answered = false;
      fakeLoop().flushMicrotasks();
      for (std::size_t i = 0; i < http_->requests.size(); ++i) {
        auto& pending = *http_->requests[i];
        if (pending.answer.isCompleted() || (only && !only(body(i)))) continue;
        const std::string at = path(i);
        const Json request = body(i);
        ui::HttpResponse response;
        response.url = pending.request.url;
        response.status = 200;
        Json answer;
        if (at == "/country/GetCountries") {
          answer = countries;
        } else if (at == "/country/GetActivity") {
          const auto found = activity.find(normalized(request.at("countryId")));
          answer = found == activity.end() ? Json::object() : found->second;
        } else if (at == "/competition/GetCompetitions") {
          const std::string key = normalized(request.at("countryId")) + "|" + request.at("type").get<std::string>();
          if (failing.count(key)) {
            response.status = 500;
            response.body = R"({"error":{"code":"Boom"}})";
          }
          const Json list = competitions.value(key, Json::array());
          const std::size_t offset = request.at("offset").get<std::size_t>();
          answer = {{"competitions", offset < list.size() ? Json::array({list[offset]}) : Json::array()}};
        }
        if (response.body.empty()) response.body = Json{{"response", answer}}.dump();
        pending.answer.complete(std::move(response));
        answered = true;
      }
      fakeLoop().flushMicrotasks();
    }
  }
  // The server's own reading of an id (the hub sends the id as it was given).
  static std::string normalized(const Json& id) { return ui::toUpperCase(ui::trim(id.get<std::string>())); }
  std::vector<std::string> competitionIds() const {
    std::vector<std::string> ids;
    for (const auto& c : hub.competitions()) ids.push_back(c.id);
    return ids;
  }

  Json countries;
  std::map<std::string, Json> activity;
  Json competitions = Json::object();
  std::set<std::string> failing;
  CountryHubController hub;
  ui::Subscription subscription;
  int notifications = 0;
};

TEST_F(CountryHubTest, FreshLoadFindsALooselyWrittenIdAndListsLeaguesThenCups) {
  hub.setCountry(" it ");
  EXPECT_TRUE(hub.loading());
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::loading);
  EXPECT_EQ(notifications, 1);  // the placeholders
  serve();
  ASSERT_TRUE(hub.country());
  EXPECT_EQ(hub.country()->id, "IT");
  EXPECT_EQ(hub.country()->confederation, "Europe");
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::ready);
  EXPECT_EQ(hub.shownId(), " it ");
  EXPECT_EQ(hub.activity(), (CountryActivity{40, 3, 2}));
  EXPECT_EQ(competitionIds(), (std::vector<std::string>{"l1", "l2", "c1"}));
  EXPECT_EQ(hub.competitionsRead().status, PanelReadStatus::ready);
  EXPECT_FALSE(hub.loading());
  EXPECT_EQ(notifications, 3);  // placeholders, lookup, end

  // The listing pages on by the number read so far and sends the level as null.
  std::vector<Json> leaguePages;
  for (std::size_t i = 0; i < http_->requests.size(); ++i) {
    if (path(i) == "/competition/GetCompetitions" && body(i).at("type") == "League") leaguePages.push_back(body(i));
  }
  ASSERT_EQ(leaguePages.size(), 3u);
  EXPECT_EQ(leaguePages[0], Json::parse(R"({"type":"League","countryId":" it ","level":null,"offset":0,"size":200})"));
  EXPECT_EQ(leaguePages[2].at("offset"), 2);
}

TEST_F(CountryHubTest, FailedPiecesOnAFreshLoad) {
  failing = {"IT|Cup"};
  activity.erase("IT");
  hub.setCountry("IT");
  serve();
  EXPECT_EQ(competitionIds(), (std::vector<std::string>{"l1", "l2"}));
  EXPECT_EQ(hub.competitionsRead().status, PanelReadStatus::failed);
  EXPECT_TRUE(hub.activity());  // an empty answer reads as zero counts

  countries = Json::array({{{"id", "FR"}}});
  hub.setCountry("IT2");
  serve();
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::notFound);
  EXPECT_FALSE(hub.country());
}

TEST_F(CountryHubTest, LookupFailureShowsAnErrorUntilRetried) {
  hub.setCountry("IT");
  fakeLoop().flushMicrotasks();
  http_->requests.at(0)->answer.complete(ui::HttpResponse{.status = 503, .body = "down", .url = http_->requests.at(0)->request.url});
  serve();
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::error);
  EXPECT_EQ(competitionIds().size(), 3u);  // the other pieces still arrive

  hub.retryCountryLookup();
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::loading);
  serve();
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::ready);
}

TEST_F(CountryHubTest, RefreshKeepsWhatIsShownAndNotifiesOnlyForChanges) {
  hub.setCountry("IT");
  serve();
  notifications = 0;

  hub.refreshCountry();
  EXPECT_TRUE(hub.country());  // no placeholders
  EXPECT_FALSE(hub.loading());
  serve();
  EXPECT_EQ(notifications, 0);  // identical data

  activity["IT"]["teamCount"] = 41;
  competitions["IT|Cup"].push_back({{"id", "c2"}, {"type", "Cup"}});
  hub.refreshCountry();
  serve();
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(hub.activity()->teamCount, 41);
  EXPECT_EQ(competitionIds(), (std::vector<std::string>{"l1", "l2", "c1", "c2"}));

  // A refresh whose country vanished and whose cup read failed keeps both.
  notifications = 0;
  countries = Json::array({{{"id", "FR"}}});
  failing = {"IT|Cup"};
  hub.refreshCountry();
  serve();
  ASSERT_TRUE(hub.country());
  EXPECT_EQ(hub.country()->id, "IT");
  EXPECT_EQ(hub.lookupStatus(), CountryLookupStatus::ready);
  EXPECT_EQ(competitionIds().size(), 4u);
  EXPECT_EQ(hub.competitionsRead().status, PanelReadStatus::ready);
  EXPECT_EQ(notifications, 1);  // the country list changed
}

TEST_F(CountryHubTest, AnOvertakenLoadWritesNothing) {
  hub.setCountry("IT");
  fakeLoop().flushMicrotasks();
  hub.setCountry("FR");
  // The newer load's answers arrive first, then the older one's.
  serve([](const Json& body) { return !body.is_object() || body.value("countryId", "") != "IT"; });
  EXPECT_EQ(hub.country()->id, "FR");
  const int afterNewer = notifications;
  serve();
  EXPECT_EQ(notifications, afterNewer);
  EXPECT_EQ(hub.shownId(), "FR");
  EXPECT_EQ(hub.activity()->teamCount, 12);
  EXPECT_EQ(competitionIds(), (std::vector<std::string>{"fl"}));

  // Nothing is written after dispose.
  hub.refreshCountry();
  subscription = {};
  hub.dispose();
  serve();
  EXPECT_EQ(hub.activity()->teamCount, 12);
}

}  // namespace
}  // namespace hf
