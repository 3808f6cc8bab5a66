// A team's press posts and their comments as the news screens read them ("/press/GetTeamPosts",
// "/press/GetPost", "/press/GetComments"). Lenient readers (a value that is not an object
// reads as defaults); writers write every key in order, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct PressPostAuthor {
  std::optional<std::string> id;
  std::string username;
  static PressPostAuthor fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PressPost {
  std::string teamName;
  std::string title;
  std::string text;
  std::string publishedAt;
  std::optional<std::string> editedAt;
  std::optional<std::string> deletedAt;
  std::optional<PressPostAuthor> author;
  static PressPost fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A post's header in a team's feed.
struct PressFeedPost {
  std::string id;
  std::string title;
  std::string publishedAt;
  std::optional<std::string> deletedAt;
  ui::Json toJson() const;
};

struct PressFeed {
  std::vector<PressFeedPost> posts;
  static PressFeed fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PressComment {
  std::string id;
  std::string username;
  std::optional<std::string> userId;
  std::string text;
  std::string publishedAt;
  std::optional<std::string> editedAt;
  std::optional<std::string> deletedAt;
  ui::Json toJson() const;
};

struct CommentThread {
  std::vector<PressComment> comments;
  static CommentThread fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
