#include "app/api/models/press_api.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

namespace {

constexpr std::size_t kTitleMax = 100;
constexpr std::size_t kTextMax = 4000;
constexpr const char* kTitleKey = "team.pressTitleLengthError";
constexpr const char* kPostKey = "team.pressPostLengthError";
constexpr const char* kCommentKey = "team.pressCommentLengthError";

const std::vector<std::string> kPostReads = {"/press/GetTeamPosts", "/press/GetPost"};
const std::vector<std::string> kCommentReads = {"/press/GetComments"};

ui::Future<void> pressWrite(std::string path, ui::Json body, std::vector<std::string> prefixes) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(prefixes);
}

std::string textOrEmpty(const ui::Json& raw) { return raw.is_null() ? "" : jsonString(raw); }

}  // namespace

void checkPressLength(std::string_view text, std::size_t max, std::string_view key) {
  const std::size_t length = ui::utf16Length(ui::trim(text));
  if (length >= 1 && length <= max) return;
  throw PressLengthError(std::string(key), max,
                         translate(key, ui::Json{{"max", static_cast<std::int64_t>(max)}}));
}

ui::Future<std::string> PressApi::createPost(std::string teamId, std::string title,
                                             std::string text) const {
  checkPressLength(title, kTitleMax, kTitleKey);
  checkPressLength(text, kTextMax, kPostKey);
  ui::Future<std::string> post = apiPost<std::string>(
      std::string("/press/CreatePost"),
      ui::Json{{"teamId", teamId}, {"title", title}, {"text", text}}, {.decode = &textOrEmpty});
  std::string answer = co_await post;
  invalidateReads(kPostReads);
  co_return answer;
}

ui::Future<void> PressApi::editPost(std::string postId, std::string title,
                                    std::string text) const {
  checkPressLength(title, kTitleMax, kTitleKey);
  checkPressLength(text, kTextMax, kPostKey);
  ui::Future<void> write = pressWrite(
      "/press/EditPost", ui::Json{{"postId", postId}, {"title", title}, {"text", text}}, kPostReads);
  co_await write;
}

ui::Future<void> PressApi::deletePost(std::string postId) const {
  return pressWrite("/press/DeletePost", ui::Json{{"postId", postId}}, kPostReads);
}

ui::Future<void> PressApi::staffEditPost(std::string postId, std::string title, std::string text,
                                         std::string publicReason, std::string staffNote) const {
  return pressWrite("/press/StaffEditPost",
                    ui::Json{{"postId", postId},
                             {"title", title},
                             {"text", text},
                             {"publicReason", publicReason},
                             {"staffNote", staffNote}},
                    kPostReads);
}

ui::Future<void> PressApi::staffRemovePost(std::string postId, std::string publicReason,
                                           std::string staffNote) const {
  return pressWrite(
      "/press/StaffRemovePost",
      ui::Json{{"postId", postId}, {"publicReason", publicReason}, {"staffNote", staffNote}},
      kPostReads);
}

ui::Future<void> PressApi::sendComment(std::string replyTo, std::string text) const {
  checkPressLength(text, kTextMax, kCommentKey);
  ui::Future<void> write = pressWrite(
      "/press/SendComment", ui::Json{{"replyTo", replyTo}, {"text", text}}, kCommentReads);
  co_await write;
}

ui::Future<void> PressApi::editComment(std::string commentId, std::string text) const {
  checkPressLength(text, kTextMax, kCommentKey);
  ui::Future<void> write = pressWrite(
      "/press/EditComment", ui::Json{{"commentId", commentId}, {"text", text}}, kCommentReads);
  co_await write;
}

ui::Future<void> PressApi::deleteComment(std::string commentId) const {
  return pressWrite("/press/DeleteComment", ui::Json{{"commentId", commentId}}, kCommentReads);
}

ui::Future<void> PressApi::staffRemoveComment(std::string commentId, std::string publicReason,
                                              std::string staffNote) const {
  return pressWrite(
      "/press/StaffRemoveComment",
      ui::Json{{"commentId", commentId}, {"publicReason", publicReason}, {"staffNote", staffNote}},
      kCommentReads);
}

ui::Future<ProposalPage> ProposalApi::castProposalVote(std::string proposalId,
                                                       std::string proposalOptionId) const {
  ui::Future<ProposalPage> post = apiPost<ProposalPage>(
      std::string("/proposal/CastProposalVote"),
      ui::Json{{"proposalId", proposalId}, {"proposalOptionId", proposalOptionId}},
      {.decode = &ProposalPage::fromJson});
  ProposalPage page = co_await post;
  invalidateReads({"/proposal/GetProposals", "/proposal/GetProposal"});
  co_return page;
}

ui::Future<ProposalBoard> ProposalApi::dismissProposal(std::string proposalId) const {
  ui::Future<ProposalBoard> post = apiPost<ProposalBoard>(
      std::string("/proposal/DismissProposal"), ui::Json{{"proposalId", proposalId}},
      {.decode = &ProposalBoard::fromJson});
  ProposalBoard board = co_await post;
  invalidateReads({"/proposal/GetProposals"});
  co_return board;
}

}  // namespace hf
