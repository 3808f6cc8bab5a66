#include "app/api/models/press_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

PressPostAuthor PressPostAuthor::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {strOrNull(m, "id"), str(m, "username")};
}

ui::Json PressPostAuthor::toJson() const { return {{"id", orNull(id)}, {"username", username}}; }

PressPost PressPost::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamName = str(m, "teamName"),
          .title = str(m, "title"),
          .text = str(m, "text"),
          .publishedAt = str(m, "publishedAt"),
          .editedAt = strOrNull(m, "editedAt"),
          .deletedAt = strOrNull(m, "deletedAt"),
          .author = recordField<PressPostAuthor>(m, "author")};
}

ui::Json PressPost::toJson() const {
  return {{"teamName", teamName},   {"title", title},
          {"text", text},           {"publishedAt", publishedAt},
          {"editedAt", orNull(editedAt)}, {"deletedAt", orNull(deletedAt)},
          {"author", recordOrNull(author)}};
}

ui::Json PressFeedPost::toJson() const {
  return {{"id", id},
          {"title", title},
          {"publishedAt", publishedAt},
          {"deletedAt", orNull(deletedAt)}};
}

PressFeed PressFeed::fromJson(const ui::Json& value) {
  return {jsonList(jsonField(jsonMap(value), "posts"), [](const ui::Json& item) {
    const ui::Json& m = jsonMap(item);
    return PressFeedPost{str(m, "id"), str(m, "title"), str(m, "publishedAt"),
                         strOrNull(m, "deletedAt")};
  })};
}

ui::Json PressFeed::toJson() const { return {{"posts", listJson(posts)}}; }

ui::Json PressComment::toJson() const {
  return {{"id", id},
          {"username", username},
          {"userId", orNull(userId)},
          {"text", text},
          {"publishedAt", publishedAt},
          {"editedAt", orNull(editedAt)},
          {"deletedAt", orNull(deletedAt)}};
}

CommentThread CommentThread::fromJson(const ui::Json& value) {
  return {jsonList(jsonField(jsonMap(value), "comments"), [](const ui::Json& item) {
    const ui::Json& m = jsonMap(item);
    return PressComment{.id = str(m, "id"),
                        .username = str(m, "username"),
                        .userId = strOrNull(m, "userId"),
                        .text = str(m, "text"),
                        .publishedAt = str(m, "publishedAt"),
                        .editedAt = strOrNull(m, "editedAt"),
                        .deletedAt = strOrNull(m, "deletedAt")};
  })};
}

ui::Json CommentThread::toJson() const { return {{"comments", listJson(comments)}}; }

}  // namespace hf
