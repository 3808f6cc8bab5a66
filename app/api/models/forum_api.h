// The forum's thread read and its guide and moderation writes (ForumApi). Stateless endpoint
// object; loop thread only. Writes drop the reads they made stale only after they succeeded;
// a failed write drops nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/forum_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// A picked picture for an upload.
struct ForumUploadFile {
  std::string bytes;
  std::string fileName;
  std::optional<std::string> contentType;  // none: application/octet-stream
};

class ForumApi {
 public:
  // One page of a thread, sent anew on every call (never cached or shared) in the current
  // app language, without references. A page or post number not given is left out. After
  // the answer drops the forum home and board reads.
  ui::Future<ForumThreadPage> getThread(std::string threadId, bool firstUnread,
                                        std::optional<std::int64_t> page,
                                        std::optional<std::int64_t> postNumber) const;
  // Submits a new guide made from a thread. Drops the guide list, related-guide and guide
  // reads (the guide queue stays) and then the thread reads.
  ui::Future<ForumOpened> submitGuide(std::string threadId, std::string title,
                                      std::optional<std::string> summary, std::string language,
                                      std::vector<std::string> topics,
                                      std::optional<std::string> level, std::string validity,
                                      bool isFeatured) const;
  // Saves an edited guide from the guide page's ready body. Drops every guide read, the
  // guide queue included, and the forum home reads.
  ui::Future<void> saveGuide(ui::Json body) const;
  // Each drops every guide read.
  ui::Future<void> setGuideCredit(std::string guideId, bool hideName, bool withdraw) const;
  ui::Future<void> setGuideState(std::string guideId, std::string state) const;
  ui::Future<void> approveGuide(std::string guideId) const;
  // Multipart upload ("GuideId" and the "File" part). Returns the answer's "url" ("" when the
  // answer is not a map or has none). Drops every guide read and the forum home reads.
  ui::Future<std::string> uploadGuideCover(std::string guideId, ForumUploadFile file) const;
  // Drops the board moderator, board and thread reads.
  ui::Future<void> setBoardModerator(std::string boardId, std::string username,
                                     bool moderator) const;
};

}  // namespace hf
