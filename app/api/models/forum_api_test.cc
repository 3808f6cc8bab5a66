// The forum thread read and the guide and moderation writes: paths, bodies, answers and the
// reads each drops, only after success.
#include "app/api/models/forum_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/api/models/community_test_support.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kHome = {"/forum/GetHome", "/forum/GetHomeBoards",
                                        "/forum/GetHomeActivity"};
// The guide reads as held keys; the single-guide read always has a guide id.
const Json kGuideParams = {{"guideId", "g1"}};
const std::string kGuideKey = "/forum/GetGuide|" + ui::jsonEncode(kGuideParams);

class ForumApiTest : public testing::CommunityEndpointTest {
 protected:
  // Holds every watched read: the parameterless ones and the single-guide read.
  void holdAll() {
    holdReads({"/forum/GetHome", "/forum/GetHomeBoards", "/forum/GetHomeActivity",
               "/forum/GetBoard", "/forum/GetBoardModerators", "/forum/ListBoards",
               "/forum/GetThread", "/forum/ListGuides", "/forum/GetRelatedGuides",
               "/forum/GetGuideQueue"});
    if (apiClient().reads().heldValue(kGuideKey, std::nullopt) != nullptr) return;
    auto read = readPost<Json>("/forum/GetGuide", kGuideParams, nullptr,
                               {.holdUntil = [](const Json&) {
                                 return std::optional<std::int64_t>(INT64_MAX);
                               }});
    answer(Json::object());
    read.ignore();
  }
  // The watched reads no longer held, in a fixed order.
  std::vector<std::string> dropped() const {
    std::vector<std::string> out =
        droppedOf({"/forum/GetHome", "/forum/GetHomeBoards", "/forum/GetHomeActivity",
                   "/forum/GetBoard", "/forum/GetBoardModerators", "/forum/ListBoards",
                   "/forum/GetThread", "/forum/ListGuides", "/forum/GetRelatedGuides",
                   "/forum/GetGuideQueue"});
    if (apiClient().reads().heldValue(kGuideKey, std::nullopt) == nullptr) {
      out.push_back("/forum/GetGuide");
    }
    return out;
  }
};

TEST_F(ForumApiTest, WritesSendTheirBodiesAndDropTheirReadsOnlyAfterSuccess) {
  const auto discard = [](auto future) { return future.then([](const auto&) {}); };
  const std::vector<std::string> guides = {"/forum/ListGuides", "/forum/GetRelatedGuides",
                                           "/forum/GetGuideQueue", "/forum/GetGuide"};
  const std::vector<std::string> guidesAndHome = {
      "/forum/GetHome",         "/forum/GetHomeBoards",  "/forum/GetHomeActivity",
      "/forum/ListGuides",      "/forum/GetRelatedGuides", "/forum/GetGuideQueue",
      "/forum/GetGuide"};
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    std::vector<std::string> dropped;  // in the order of ForumApiTest::dropped()
  };
  const Case cases[] = {
      {"submit a new guide: the queue stays, the thread goes",
       [&] {
         return discard(ForumApi().submitGuide("th1", "Zone press", "Why", "de", {"Tactics"},
                                               "Advanced", "Season", true));
       },
       "/forum/SaveGuide",
       R"({"threadId": "th1", "title": "Zone press", "summary": "Why", "language": "de",
           "topics": ["Tactics"], "level": "Advanced", "validity": "Season",
           "isFeatured": true, "submit": true})",
       {"/forum/GetThread", "/forum/ListGuides", "/forum/GetRelatedGuides", "/forum/GetGuide"}},
      {"submit without summary and level leaves them out",
       [&] {
         return discard(ForumApi().submitGuide("th1", "T", std::nullopt, "en", {}, std::nullopt,
                                               "Evergreen", false));
       },
       "/forum/SaveGuide",
       R"({"threadId": "th1", "title": "T", "language": "en", "topics": [],
           "validity": "Evergreen", "isFeatured": false, "submit": true})",
       {"/forum/GetThread", "/forum/ListGuides", "/forum/GetRelatedGuides", "/forum/GetGuide"}},
      {"save an edited guide: the queue and the home go, the thread stays",
       [] { return ForumApi().saveGuide(Json{{"guideId", "g1"}, {"isCore", true}}); },
       "/forum/SaveGuide", R"({"guideId": "g1", "isCore": true})", guidesAndHome},
      {"credit", [] { return ForumApi().setGuideCredit("g1", true, false); },
       "/forum/SetGuideCredit", R"({"guideId": "g1", "hideName": true, "withdraw": false})",
       guides},
      {"state", [] { return ForumApi().setGuideState("g1", "Archived"); },
       "/forum/SetGuideState", R"({"guideId": "g1", "state": "Archived"})", guides},
      {"approve", [] { return ForumApi().approveGuide("g1"); }, "/forum/ApproveGuide",
       R"({"guideId": "g1"})", guides},
      {"moderator", [] { return ForumApi().setBoardModerator("b1", "ann", false); },
       "/forum/SetBoardModerator", R"({"boardId": "b1", "username": "ann", "moderator": false})",
       {"/forum/GetBoard", "/forum/GetBoardModerators", "/forum/GetThread"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holdAll();
    http_->requests.clear();
    auto refused = c.call();
    refused.ignore();
    answerError({{"code", "Forbidden"}});
    EXPECT_TRUE(refused.hasError());
    EXPECT_TRUE(dropped().empty());

    auto write = c.call();
    answer({{"id", "g9"}});
    EXPECT_FALSE(write.hasError());
    EXPECT_EQ(path(1), c.path);
    EXPECT_EQ(body(1), Json::parse(c.body));
    EXPECT_EQ(dropped(), c.dropped);
  }
}

TEST_F(ForumApiTest, SubmittedGuideReturnsWhatWasOpened) {
  auto opened = ForumApi().submitGuide("th1", "T", std::nullopt, "en", {}, std::nullopt, "V",
                                       false);
  answer({{"id", 42}});
  EXPECT_EQ(opened.peek().id, "42");
}

// Runs with German as the current app language.
class ForumThreadTest : public ForumApiTest {
 protected:
  void SetUp() override {
    ForumApiTest::SetUp();
    setCatalogAssetReader(
        [](std::string) { return ui::Future<std::string>::value(R"({"catalog": {}})"); });
    I18n::instance().reset();
    I18n::instance().setLanguage(AppLanguage::de);
    fakeLoop().flushMicrotasks();
    ASSERT_EQ(I18n::instance().currentLanguage(), AppLanguage::de);
  }
  void TearDown() override {
    I18n::instance().reset();
    setCatalogAssetReader(nullptr);
    ForumApiTest::TearDown();
  }
};

TEST_F(ForumThreadTest, ThreadReadIsSentEveryTimeAndDropsTheHomeAndBoardReads) {
  holdAll();
  http_->requests.clear();
  auto first = ForumApi().getThread("th1", true, 3, std::nullopt);
  auto second = ForumApi().getThread("th1", true, 3, std::nullopt);
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u) << "a direct post is never shared";
  EXPECT_EQ(path(0), "/forum/GetThread");
  EXPECT_EQ(body(0), Json::parse(R"({"threadId": "th1", "language": "de", "page": 3,
                                     "firstUnread": true, "includeReferences": false})"));
  EXPECT_TRUE(dropped().empty()) << "nothing is dropped before the answer";

  answer({{"page", 3},
          {"pageCount", "7"},
          {"referencesDeferred", true},
          {"posts", Json::array({{{"id", "p1"}}})},
          {"board", {{"id", "b1"}, {"kind", "Global"}}},
          {"thread",
           {{"summary", {{"id", "th1"}, {"title", "Hello"}, {"postCount", 12}}},
            {"replyBlock", "Locked"},
            {"guide", {{"id", "g1"}}},
            {"lastReadNumber", 9.8}}}});
  EXPECT_EQ(dropped(), (std::vector<std::string>{"/forum/GetHome", "/forum/GetHomeBoards",
                                                 "/forum/GetHomeActivity", "/forum/GetBoard",
                                                 "/forum/GetBoardModerators"}));
  const ForumThreadPage& page = first.peek();
  EXPECT_EQ(page.summary.id, "th1");
  EXPECT_EQ(page.summary.lastPostNumber, 12) << "falls back to postCount";
  EXPECT_EQ(page.board.kind, "Global");
  EXPECT_EQ(page.page, 3);
  EXPECT_EQ(page.pageCount, 7);
  EXPECT_TRUE(page.referencesPending);
  EXPECT_TRUE(page.referencesDeferred);
  EXPECT_EQ(page.replyBlock, "Locked");
  EXPECT_EQ(page.notificationLevel, "Replies");
  EXPECT_EQ(page.lastReadNumber, 9);
  ASSERT_TRUE(page.guide.has_value());
  EXPECT_EQ(page.guide->language, "en");
  ASSERT_NE(page.posts, nullptr);
  EXPECT_EQ(page.posts->at(0).at("id"), "p1");
  EXPECT_EQ(page.references, nullptr);

  answer(nullptr);
  EXPECT_EQ(second.peek().page, 1) << "an empty answer gives the defaults";
  EXPECT_EQ(second.peek().pageCount, 1);
}

TEST_F(ForumApiTest, CoverUploadIsMultipartAndAnswersTheUrl) {
  holdAll();
  http_->requests.clear();
  auto upload = ForumApi().uploadGuideCover(
      "g1", {.bytes = "png", .fileName = "c.png", .contentType = "image/png"});
  answer({{"url", "https://cdn/c.png"}});
  EXPECT_EQ(upload.peek(), "https://cdn/c.png");
  const auto& request = http_->requests.at(0)->request;
  EXPECT_EQ(path(0), "/forum/UploadGuideCover");
  ASSERT_TRUE(request.multipart.has_value());
  const auto& fields = request.multipart->fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name, "GuideId");
  EXPECT_EQ(fields[0].value, "g1");
  EXPECT_EQ(fields[1].name, "File");
  EXPECT_EQ(fields[1].fileName, "c.png");
  EXPECT_EQ(dropped(), (std::vector<std::string>{"/forum/GetHome", "/forum/GetHomeBoards",
                                                 "/forum/GetHomeActivity", "/forum/ListGuides",
                                                 "/forum/GetRelatedGuides",
                                                 "/forum/GetGuideQueue", "/forum/GetGuide"}));

  for (const Json& answerValue : {Json("https://cdn/x.png"), Json{{"url", nullptr}}}) {
    SCOPED_TRACE(answerValue.dump());
    auto other = ForumApi().uploadGuideCover("g1", {.bytes = "png", .fileName = "c.png"});
    answer(answerValue);
    EXPECT_EQ(other.peek(), "");
  }
}

}  // namespace
}  // namespace hf
