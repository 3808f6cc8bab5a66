// The forum's list records (boards, thread summaries, guide cards), the thread page of
// "/forum/GetThread" and the answers of the forum home ("/forum/GetHome",
// "/forum/GetHomeActivity", "/forum/GetHomeBoards") and of the composer
// ("/forum/SuggestMentions", "/forum/CreateThread", "/forum/Reply", "/forum/SaveGuide").
// Read only; lenient readers (a value that is not an object reads as defaults, integers
// through jsonInt, only a real boolean counts). Immutable values; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ForumBoard {
  std::string id;
  std::string kind;  // "Global", "Country", "League", "PrivateLeague", "NationalTeam", ...
  std::string visibility;
  std::optional<std::string> name;
  std::optional<std::string> slug;
  std::optional<std::string> description;
  std::optional<std::string> countryId;
  std::optional<std::string> competitionName;  // "competition"."name"
  std::optional<std::string> teamName;         // "team"."name"
  std::optional<std::string> teamType;         // "team"."teamType"
  std::optional<std::string> federationName;   // "federation"."name"
  std::int64_t threadCount = 0;
  std::optional<std::string> lastPostAt;
  std::optional<std::string> lastThreadTitle;  // "lastThread"."title"
  bool isLocked = false;
  bool isArchived = false;
  bool isFavorite = false;
  std::int64_t unreadThreads = 0;
  static ForumBoard fromJson(const ui::Json& value);
};

// The author of a post, thread or guide as the forum lists show it.
struct ForumAuthor {
  std::optional<std::string> userId;
  std::string name;
  bool isSystem = false;  // written by the system, not by a manager
  std::optional<std::string> profilePicture;
  std::optional<std::string> countryId;
  std::optional<std::string> staffRole;
  bool isModerator = false;
  std::optional<std::int64_t> karma;
  static ForumAuthor fromJson(const ui::Json& value);
};

struct ForumLeagueSeason {
  std::string name;
  std::optional<std::int64_t> seasonNumber;
  static ForumLeagueSeason fromJson(const ui::Json& value);
};

struct ForumThreadSummary {
  std::string id;
  std::optional<ForumBoard> board;
  std::string kind = "Discussion";  // "SeasonRecap" for a season recap thread
  std::string title;
  std::optional<ForumAuthor> author;
  std::optional<ForumAuthor> lastPostAuthor;
  std::string lastPostAt;
  std::int64_t postCount = 0;
  std::int64_t lastPostNumber = 0;  // postCount when the key gives no integer
  bool isPinned = false;
  bool isLocked = false;
  bool isArchived = false;
  bool isDeleted = false;
  std::optional<std::string> feedbackStatus;
  bool hasPoll = false;
  bool hasAnswer = false;
  bool isGuide = false;
  bool isFollowing = false;
  std::int64_t unreadPosts = 0;
  bool isNew = false;
  std::optional<std::int64_t> firstUnreadNumber;
  std::shared_ptr<const ui::Json> match;  // the match a match thread discusses, as sent
  std::optional<ForumLeagueSeason> leagueSeason;
  static ForumThreadSummary fromJson(const ui::Json& value);
};

// The reader of ForumThreadSummary as a function value, for list reading.
inline constexpr auto readForumThreadSummary = &ForumThreadSummary::fromJson;

struct ForumGuideCredit {
  std::optional<ForumAuthor> author;
  static ForumGuideCredit fromJson(const ui::Json& value);
};

struct ForumGuideCard {
  std::string id;
  std::optional<std::string> threadId;
  std::string title;
  std::vector<std::string> topics;  // "Beginners" marks beginners' guides
  std::string validity;
  std::string state;
  std::optional<std::string> level;
  std::string language = "en";
  bool isMachineTranslation = false;
  std::optional<std::string> summary;
  std::optional<std::string> cover;  // picture URL
  bool isFeatured = false;
  bool isCore = false;
  std::vector<ForumGuideCredit> credits;
  static ForumGuideCard fromJson(const ui::Json& value);
};

// The thread or guide that a guide save opened.
struct ForumOpened {
  std::string id;
  static ForumOpened fromJson(const ui::Json& value);
};

// One page of a thread. The thread's own facts lie under "thread" on the wire. Posts,
// references, mentions, the poll and the announcements are kept as sent for the thread
// screen, which reads them.
struct ForumThreadPage {
  ForumThreadSummary summary;  // "thread"."summary"
  ForumBoard board;
  std::int64_t page = 1;
  std::int64_t pageCount = 1;
  std::shared_ptr<const ui::Json> posts;
  std::shared_ptr<const ui::Json> references;
  // Both from "referencesDeferred": pending clears once the screen merged the fetched
  // references into a new page; deferred never changes.
  bool referencesPending = false;
  bool referencesDeferred = false;
  std::shared_ptr<const ui::Json> mentions;
  std::optional<std::string> replyBlock;  // why the viewer may not reply; null: may reply
  bool canModerate = false;
  bool canCurate = false;
  bool canMarkAnswer = false;
  bool threadToolsAvailable = false;
  std::string notificationLevel = "Replies";
  std::optional<std::int64_t> lastReadNumber;
  std::optional<std::string> acceptedPostId;
  std::shared_ptr<const ui::Json> poll;
  std::optional<ForumGuideCard> guide;  // set when the thread is a guide
  std::shared_ptr<const ui::Json> announcements;
  static ForumThreadPage fromJson(const ui::Json& value);
};

// "/forum/GetHome": the user's boards and the thread lists of the home page.
struct ForumHome {
  std::vector<ForumBoard> myBoards;
  std::vector<ForumThreadSummary> following;
  std::vector<ForumThreadSummary> trending;
  std::vector<ForumThreadSummary> recent;
  std::vector<ForumGuideCard> featuredGuides;
  static ForumHome fromJson(const ui::Json& value);
};

// "/forum/GetHomeActivity": the thread lists, featured guides and moderation rights.
struct ForumHomeActivity {
  std::vector<ForumThreadSummary> following;  // threads the user follows
  std::vector<ForumThreadSummary> trending;
  std::vector<ForumThreadSummary> recent;
  std::vector<ForumGuideCard> featuredGuides;
  bool canModerate = false;
  bool canCurate = false;
  std::int64_t openReports = 0;  // reports waiting for a moderator
  static ForumHomeActivity fromJson(const ui::Json& value);
};

// "/forum/GetHomeBoards".
struct ForumHomeBoards {
  std::vector<ForumBoard> myBoards;
  std::vector<ForumBoard> globalBoards;
  static ForumHomeBoards fromJson(const ui::Json& value);
};

// A user who can be mentioned in a post (an item of "users" of "/forum/SuggestMentions").
struct ForumMentionSuggestion {
  std::string username;
  std::optional<std::string> countryId;
  std::optional<std::string> teamName;  // "team"."name"; null when "team" is not an object
  std::optional<std::string> teamLogo;  // "team"."logo"
  static ForumMentionSuggestion fromJson(const ui::Json& value);
};

// Where the post of a create or a reply landed.
struct ForumWritten {
  std::string threadId;
  std::int64_t postNumber = 0;
  static ForumWritten fromJson(const ui::Json& value);
};

}  // namespace hf
