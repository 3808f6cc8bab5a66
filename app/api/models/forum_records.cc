#include "app/api/models/forum_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

// map[outer][inner] as text or null; null when map[outer] is not an object.
std::optional<std::string> nestedStrOrNull(const ui::Json& map, const char* outer,
                                           const char* inner) {
  const ui::Json& nested = jsonField(map, outer);
  if (!detail::isJsonObject(nested)) return std::nullopt;
  return strOrNull(nested, inner);
}
// Kept as sent; null when absent.
std::shared_ptr<const ui::Json> keptOrNull(const ui::Json& map, const char* key) {
  const ui::Json& value = jsonField(map, key);
  return value.is_null() ? nullptr : keepValue(value);
}

}  // namespace

ForumBoard ForumBoard::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ForumBoard b;
  b.id = str(m, "id");
  b.kind = str(m, "kind");
  b.visibility = str(m, "visibility");
  b.name = strOrNull(m, "name");
  b.slug = strOrNull(m, "slug");
  b.description = strOrNull(m, "description");
  b.countryId = strOrNull(m, "countryId");
  b.competitionName = nestedStrOrNull(m, "competition", "name");
  b.teamName = nestedStrOrNull(m, "team", "name");
  b.teamType = nestedStrOrNull(m, "team", "teamType");
  b.federationName = nestedStrOrNull(m, "federation", "name");
  b.threadCount = integer(m, "threadCount");
  b.lastPostAt = strOrNull(m, "lastPostAt");
  b.lastThreadTitle = nestedStrOrNull(m, "lastThread", "title");
  b.isLocked = boolean(m, "isLocked");
  b.isArchived = boolean(m, "isArchived");
  b.isFavorite = boolean(m, "isFavorite");
  b.unreadThreads = integer(m, "unreadThreads");
  return b;
}

ForumAuthor ForumAuthor::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ForumAuthor a;
  a.userId = strOrNull(m, "userId");
  a.name = str(m, "name");
  a.isSystem = boolean(m, "isSystem");
  a.profilePicture = strOrNull(m, "profilePicture");
  a.countryId = strOrNull(m, "countryId");
  a.staffRole = strOrNull(m, "staffRole");
  a.isModerator = boolean(m, "isModerator");
  a.karma = integerOrNull(m, "karma");
  return a;
}

ForumLeagueSeason ForumLeagueSeason::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.name = str(m, "name"), .seasonNumber = integerOrNull(m, "seasonNumber")};
}

ForumThreadSummary ForumThreadSummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ForumThreadSummary t;
  t.id = str(m, "id");
  t.board = recordField<ForumBoard>(m, "board");
  t.kind = jsonString(jsonField(m, "kind"), "Discussion");
  t.title = str(m, "title");
  t.author = recordField<ForumAuthor>(m, "author");
  t.lastPostAuthor = recordField<ForumAuthor>(m, "lastPostAuthor");
  t.lastPostAt = str(m, "lastPostAt");
  t.postCount = integer(m, "postCount");
  t.lastPostNumber = integerOrNull(m, "lastPostNumber").value_or(t.postCount);
  t.isPinned = boolean(m, "isPinned");
  t.isLocked = boolean(m, "isLocked");
  t.isArchived = boolean(m, "isArchived");
  t.isDeleted = boolean(m, "isDeleted");
  t.feedbackStatus = strOrNull(m, "feedbackStatus");
  t.hasPoll = boolean(m, "hasPoll");
  t.hasAnswer = boolean(m, "hasAnswer");
  t.isGuide = boolean(m, "isGuide");
  t.isFollowing = boolean(m, "isFollowing");
  t.unreadPosts = integer(m, "unreadPosts");
  t.isNew = boolean(m, "isNew");
  t.firstUnreadNumber = integerOrNull(m, "firstUnreadNumber");
  if (detail::isJsonObject(jsonField(m, "match"))) t.match = keepValue(jsonField(m, "match"));
  t.leagueSeason = recordField<ForumLeagueSeason>(m, "leagueSeason");
  return t;
}

ForumGuideCredit ForumGuideCredit::fromJson(const ui::Json& value) {
  return {.author = recordField<ForumAuthor>(jsonMap(value), "author")};
}

ForumGuideCard ForumGuideCard::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ForumGuideCard g;
  g.id = str(m, "id");
  g.threadId = strOrNull(m, "threadId");
  g.title = str(m, "title");
  g.topics = stringList(jsonField(m, "topics"));
  g.validity = str(m, "validity");
  g.state = str(m, "state");
  g.level = strOrNull(m, "level");
  g.language = jsonString(jsonField(m, "language"), "en");
  g.isMachineTranslation = boolean(m, "isMachineTranslation");
  g.summary = strOrNull(m, "summary");
  g.cover = strOrNull(m, "cover");
  g.isFeatured = boolean(m, "isFeatured");
  g.isCore = boolean(m, "isCore");
  g.credits = listOf<ForumGuideCredit>(m, "credits");
  return g;
}

ForumOpened ForumOpened::fromJson(const ui::Json& value) {
  return {.id = str(jsonMap(value), "id")};
}

ForumThreadPage ForumThreadPage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& thread = jsonMap(jsonField(m, "thread"));
  ForumThreadPage p;
  p.summary = ForumThreadSummary::fromJson(jsonField(thread, "summary"));
  p.board = ForumBoard::fromJson(jsonField(m, "board"));
  p.page = jsonInt(jsonField(m, "page"), 1);
  p.pageCount = jsonInt(jsonField(m, "pageCount"), 1);
  p.posts = keptOrNull(m, "posts");
  p.references = keptOrNull(m, "references");
  p.referencesPending = boolean(m, "referencesDeferred");
  p.referencesDeferred = p.referencesPending;
  p.mentions = keptOrNull(m, "mentions");
  p.replyBlock = strOrNull(thread, "replyBlock");
  p.canModerate = boolean(thread, "canModerate");
  p.canCurate = boolean(thread, "canCurate");
  p.canMarkAnswer = boolean(thread, "canMarkAnswer");
  p.threadToolsAvailable = boolean(thread, "threadToolsAvailable");
  p.notificationLevel = jsonString(jsonField(thread, "notificationLevel"), "Replies");
  p.lastReadNumber = integerOrNull(thread, "lastReadNumber");
  p.acceptedPostId = strOrNull(thread, "acceptedPostId");
  p.poll = keptOrNull(thread, "poll");
  p.guide = recordField<ForumGuideCard>(thread, "guide");
  p.announcements = keptOrNull(thread, "announcements");
  return p;
}

ForumHome ForumHome::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.myBoards = listOf<ForumBoard>(m, "myBoards"),
          .following = listOf<ForumThreadSummary>(m, "following"),
          .trending = listOf<ForumThreadSummary>(m, "trending"),
          .recent = listOf<ForumThreadSummary>(m, "recent"),
          .featuredGuides = listOf<ForumGuideCard>(m, "featuredGuides")};
}

ForumHomeActivity ForumHomeActivity::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.following = listOf<ForumThreadSummary>(m, "following"),
          .trending = listOf<ForumThreadSummary>(m, "trending"),
          .recent = listOf<ForumThreadSummary>(m, "recent"),
          .featuredGuides = listOf<ForumGuideCard>(m, "featuredGuides"),
          .canModerate = boolean(m, "canModerate"),
          .canCurate = boolean(m, "canCurate"),
          .openReports = integer(m, "openReports")};
}

ForumHomeBoards ForumHomeBoards::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.myBoards = listOf<ForumBoard>(m, "myBoards"),
          .globalBoards = listOf<ForumBoard>(m, "globalBoards")};
}

ForumMentionSuggestion ForumMentionSuggestion::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.username = str(m, "username"),
          .countryId = strOrNull(m, "countryId"),
          .teamName = nestedStrOrNull(m, "team", "name"),
          .teamLogo = nestedStrOrNull(m, "team", "logo")};
}

ForumWritten ForumWritten::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.threadId = str(m, "threadId"), .postNumber = integer(m, "postNumber")};
}

}  // namespace hf
