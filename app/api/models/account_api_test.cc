// The account endpoints against a fake transport: paths, bodies and the reads each write
// drops, the answer shapes, the chunked reveal sync, and the team registration flow with its
// polling on the fake clock.
#include "app/api/models/account_api.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/api/read_post.h"
#include "app/config/storage.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class AccountApiTest : public testing::EndpointTest {
 protected:
  void fail(const char* code, int status = 400) {
    fakeLoop().flushMicrotasks();
    http_->answer(status, Json{{"error", {{"code", code}}}}.dump());
    fakeLoop().flushMicrotasks();
  }
  // Holds an answer under the read key of the path without parameters.
  void hold(const std::string& readPath) {
    ReadOptions<ui::Json> options;
    options.holdUntil = [](const ui::Json&) -> std::optional<std::int64_t> {
      return 8640000000000000;
    };
    const std::size_t before = http_->requests.size();
    auto read = readPost<ui::Json>(readPath, nullptr, nullptr, std::move(options));
    fakeLoop().flushMicrotasks();
    if (http_->requests.size() == before) return;
    ui::HttpResponse response;
    response.status = 200;
    response.body = R"({"response": {}})";
    response.url = http_->requests.back()->request.url;
    http_->requests.back()->answer.complete(std::move(response));
    http_->requests.pop_back();
    fakeLoop().flushMicrotasks();
  }
  bool isHeld(const std::string& readPath) {
    return apiClient().reads().heldValue(readCacheKey(readPath, nullptr), std::nullopt) != nullptr;
  }
};

TEST_F(AccountApiTest, WritesSendTheirBodiesAndDropTheirReads) {
  const std::vector<std::string> watched = {"/user/GetMe", "/user/GetProfile",
                                            "/user/GetSidebarPins",
                                            "/accountDeletion/GetDeletion"};
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;  // "null": no body
    std::vector<std::string> dropped;
  };
  const auto done = [](auto future) { return future.then([](const auto&) {}); };
  const Case cases[] = {
      {"confirm e-mail", [] { return UserApi().confirmEmail(); }, "/user/ConfirmEmail", "null",
       {"/user/GetMe"}},
      {"user name", [] { return UserApi().changeUsername("ada"); }, "/user/ChangeUsername",
       R"({"username": "ada"})", {"/user/GetMe", "/user/GetProfile"}},
      {"delete picture", [] { return UserApi().deleteProfilePicture(); },
       "/user/DeleteProfilePicture", "null", {"/user/GetMe", "/user/GetProfile"}},
      {"sidebar pins", [] { return UserApi().updateSidebarPins({"roster", "market"}); },
       "/user/UpdateSidebarPins", R"({"screenKeys": ["roster", "market"]})",
       {"/user/GetSidebarPins"}},
      {"release note seen", [] { return ReleaseNotesApi().markSeen("n1"); },
       "/releasenote/MarkSeen", R"({"releaseNoteId": "n1"})", {}},
      {"token without expiry",
       [&] {
         return done(DeveloperApi().createPersonalToken("script", {ApiScope::market, ApiScope::team}));
       },
       "/developer/CreatePersonalToken", R"({"name": "script", "scopes": ["Market", "Team"]})", {}},
      {"token with expiry",
       [&] { return done(DeveloperApi().createPersonalToken("s", {}, 30)); },
       "/developer/CreatePersonalToken", R"({"name": "s", "scopes": [], "expiresInDays": 30})", {}},
      {"deletion", [&] { return done(AccountDeletionApi().scheduleDeletion("ada")); },
       "/accountDeletion/ScheduleDeletion", R"({"username": "ada"})",
       {"/accountDeletion/GetDeletion"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& read : watched) hold(read);
    http_->requests.clear();
    auto call = c.call();
    answer({{"deletesAt", "2030-01-01T00:00:00Z"}, {"token", "t"}});
    ASSERT_TRUE(call.isCompleted() && !call.hasError());
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(c.body));
    for (const std::string& read : watched) {
      const bool dropped =
          std::find(c.dropped.begin(), c.dropped.end(), read) != c.dropped.end();
      EXPECT_EQ(isHeld(read), !dropped) << read;
    }
  }
}

TEST_F(AccountApiTest, AnswerShapes) {
  auto upload = UserApi().updateProfilePicture({.bytes = "png", .fileName = "me.png"});
  answer({{"url", nullptr}});
  const auto& multipart = http_->requests.at(0)->request;
  EXPECT_EQ(path(0), "/user/UpdateProfilePicture");
  EXPECT_EQ(upload.peek(), "");
  ASSERT_TRUE(multipart.multipart.has_value());
  ASSERT_EQ(multipart.multipart->fields().size(), 1u) << "one file part, no text fields";
  EXPECT_EQ(multipart.multipart->fields()[0].name, "File");
  EXPECT_EQ(multipart.multipart->fields()[0].fileName, "me.png");
  auto notAMap = UserApi().updateProfilePicture({.bytes = "png", .fileName = "me.png"});
  answer("https://x/p.png");
  EXPECT_EQ(notAMap.peek(), "") << "a text answer is not a map";

  auto pins = UserApi().getSidebarPins();
  answer({{"pins", {{{"screenKey", "roster"}}, "x", {{"screenKey", 7}}, Json::object()}}});
  EXPECT_EQ(pins.peek(), (std::vector<std::string>{"roster", "7", ""}));

  auto codes = UserApi().getMyInviteCodes();
  answer({{"codes", "none"}});
  EXPECT_EQ(body(3), Json::object()) << "an empty parameter map";
  EXPECT_TRUE(codes.peek().empty());

  auto countries = TeamRegistrationApi().getRegistrableCountries();
  answer({{"countries", {{{"id", "FI"}}, {{"name", "x"}}, 3}}});
  EXPECT_EQ(countries.peek(), (std::vector<std::string>{"FI", ""}));

  auto unseen = ReleaseNotesApi().getUnseen();
  answer(Json::object());
  EXPECT_EQ(unseen.peek(), std::nullopt);

  auto noDate = AccountDeletionApi().scheduleDeletion("ada");
  noDate.ignore();
  answer(Json::object());
  ASSERT_TRUE(noDate.hasError());
  EXPECT_EQ(path(6), "/accountDeletion/ScheduleDeletion");
}

TEST_F(AccountApiTest, RevealsAreSyncedInChunksOfFiveHundred) {
  std::set<std::string> matches;
  for (int i = 0; i < 1001; ++i) matches.insert("m" + std::to_string(1000 + i));
  auto sync = RevealStateApi().syncReveals(matches, std::string("2024-01-01"), std::string("t1"),
                                           std::string("tr1"));
  answer({{"chunk", 1}});
  answer({{"chunk", 2}});
  answer({{"chunk", 3}});
  ASSERT_EQ(http_->requests.size(), 3u);
  const std::size_t sizes[] = {500, 500, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(path(i), "/userpreferences/SyncReveals");
    EXPECT_EQ(body(i).at("matches").size(), sizes[i]);
    EXPECT_EQ(body(i).at("trainings"), Json::parse(R"([{"teamId": "t1", "trainingId": "tr1"}])"));
    EXPECT_EQ(body(i).at("since"), "2024-01-01");
  }
  EXPECT_EQ(body(2).at("matches")[0], "m2000");
  EXPECT_EQ(sync.peek(), Json::parse(R"({"chunk": 3})"));

  http_->requests.clear();
  auto none = RevealStateApi().syncReveals({}, std::nullopt, std::string("t1"));
  answer(Json::object());
  ASSERT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(body(0), Json::parse(R"({"matches": [], "trainings": []})"));

  http_->requests.clear();
  auto broken = RevealStateApi().syncReveals(matches);
  broken.ignore();
  fail("Nope");
  EXPECT_EQ(http_->requests.size(), 1u) << "a failed chunk ends the sync";
  EXPECT_TRUE(broken.hasError());
}

class TeamRegistrationTest : public AccountApiTest {
 protected:
  // Answers the open status poll.
  void status(const Json& value) { answer(value); }
  std::size_t polls() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < http_->requests.size(); ++i) {
      n += path(i) == "/teamregistration/GetStatus" ? 1 : 0;
    }
    return n;
  }

  MemoryKeyValueStore store_;
  std::vector<std::string> told_;
  LeagueStartsNextSeason onLeague_ = [this](std::optional<ui::DateTime>) {
    told_.push_back("league");
  };
  std::function<void()> onOffseason_ = [this] { told_.push_back("offseason"); };
};

TEST_F(TeamRegistrationTest, AwaitingIsPolledEverySecondThenEveryThreeAndGivesUp) {
  auto wait = TeamRegistrationApi(&store_).waitForRegistration(onOffseason_, onLeague_);
  wait.ignore();
  // Polls at 0, 1, ..., 10 s (one a second), then every 3 s until 180 s have passed.
  for (int second = 0; second <= 180; ++second) {
    if (http_->openCount() > 0) status({{"isAwaiting", true}});
    fakeLoop().elapse(1s);
  }
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(wait.hasError());
  const auto* error = errorAs<ApiError>(wait.errorOrNull());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, "TeamRegistrationUnconfirmed");
  EXPECT_EQ(error->description,
            translate("shared.yourNewTeamIsNotConfirmedYetRefreshInAMomentToSeeWhetherItWasCreated"));
  // 11 polls in the first ten seconds (0..10 s), then one every 3 s from 13 s to 178 s.
  EXPECT_EQ(polls(), 11u + 56u);
}

TEST_F(TeamRegistrationTest, FailuresOfThePollAndTheLeagueStartNotice) {
  auto wait = TeamRegistrationApi(&store_).waitForRegistration(onOffseason_, onLeague_);
  fakeLoop().flushMicrotasks();
  http_->fail(ui::NetError::Kind::connectionRefused);  // absorbed
  fakeLoop().elapse(1s);
  status({{"isAwaiting", true}, {"isWaitingForOffseason", true}});
  fakeLoop().elapse(1s);
  status({{"isAwaiting", false},
          {"teamId", "n1"},
          {"leagueStartsNextSeason", true},
          {"nextSeasonExpectedAt", "2030-01-01T00:00:00Z"}});
  ASSERT_TRUE(wait.isCompleted() && !wait.hasError());
  EXPECT_EQ(wait.peek(), "n1");
  EXPECT_EQ(told_, (std::vector<std::string>{"offseason", "league"}));

  // The same team's league start is told once per device.
  told_.clear();
  auto again = TeamRegistrationApi(&store_).waitForRegistration(onOffseason_, onLeague_);
  status({{"isAwaiting", false}, {"teamId", "n1"}, {"leagueStartsNextSeason", true}});
  EXPECT_EQ(again.peek(), "n1");
  EXPECT_TRUE(told_.empty());

  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  const Case ends[] = {
      {"an ApiError ends the poll", 400, R"({"error": {"code": "Nope"}})"},
      {"a 401 ends the poll", 401, ""},
  };
  for (const Case& c : ends) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto ended = TeamRegistrationApi(&store_).waitForRegistration(onOffseason_, onLeague_);
    ended.ignore();
    fakeLoop().flushMicrotasks();
    http_->answer(c.status, c.body);
    fakeLoop().flushMicrotasks();
    EXPECT_TRUE(ended.hasError());
    EXPECT_EQ(http_->requests.size(), 1u);
  }
  auto noTeam = TeamRegistrationApi(&store_).waitForRegistration(onOffseason_, onLeague_);
  noTeam.ignore();
  status({{"isAwaiting", false}, {"teamId", ""}});
  ASSERT_TRUE(noTeam.hasError());
  EXPECT_EQ(errorAs<ApiError>(noTeam.errorOrNull())->code, "TeamRegistrationUnconfirmed");
}

TEST_F(TeamRegistrationTest, CreateConfirmsTheNewTeam) {
  auto created = TeamRegistrationApi(&store_).createTeam(
      {.name = "Owls", .arenaName = "Nest", .countryId = "FI"}, std::nullopt, onLeague_,
      onOffseason_);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(path(0), "/teamregistration/CreateTeam");
  EXPECT_EQ(body(0).at("name"), "Owls");
  EXPECT_EQ(body(0).at("arenaName"), "Nest");
  EXPECT_EQ(body(0).at("countryId"), "FI");
  EXPECT_TRUE(body(0).at("language").is_string());
  EXPECT_TRUE(store_.getString("hf.team-registration-started").peek().has_value());
  answer(nullptr);
  status({{"isAwaiting", false}, {"teamId", "n1"}});
  answer({{"teams", {{{"id", "old"}}, {{"id", "n1"}, {"name", "Owls"}}}}});
  EXPECT_EQ(path(2), "/team/GetMyTeams");
  ASSERT_TRUE(created.isCompleted() && !created.hasError());
  EXPECT_EQ(created.peek().name, "Owls");
  EXPECT_FALSE(store_.getString("hf.team-registration-started").peek().has_value());
}

TEST_F(TeamRegistrationTest, AnUncertainFailureLooksForTheTeamBeforeFailing) {
  const std::vector<std::string> known = {"old"};
  struct Case {
    const char* name;
    int status;
    const char* error;
    const char* teams;   // nullptr: no look at the teams
    const char* result;  // the team id found, or the error code thrown
  };
  const Case cases[] = {
      {"name taken, but the team exists", 400, "TeamNameTaken",
       R"([{"id": "old"}, {"id": "nt", "teamType": "SeniorNationalTeam"}, {"id": "n2"}])", "n2"},
      {"name taken, no new team", 400, "TeamNameTaken", R"([{"id": "old"}])", "TeamNameTaken"},
      {"signed out: thrown at once", 401, "Unauthorized", nullptr, "Unauthorized"},
      {"another code is certain", 400, "InvalidName", nullptr, "InvalidName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto created = TeamRegistrationApi(&store_).createTeam({.name = "Owls"}, known, onLeague_,
                                                           onOffseason_);
    created.ignore();
    fakeLoop().flushMicrotasks();
    http_->answer(c.status, Json{{"error", {{"code", c.error}}}}.dump());
    fakeLoop().flushMicrotasks();
    if (c.teams != nullptr) {
      status({{"isAwaiting", false}, {"teamId", "ignored"}});
      answer({{"teams", Json::parse(c.teams)}});
      EXPECT_EQ(path(2), "/team/GetMyTeams");
    } else {
      EXPECT_EQ(http_->requests.size(), 1u);
    }
    ASSERT_TRUE(created.isCompleted());
    if (!created.hasError()) {
      EXPECT_EQ(created.peek().id, c.result);
    } else {
      const auto* error = errorAs<ApiError>(created.errorOrNull());
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->code, c.result);
    }
    EXPECT_FALSE(store_.getString("hf.team-registration-started").peek().has_value());
  }
}

}  // namespace
}  // namespace hf
