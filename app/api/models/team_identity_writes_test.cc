// The team identity, jersey, image, training and national-team writes: bodies, multipart
// uploads, the reads each drops and the listeners each tells, and nothing of that when the
// write fails.
#include <gtest/gtest.h>

#include "app/api/change_events.h"
#include "app/api/models/community_test_support.h"
#include "app/api/models/team_api.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kIdentity = {"/team/GetTeamIdentity", "/team/GetTeamCard",
                                            "/team/GetManagedTeam", "/team/GetMyTeams",
                                            "/team/GetNationalTeam"};
// Reads held before every write; the identity prefix "/team/GetNationalTeam" also covers the
// advert reads under it.
const std::vector<std::string> kWatched = {
    "/team/GetTeamIdentity", "/team/GetTeamCard", "/team/GetManagedTeam", "/team/GetMyTeams",
    "/team/GetNationalTeam", "/team/GetNationalTeamAdBySide", "/team/GetTeamNameHistory",
    "/team/GetTeamNameChange", "/team/GetTraining", "/economy/GetOverview", "/player/GetPlayer",
    "/player/GetNationalTeamAd", "/market/GetMarketAds", "/tactic/GetTactics"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class TeamWritesTest : public testing::CommunityEndpointTest {
 protected:
  std::vector<std::string> dropped() { return droppedOf(kWatched); }
  int economy = 0;
  int adverts = 0;
  std::vector<PlayerChange> players;
  ui::Subscription economyListener = addEconomyListener([this] { ++economy; });
  ui::Subscription advertListener = addNationalTeamAdListener([this] { ++adverts; });
  ui::Subscription playerListener =
      addPlayerChangeListener([this](const PlayerChange& c) { players.push_back(c); });
};

TEST_F(TeamWritesTest, EachWriteSendsItsBodyThenDropsAndTells) {
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    std::vector<std::string> dropped;
    int economy = 0;
    int jersey = 0;
    int adverts = 0;
    bool playerUpdated = false;
  };
  const std::vector<std::string> identityAndAdverts =
      concat(kIdentity, {"/team/GetNationalTeamAdBySide"});
  const std::vector<std::string> squad = {"/team/GetTeamIdentity", "/team/GetTeamCard",
                                          "/team/GetManagedTeam", "/team/GetMyTeams",
                                          "/team/GetNationalTeam", "/team/GetNationalTeamAdBySide",
                                          "/team/GetTeamNameHistory", "/team/GetTeamNameChange",
                                          "/team/GetTraining", "/player/GetPlayer",
                                          "/player/GetNationalTeamAd", "/market/GetMarketAds",
                                          "/tactic/GetTactics"};
  const Case cases[] = {
      {"colours", [] { return TeamApi().updateTeamColors("t1", {.primaryColor = "#111"}); },
       "/team/UpdateTeamColors",
       R"({"teamId": "t1", "colors": {"primaryColor": "#111", "secondaryColor": null,
           "tertiaryColor": null}})",
       identityAndAdverts},
      {"team data keeps nulls",
       [] { return TeamApi().updateTeam("t1", {.initials = "HF", .homeAvatar = 3}); },
       "/team/UpdateTeam",
       R"({"teamId": "t1", "initials": "HF", "homeAvatar": 3, "awayAvatar": null,
           "court": {"linesColor": null, "homeShotColor": null, "awayShotColor": null}})",
       identityAndAdverts},
      {"name", [] { return TeamApi().updateTeamName("t1", "Hoopers"); }, "/team/UpdateTeamName",
       R"({"teamId": "t1", "name": "Hoopers"})",
       concat(identityAndAdverts,
              {"/team/GetTeamNameHistory", "/team/GetTeamNameChange", "/economy/GetOverview"}),
       1},
      {"court", [] { return TeamApi().deleteCourtBackground("t1"); }, "/team/DeleteCourt",
       R"({"teamId": "t1"})", identityAndAdverts},
      {"banner", [] { return TeamApi().deleteBanner("t1"); }, "/team/DeleteBanner",
       R"({"teamId": "t1"})", identityAndAdverts},
      {"logo", [] { return TeamApi().deleteLogo("t1"); }, "/team/DeleteLogo",
       R"({"teamId": "t1"})", identityAndAdverts},
      {"jersey logo removed", [] { return TeamApi().deleteJerseyLogo("t1"); },
       "/team/DeleteJerseyLogo", R"({"teamId": "t1"})", identityAndAdverts, 0, 1},
      {"training",
       [] { return TrainingApi().updateTraining("t1", "Shooting", std::nullopt); },
       "/team/UpdateTraining",
       R"({"teamId": "t1", "trainingType": "Shooting", "trainingPositions": null})",
       {"/team/GetTraining"}},
      {"manager vote", [] { return TeamApi().voteManager("n1", true); }, "/team/VoteManager",
       R"({"nationalTeamId": "n1", "isApproved": true})",
       {"/team/GetNationalTeam", "/team/GetNationalTeamAdBySide"}},
      {"call-up", [] { return TeamApi().callUpNationalTeamPlayer("n1", "p1"); },
       "/team/CallUpPlayer", R"({"nationalTeamId": "n1", "playerId": "p1"})", squad, 0, 0, 0,
       true},
      {"dismissal", [] { return TeamApi().dismissNationalTeamPlayer("n1", "p1"); },
       "/team/DismissPlayer", R"({"nationalTeamId": "n1", "playerId": "p1"})", squad, 0, 0, 0,
       true},
      {"advert",
       [] {
         return TeamApi().updateNationalTeamAd(
             "n1", {.message = "Guards wanted",
                    .rules = {{.enabled = true, .minAge = 18, .maxAge = 23,
                               .minPotential = "Star", .minSalary = 0, .maxSalary = 900}}});
       },
       "/team/UpdateNationalTeamAd",
       R"({"nationalTeamId": "n1", "message": "Guards wanted", "rules": [{"enabled": true,
           "minAge": 18, "maxAge": 23, "minPotential": "Star", "minSalary": 0,
           "maxSalary": 900}]})",
       {"/team/GetNationalTeamAdBySide", "/player/GetNationalTeamAd"}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    holdReads(kWatched);
    http_->requests.clear();
    economy = adverts = 0;
    players.clear();
    const std::int64_t jersey = jerseyRevision("t1");

    auto refused = c.call();
    refused.ignore();
    answerError({{"code", "Refused"}});
    EXPECT_TRUE(refused.hasError());
    EXPECT_TRUE(dropped().empty());

    auto write = c.call();
    answer(nullptr);
    EXPECT_FALSE(write.hasError());
    EXPECT_EQ(path(1), c.path);
    EXPECT_EQ(body(1), Json::parse(c.body));
    EXPECT_EQ(dropped(), c.dropped);
    EXPECT_EQ(economy, c.economy);
    EXPECT_EQ(jerseyRevision("t1") - jersey, c.jersey);
    EXPECT_EQ(adverts, c.adverts);
    EXPECT_EQ(players.size(), c.playerUpdated ? 1u : 0u);
    if (c.playerUpdated) {
      EXPECT_EQ(players[0].playerId, "p1");
      EXPECT_EQ(players[0].kind, "updated");
    }
  }
}

TEST_F(TeamWritesTest, JerseyBodyNamesItsFontAndSendsBothSides) {
  UpdateJerseyData data{.design = "Stripes",
                        .awayDesign = "Plain",
                        .number = 7,
                        .textFont = 15,
                        .textSize = 12,
                        .textColor = "#fff",
                        .frontText = {.textValue = "HF", .posX = 1, .posY = 2, .size = 3}};
  const JerseySideColors colors{{"#a", "#b", "#c"}, {"#d", "#e", "#f"}};
  const std::int64_t before = jerseyRevision("t1");
  auto jersey = TeamApi().updateJersey("t1", data, colors);
  answer(nullptr);
  EXPECT_EQ(path(0), "/team/UpdateJersey");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1", "design": "Stripes", "awayDesign": "Plain",
      "number": 7, "textFont": "Impact", "textSize": 12, "textColor": "#fff",
      "textBorderColor": null, "homeMainColor": "#a", "homeSecondaryColor": "#b",
      "homeTertiaryColor": "#c", "awayMainColor": "#d", "awaySecondaryColor": "#e",
      "awayTertiaryColor": "#f",
      "frontText": {"textValue": "HF", "posX": 1, "posY": 2, "size": 3},
      "backText": {"textValue": null, "posX": 0, "posY": 0, "size": 0}, "extras": {}})"));
  EXPECT_EQ(jerseyRevision("t1"), before + 1);

  for (const std::int64_t font : {16, -1}) {
    data.textFont = font;
    auto outside = TeamApi().updateJersey("t1", data, colors);
    answer(nullptr);
    EXPECT_TRUE(body(http_->requests.size() - 1).at("textFont").is_null());
  }
  EXPECT_EQ(jerseyFontName(0), "Arial");
}

TEST_F(TeamWritesTest, UploadsSendMultipartFieldsAndReturnTheirUrl) {
  const auto fields = [&](std::size_t i) {
    std::vector<std::string> out;
    for (const auto& f : http_->requests.at(i)->request.multipart->fields()) {
      out.push_back(f.name + "=" + (f.fileName ? *f.fileName : f.value));
    }
    return out;
  };
  holdReads(kWatched);
  http_->requests.clear();
  const std::int64_t before = jerseyRevision("t1");

  auto position = TeamApi().updateJerseyLogo("t1", 12.0, 40.5);
  answer(Json::object());
  EXPECT_EQ(path(0), "/team/UpdateJerseyLogo");
  EXPECT_EQ(fields(0), (std::vector<std::string>{"TeamId=t1", "PosX=12", "PosY=40.5"}));
  EXPECT_EQ(position.peek(), std::nullopt);
  EXPECT_EQ(jerseyRevision("t1"), before + 1);
  EXPECT_EQ(droppedOf(kIdentity), kIdentity);

  auto withFile = TeamApi().updateJerseyLogo(
      "t1", std::nullopt, std::nullopt,
      ApiMultipartFile{.fieldName = "logo", .bytes = "png", .fileName = "j.png"});
  answer({{"url", "https://img/j.png"}});
  EXPECT_EQ(fields(1), (std::vector<std::string>{"TeamId=t1", "File=j.png"}));
  EXPECT_EQ(withFile.peek(), "https://img/j.png");

  auto logo = TeamApi().updateLogo("t1", {.bytes = "png", .fileName = "l.png"});
  answer("no map");
  EXPECT_EQ(path(2), "/team/UpdateLogo");
  EXPECT_EQ(fields(2), (std::vector<std::string>{"TeamId=t1", "File=l.png"}));
  EXPECT_EQ(logo.peek(), "");
  EXPECT_EQ(jerseyRevision("t1"), before + 3);
}

}  // namespace
}  // namespace hf
