// The press writes with their length checks, the proposal dismissal, and the press, proposal
// and cheat report records.
#include "app/api/models/press_api.h"

#include <gtest/gtest.h>

#include "app/api/models/community_test_support.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/press_records.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kWatched = {"/press/GetTeamPosts", "/press/GetPost",
                                           "/press/GetComments", "/proposal/GetProposals",
                                           "/proposal/GetProposal"};
const std::vector<std::string> kPosts = {"/press/GetTeamPosts", "/press/GetPost"};
const std::vector<std::string> kComments = {"/press/GetComments"};

class PressApiTest : public testing::CommunityEndpointTest {};

TEST_F(PressApiTest, WritesSendTheirBodiesAndDropTheirReads) {
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    std::vector<std::string> dropped;
  };
  const auto discard = [](ui::Future<std::string> f) { return f.then([](const std::string&) {}); };
  const Case cases[] = {
      {"create", [&] { return discard(PressApi().createPost("t1", "Title", " Body ")); },
       "/press/CreatePost", R"({"teamId": "t1", "title": "Title", "text": " Body "})", kPosts},
      {"edit", [] { return PressApi().editPost("p1", "T", "B"); }, "/press/EditPost",
       R"({"postId": "p1", "title": "T", "text": "B"})", kPosts},
      {"delete", [] { return PressApi().deletePost("p1"); }, "/press/DeletePost",
       R"({"postId": "p1"})", kPosts},
      {"staff edit", [] { return PressApi().staffEditPost("p1", "T", "B", "Rude", "n"); },
       "/press/StaffEditPost",
       R"({"postId": "p1", "title": "T", "text": "B", "publicReason": "Rude", "staffNote": "n"})",
       kPosts},
      {"staff remove", [] { return PressApi().staffRemovePost("p1", "Rude", "n"); },
       "/press/StaffRemovePost", R"({"postId": "p1", "publicReason": "Rude", "staffNote": "n"})",
       kPosts},
      {"comment", [] { return PressApi().sendComment("p1", "Nice"); }, "/press/SendComment",
       R"({"replyTo": "p1", "text": "Nice"})", kComments},
      {"edit comment", [] { return PressApi().editComment("c1", "Nicer"); },
       "/press/EditComment", R"({"commentId": "c1", "text": "Nicer"})", kComments},
      {"delete comment", [] { return PressApi().deleteComment("c1"); }, "/press/DeleteComment",
       R"({"commentId": "c1"})", kComments},
      {"staff remove comment", [] { return PressApi().staffRemoveComment("c1", "Spam", "n"); },
       "/press/StaffRemoveComment",
       R"({"commentId": "c1", "publicReason": "Spam", "staffNote": "n"})", kComments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holdReads(kWatched);
    http_->requests.clear();
    auto refused = c.call();
    refused.ignore();
    answerError({{"code", "Forbidden"}});
    EXPECT_TRUE(refused.hasError());
    EXPECT_TRUE(droppedOf(kWatched).empty());

    auto write = c.call();
    answer("post-9");
    EXPECT_FALSE(write.hasError());
    EXPECT_EQ(path(1), c.path);
    EXPECT_EQ(body(1), Json::parse(c.body));
    EXPECT_EQ(droppedOf(kWatched), c.dropped);
  }

  auto created = PressApi().createPost("t1", "T", "B");
  answer(nullptr);
  EXPECT_EQ(created.peek(), "");
}

TEST_F(PressApiTest, LengthChecksRunBeforeAnythingIsSent) {
  const std::string blanks = " \n\t";
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* key;  // nullptr: passes
    std::size_t max;
    // For a passing case: the body key and the value it must be sent with (untrimmed).
    const char* sentKey = nullptr;
    std::string sent = {};
  };
  const std::string comment4000 = blanks + std::string(4000, 'x') + blanks;
  const std::string comment4001(4001, 'x');
  const std::string title101(101, 'x');
  // 100 characters of two bytes each: the limit counts characters, not bytes.
  std::string title100;
  for (int i = 0; i < 100; ++i) title100 += "é";
  const Case cases[] = {
      {"4000 characters within blanks pass", [&] { return PressApi().sendComment("p", comment4000); },
       nullptr, 0, "text", comment4000},
      {"4001 characters fail", [&] { return PressApi().editComment("c", comment4001); },
       "team.pressCommentLengthError", 4000},
      {"a blank comment fails", [&] { return PressApi().sendComment("p", blanks); },
       "team.pressCommentLengthError", 4000},
      {"a blank title fails before the text is looked at",
       [&] { return PressApi().editPost("p", "  ", ""); }, "team.pressTitleLengthError", 100},
      {"101 title characters fail",
       [&] { return PressApi().createPost("t", title101, "B").then([](const std::string&) {}); },
       "team.pressTitleLengthError", 100},
      {"100 two-byte characters pass", [&] { return PressApi().editPost("p", title100, "B"); },
       nullptr, 0, "title", title100},
      {"an empty post text fails",
       [&] { return PressApi().createPost("t", "T", "").then([](const std::string&) {}); },
       "team.pressPostLengthError", 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto write = c.call();
    write.ignore();
    fakeLoop().flushMicrotasks();
    if (c.key == nullptr) {
      ASSERT_EQ(http_->requests.size(), 1u);
      EXPECT_EQ(body(0).at(c.sentKey), c.sent);
      answer(nullptr);
      EXPECT_FALSE(write.hasError());
      continue;
    }
    EXPECT_TRUE(http_->requests.empty());
    const auto* error = errorAs<PressLengthError>(write.errorOrNull());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->key, c.key);
    EXPECT_EQ(error->max, c.max);
    EXPECT_EQ(error->message(), translate(c.key, ui::Json{{"max", c.max}}));
  }
}

TEST_F(PressApiTest, DismissingAProposalReturnsTheBoard) {
  holdReads(kWatched);
  auto refused = ProposalApi().dismissProposal("pr1");
  refused.ignore();
  answerError({{"code", "NotFound"}});
  EXPECT_TRUE(refused.hasError());
  EXPECT_TRUE(droppedOf(kWatched).empty());

  http_->requests.clear();
  auto board = ProposalApi().dismissProposal("pr1");
  answer({{"proposals", {{{"id", "pr2"}, {"isOpen", true}}}}});
  EXPECT_EQ(path(0), "/proposal/DismissProposal");
  EXPECT_EQ(body(0), Json::parse(R"({"proposalId": "pr1"})"));
  EXPECT_EQ(board.peek().proposals.at(0).id, "pr2");
  EXPECT_EQ(droppedOf(kWatched), (std::vector<std::string>{"/proposal/GetProposals"}));
}

TEST_F(PressApiTest, CastingAVoteReturnsTheProposalPage) {
  holdReads(kWatched);
  auto refused = ProposalApi().castProposalVote("pr1", "o2");
  refused.ignore();
  answerError({{"code", "ProposalClosed"}});
  EXPECT_TRUE(refused.hasError());
  EXPECT_TRUE(droppedOf(kWatched).empty());

  http_->requests.clear();
  auto page = ProposalApi().castProposalVote("pr1", "o2");
  answer({{"id", "pr1"},
          {"isOpen", true},
          {"totalVotes", nullptr},
          {"options", {{{"id", "o2"}, {"votes", "5"}}}},
          {"myOptionId", "o2"}});
  EXPECT_EQ(path(0), "/proposal/CastProposalVote");
  EXPECT_EQ(body(0), Json::parse(R"({"proposalId": "pr1", "proposalOptionId": "o2"})"));
  EXPECT_EQ(page.peek().myOptionId, "o2");
  EXPECT_EQ(page.peek().totalVotes, std::nullopt);
  EXPECT_EQ(page.peek().options.at(0).votes, 5);
  EXPECT_EQ(droppedOf(kWatched),
            (std::vector<std::string>{"/proposal/GetProposals", "/proposal/GetProposal"}));
}

TEST(CommunityRecords, PressAndProposalRecordsReadAndWrite) {
  using testing::readWrite;
  testing::runRecordCases({
      {"post without author", readWrite<PressPost>(),
       R"({"title": "Hi", "text": 5, "editedAt": "2024-01-01"})",
       {{"/author", "null"}, {"/text", R"("5")"}, {"/editedAt", R"("2024-01-01")"},
        {"/deletedAt", "null"}, {"/teamName", R"("")"}}},
      {"post author", readWrite<PressPost>(), R"({"author": {"username": "ed"}})",
       {{"/author", R"({"id": null, "username": "ed"})"}}},
      {"feed of an object is empty", readWrite<PressFeed>(), R"({"posts": {"id": "p1"}})",
       {{"/posts", "[]"}}},
      {"feed post", readWrite<PressFeed>(), R"({"posts": [{"id": "p1", "deletedAt": "x"}]})",
       {{"/posts/0", R"({"id": "p1", "title": "", "publishedAt": "", "deletedAt": "x"})"}}},
      {"comment without user id", readWrite<CommentThread>(),
       R"({"comments": [{"id": "c1", "text": "t"}, 3]})",
       {{"/comments/0/userId", "null"}, {"/comments/0/username", R"("")"},
        {"/comments/1/id", R"("")"}}},
      {"proposal tallies keep null", readWrite<ProposalBoard>(),
       R"({"proposals": [{"id": "pr1", "isOpen": "true",
           "options": [{"id": "o1", "votes": "12"}, {"id": "o2"}]}]})",
       {{"/proposals/0/totalVotes", "null"}, {"/proposals/0/isOpen", "false"},
        {"/proposals/0/options/0/votes", "12"}, {"/proposals/0/options/1/votes", "null"},
        {"/proposals/0/myOptionId", "null"}, {"/proposals/0/isDismissed", "false"}}},
  });
  const CheatReportSummary summary = CheatReportSummary::fromJson(Json::parse(
      R"({"bannedThisWeek": "4", "reports": [{"id": "r1", "subject": {"name": "cheater"},
          "isReviewed": true}, {"id": "r2"}]})"));
  EXPECT_EQ(summary.bannedThisWeek, 4);
  ASSERT_EQ(summary.reports.size(), 2u);
  EXPECT_EQ(summary.reports[0].subjectName, "cheater");
  EXPECT_TRUE(summary.reports[0].isReviewed);
  EXPECT_EQ(summary.reports[1].subjectName, "");
}

}  // namespace
}  // namespace hf
