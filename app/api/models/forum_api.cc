#include "app/api/models/forum_api.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

namespace {

// The guide reads. The single-guide read always carries parameters, so its keys are
// dropped by "/forum/GetGuide|": a bare "/forum/GetGuide" prefix would also take the guide
// queue, which a new guide leaves as it is.
const std::vector<std::string> kGuideReadsButQueue = {
    "/forum/ListGuides", "/forum/GetRelatedGuides", "/forum/GetGuide|"};
const std::vector<std::string> kGuideReads = {"/forum/ListGuides", "/forum/GetRelatedGuides",
                                              "/forum/GetGuide"};
const std::vector<std::string> kHomeReads = {"/forum/GetHome", "/forum/GetHomeBoards",
                                             "/forum/GetHomeActivity"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

ui::Future<void> forumWrite(std::string path, ApiBody body, std::vector<std::string> prefixes) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(prefixes);
}

std::string coverUrl(const ui::Json& raw) { return jsonString(jsonField(jsonMap(raw), "url")); }

}  // namespace

ui::Future<ForumThreadPage> ForumApi::getThread(std::string threadId, bool firstUnread,
                                                std::optional<std::int64_t> page,
                                                std::optional<std::int64_t> postNumber) const {
  ui::Json body = {{"threadId", std::move(threadId)},
                   {"language", tagOf(I18n::instance().currentLanguage())}};
  if (page) body["page"] = *page;
  if (postNumber) body["postNumber"] = *postNumber;
  body["firstUnread"] = firstUnread;
  body["includeReferences"] = false;
  ui::Future<ForumThreadPage> post = apiPost<ForumThreadPage>(
      "/forum/GetThread", std::move(body), {.decode = &ForumThreadPage::fromJson});
  ForumThreadPage result = co_await post;
  invalidateReads(joined(kHomeReads, {"/forum/GetBoard"}));
  co_return result;
}

ui::Future<ForumOpened> ForumApi::submitGuide(std::string threadId, std::string title,
                                              std::optional<std::string> summary,
                                              std::string language,
                                              std::vector<std::string> topics,
                                              std::optional<std::string> level,
                                              std::string validity, bool isFeatured) const {
  ui::Json body = {{"threadId", std::move(threadId)}, {"title", std::move(title)}};
  if (summary) body["summary"] = std::move(*summary);
  body["language"] = std::move(language);
  body["topics"] = std::move(topics);
  if (level) body["level"] = std::move(*level);
  body["validity"] = std::move(validity);
  body["isFeatured"] = isFeatured;
  body["submit"] = true;
  ui::Future<ForumOpened> post = apiPost<ForumOpened>("/forum/SaveGuide", std::move(body),
                                                      {.decode = &ForumOpened::fromJson});
  ForumOpened opened = co_await post;
  invalidateReads(joined(kGuideReadsButQueue, {"/forum/GetThread"}));
  co_return opened;
}

ui::Future<void> ForumApi::saveGuide(ui::Json body) const {
  ui::Future<ForumOpened> post = apiPost<ForumOpened>("/forum/SaveGuide", std::move(body),
                                                      {.decode = &ForumOpened::fromJson});
  co_await post;
  invalidateReads(joined(kGuideReads, kHomeReads));
}

ui::Future<void> ForumApi::setGuideCredit(std::string guideId, bool hideName,
                                          bool withdraw) const {
  return forumWrite(
      "/forum/SetGuideCredit",
      ui::Json{{"guideId", std::move(guideId)}, {"hideName", hideName}, {"withdraw", withdraw}},
      kGuideReads);
}

ui::Future<void> ForumApi::setGuideState(std::string guideId, std::string state) const {
  return forumWrite("/forum/SetGuideState",
                    ui::Json{{"guideId", std::move(guideId)}, {"state", std::move(state)}},
                    kGuideReads);
}

ui::Future<void> ForumApi::approveGuide(std::string guideId) const {
  return forumWrite("/forum/ApproveGuide", ui::Json{{"guideId", std::move(guideId)}},
                    kGuideReads);
}

ui::Future<std::string> ForumApi::uploadGuideCover(std::string guideId,
                                                   ForumUploadFile file) const {
  ApiMultipartBody body;
  body.fields = {{"GuideId", std::move(guideId)}};
  body.files.push_back(ApiMultipartFile{.fieldName = "File",
                                        .bytes = std::move(file.bytes),
                                        .fileName = std::move(file.fileName),
                                        .contentType = std::move(file.contentType)});
  ui::Future<std::string> post = apiPost<std::string>(
      "/forum/UploadGuideCover", ApiBody(std::move(body)), {.decode = &coverUrl});
  std::string url = co_await post;
  invalidateReads(joined(kGuideReads, kHomeReads));
  co_return url;
}

ui::Future<void> ForumApi::setBoardModerator(std::string boardId, std::string username,
                                             bool moderator) const {
  return forumWrite("/forum/SetBoardModerator",
                    ui::Json{{"boardId", std::move(boardId)},
                             {"username", std::move(username)},
                             {"moderator", moderator}},
                    {"/forum/GetBoardModerators", "/forum/GetBoard", "/forum/GetThread"});
}

}  // namespace hf
