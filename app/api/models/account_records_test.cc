// The account area's records: developer applications and tokens (enumeration sets, fallbacks,
// trimmed texts, dates, hidden secrets), release notes, support tickets, the fan survey with
// its statements and invite codes with the assistant's question context.
#include <gtest/gtest.h>

#include <sstream>

#include "app/api/models/developer_records.h"
#include "app/api/models/invite_records.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/release_records.h"
#include "app/api/models/support_records.h"
#include "app/api/models/survey_records.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

template <class T>
std::string printed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(DeveloperRecords, EnumerationsSetsAndFallbacks) {
  const DeveloperApp app = DeveloperApp::fromJson(Json::parse(R"({
      "kind": "public", "platforms": ["Discord", "Web", "Web", "Unknown"],
      "logoUrl": "   ", "pendingLogoUrl": " https://x/l.png ", "redirectUris": ["a", 3],
      "reviewRequestedAt": "not a date", "unansweredMessageAt": "2024-03-04T05:06:07Z",
      "category": "nationalTeam", "pricing": "Paid", "storePlacement": "Featured",
      "pendingScreenshots": [{"id": "s1", "url": " "}, 7]})"));
  EXPECT_EQ(app.kind, ApiClientKind::confidential) << "only the exact \"Public\" is public";
  EXPECT_EQ(app.status, ApiClientStatus::development);
  EXPECT_EQ(app.platforms,
            (std::vector<ApiClientPlatform>{ApiClientPlatform::web, ApiClientPlatform::discord}));
  EXPECT_EQ(app.logoUrl, std::nullopt);
  EXPECT_EQ(app.pendingLogoUrl, "https://x/l.png");
  EXPECT_EQ(app.redirectUris, (std::vector<std::string>{"a", "3"}));
  EXPECT_EQ(app.pendingRedirectUris, std::nullopt) << "absent pending list stays none";
  EXPECT_EQ(app.reviewRequestedAt, std::nullopt);
  ASSERT_TRUE(app.unansweredMessageAt.has_value());
  EXPECT_EQ(app.unansweredMessageAt->millisecondsSinceEpoch(), 1709528767000);
  EXPECT_FALSE(app.unansweredMessageAt->isUtc());
  EXPECT_EQ(app.category, ApiClientCategory::utilities) << "matching is exact";
  EXPECT_EQ(app.pricing, ApiClientPricing::paid);
  EXPECT_EQ(app.storePlacement, ApiClientStorePlacement::featured);
  ASSERT_TRUE(app.pendingScreenshots.has_value());
  ASSERT_EQ(app.pendingScreenshots->size(), 2u);
  EXPECT_EQ((*app.pendingScreenshots)[0].url, std::nullopt);
  EXPECT_EQ((*app.pendingScreenshots)[1].id, "");

  EXPECT_EQ(DeveloperApp::fromJson(Json::parse(R"({"kind": "Public"})")).kind,
            ApiClientKind::publicClient);
  EXPECT_TRUE(PersonalToken::fromJson(Json::parse(R"({"scopes": "Public"})")).scopes.empty());
  EXPECT_EQ(PersonalToken::fromJson(Json::parse(R"({"scopes": ["National", "Team", "team"]})")).scopes,
            (std::vector<ApiScope>{ApiScope::team, ApiScope::national}));
  EXPECT_EQ(toString(ApiScope::team), "ApiScope.team");
  EXPECT_EQ(toString(ApiClientKind::publicClient), "ApiClientKind.public");
  EXPECT_EQ(wireText(ApiClientPlatform::browserExtension), "BrowserExtension");
}

TEST(DeveloperRecords, ConversationLinesKeepAbsentValuesApart) {
  struct Case {
    const char* name;
    const char* json;
    std::optional<ApiClientStatus> status;
    std::optional<bool> changesAccepted;
  };
  const Case cases[] = {
      {"no status", R"({})", std::nullopt, std::nullopt},
      {"null status", R"({"status": null})", std::nullopt, std::nullopt},
      {"unknown status takes the default", R"({"status": "Gone"})",
       ApiClientStatus::development, std::nullopt},
      {"a text is no flag", R"({"status": "Approved", "changesAccepted": "true"})",
       ApiClientStatus::approved, std::nullopt},
      {"a real flag", R"({"changesAccepted": false})", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AppConversationLine line = AppConversationLine::fromJson(Json::parse(c.json));
    EXPECT_EQ(line.status, c.status);
    EXPECT_EQ(line.changesAccepted, c.changesAccepted);
    EXPECT_EQ(line.kind, ApiClientMessageKind::message);
  }
}

TEST(DeveloperRecords, DirectoryRecommendationsAndListingLabels) {
  const DirectoryApp app = DirectoryApp::fromJson(Json::parse(
      R"({"recommendations": "5", "managers": "many", "screenshots": [" a ", "", 4, "b"]})"));
  EXPECT_EQ(app.managers, std::nullopt);
  EXPECT_EQ(app.screenshots, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(app.withRecommended(true).withRecommended(true).recommendations, 6);
  EXPECT_EQ(app.withRecommended(false).recommendations, 5);
  EXPECT_EQ(app.withRecommended(true).withRecommended(false).recommendations, 5);

  struct Case {
    const char* name;
    bool listed;
    ApiClientStorePlacement placement;
    ApiClientStatus status;
    const char* key;
  };
  const Case cases[] = {
      {"not listed wins", false, ApiClientStorePlacement::hidden, ApiClientStatus::approved,
       "other.apiListingNotListed"},
      {"hidden", true, ApiClientStorePlacement::hidden, ApiClientStatus::development,
       "other.apiListingHidden"},
      {"waiting for approval", true, ApiClientStorePlacement::featured,
       ApiClientStatus::development, "other.apiListingOnceApproved"},
      {"featured", true, ApiClientStorePlacement::featured, ApiClientStatus::approved,
       "other.apiListingFeatured"},
      {"listed", true, ApiClientStorePlacement::standard, ApiClientStatus::approved,
       "other.apiListingListed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeveloperApp listed;
    listed.listedInStore = c.listed;
    listed.storePlacement = c.placement;
    listed.status = c.status;
    EXPECT_EQ(storeListingLabel(listed), translate(c.key));
  }
}

TEST(DeveloperRecords, SecretsArePrintedHidden) {
  const CreatedPersonalToken token =
      CreatedPersonalToken::fromJson(Json::parse(R"({"token": "hf_pat_s3cret", "details": {}})"));
  EXPECT_EQ(token.token, "hf_pat_s3cret");
  EXPECT_EQ(printed(token).find("s3cret"), std::string::npos) << printed(token);

  const CreatedDeveloperApp app = CreatedDeveloperApp::fromJson(
      Json::parse(R"({"app": {"id": "a1"}, "clientSecret": "cs_s3cret"})"));
  EXPECT_EQ(app.clientSecret, "cs_s3cret");
  EXPECT_EQ(printed(app).find("s3cret"), std::string::npos) << printed(app);
  EXPECT_EQ(CreatedDeveloperApp::fromJson(Json::parse(R"({"clientSecret": ""})")).clientSecret,
            std::nullopt);

  const InviteCode code = InviteCode::fromJson(Json::parse(R"({"code": "FRIEND-42"})"));
  EXPECT_EQ(printed(code).find("FRIEND-42"), std::string::npos) << printed(code);
}

TEST(ReleaseRecords, HighlightsAndTotal) {
  const ReleaseNotesPage page = ReleaseNotesPage::fromJson(Json::parse(R"({"notes": [
      {"id": "n1", "highlights": ["  faster market  ", "", 3], "publishedAt": "2024-01-02"},
      {"id": "n2", "publishedAt": "yesterday"}]})"));
  ASSERT_EQ(page.notes.size(), 2u);
  EXPECT_EQ(page.total, 2) << "no total: the notes read";
  EXPECT_EQ(page.notes[0].highlights, (std::vector<std::string>{"faster market"}));
  EXPECT_TRUE(page.notes[0].publishedAt.has_value());
  EXPECT_EQ(page.notes[1].publishedAt, std::nullopt);
  EXPECT_EQ(ReleaseNotesPage::fromJson(Json::parse(R"({"total": "41"})")).total, 41);
  EXPECT_EQ(ReleaseNote::fromJson(Json::parse(
                R"({"id": "n1", "highlights": ["faster market"], "publishedAt": "2024-01-02"})")),
            page.notes[0]);
}

TEST(SupportRecords, StatusDatesAndDefaults) {
  struct Case {
    const char* name;
    const char* status;  // JSON text
    std::int64_t expected;
  };
  const Case cases[] = {
      {"closed text", R"("Closed")", 99}, {"closed any case", R"("cLOSED")", 99},
      {"integer text", R"("3")", 3},      {"number truncated", "99.7", 99},
      {"boolean", "true", 1},             {"other text", R"("pending")", 1},
      {"absent", "null", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(supportTicketStatusFromJson(Json::parse(c.status)), c.expected);
  }
  const SupportTicketPage page = SupportTicketPage::fromJson(Json::parse(R"({
      "tickets": [{"id": "t1", "status": 99, "updatedAt": "2024-05-06T07:08:09"}, {}],
      "hasMore": "yes", "canOpen": "2"})"));
  ASSERT_EQ(page.tickets.size(), 2u);
  EXPECT_FALSE(page.tickets[0].isOpen());
  EXPECT_TRUE(page.tickets[1].isOpen());
  EXPECT_EQ(page.tickets[0].updatedAt, ui::DateTime::utc(2024, 5, 6, 7, 8, 9))
      << "no zone: UTC with the same fields";
  EXPECT_EQ(page.tickets[1].updatedAt.millisecondsSinceEpoch(), 0);
  EXPECT_FALSE(page.hasMore) << "only a real boolean";
  EXPECT_EQ(page.canOpen, 2);
  EXPECT_EQ(SupportTicketList::fromPage(page).tickets.size(), 2u);
  EXPECT_EQ(SupportTicketCreated::fromJson(Json::parse(R"({"ticketId": 12})")).ticketId, "12");
}

TEST(SurveyRecords, ReadWriteAndStatements) {
  testing::runRecordCases({
      {"ratings and nested records", testing::readWrite<FanSurvey>(),
       R"({"surveyDate": "2024-01-01", "fanBoycott": "3", "manager": {"firstName": "Ada"},
           "rival": {"id": "r1"}, "cupRunRating": "4.5", "overallRating": "good"})",
       {{"/fanBoycott", "3"},
        {"/manager/hairType", "0"},
        {"/rival", R"({"id": "r1", "name": ""})"},
        {"/cupRunRating", "4.5"},
        {"/overallRating", "null"}}},
      {"not objects", testing::readWrite<FanSurvey>(), R"({"manager": 5, "rival": "x"})",
       {{"/manager", "null"}, {"/rival", "null"}, {"/lastSeasonRating", "null"}}},
  });

  const FanSurveyStatements none = fanSurveyStatements(std::nullopt);
  ASSERT_EQ(none.statements.size(), 8u);
  EXPECT_EQ(none.overall.key, "overall");
  EXPECT_EQ(none.overall.rating, std::nullopt);
  EXPECT_EQ(none.statements[5].key, "last_rival_game");
  EXPECT_EQ(none.statements[5].text, translate("other.theTeamPlayedWellInOurLastRivalryGame"));
  EXPECT_EQ(none.statements[5].rivalId, std::nullopt);

  const FanSurvey survey = FanSurvey::fromJson(Json::parse(
      R"({"rival": {"id": "r1", "name": ""}, "lastRivalryGameRating": 2, "overallRating": 5,
          "proactiveOwnerRating": 1})"));
  const FanSurveyStatements some = fanSurveyStatements(survey);
  EXPECT_EQ(some.statements[5].text,
            translate("other.theTeamPlayedWellInOurLastGameAgainstRivalOurHatedRival",
                      ui::Json{{"rival", ""}}))
      << "an empty rival name still counts as a rival";
  EXPECT_EQ(some.statements[5].rivalId, "r1");
  EXPECT_EQ(some.statements[5].rating, 2);
  EXPECT_EQ(some.statements[7].key, "general_manager");
  EXPECT_EQ(some.statements[7].rating, 1);
  EXPECT_EQ(some.overall.rating, 5);
}

TEST(InviteRecords, ActiveInvitesAndWrittenForms) {
  testing::runRecordCases({
      {"invite code", testing::readWrite<InviteCode>(),
       R"({"code": "C1", "activatedAt": "", "invitee": {"id": 4}})",
       {{"/redeemedAt", "null"}, {"/activatedAt", R"("")"},
        {"/invitee", R"({"id": "4", "username": ""})"}}},
  });
  struct Case {
    const char* name;
    const char* json;
    bool active;
  };
  const Case cases[] = {
      {"invitee, empty activation", R"({"invitee": {}, "activatedAt": ""})", false},
      {"activation, no invitee", R"({"activatedAt": "2024-01-01"})", false},
      {"both", R"({"invitee": {}, "activatedAt": "2024-01-01"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isActiveInvite(InviteCode::fromJson(Json::parse(c.json))), c.active);
  }

  ManualAssistantContext context{.screen = "roster"};
  EXPECT_EQ(context.toJson(),
            Json::parse(R"({"screen": "roster", "selectedPlayerId": null, "history": [], "ui": {}})"));
  context.selectedPlayerId = "p1";
  context.history = {{.question = "q", .answer = "a"}};
  context.ui = std::make_shared<const ui::Json>(Json{{"tab", "lineup"}});
  EXPECT_EQ(context.toJson(), Json::parse(R"({"screen": "roster", "selectedPlayerId": "p1",
      "history": [{"question": "q", "answer": "a"}], "ui": {"tab": "lineup"}})"));
}

}  // namespace
}  // namespace hf
