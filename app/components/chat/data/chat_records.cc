#include "app/components/chat/data/chat_records.h"

#include <list>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "toolkit/foundation/utf.h"

namespace hf::chat {
namespace {

ui::Json orNull(const std::optional<std::string>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

const ui::Json& field(const ui::Json& map, std::string_view key) { return jsonField(map, key); }

std::string str(const ui::Json& map, std::string_view key) { return jsonString(field(map, key)); }

std::optional<std::string> strOrNull(const ui::Json& map, std::string_view key) {
  return jsonStringOrNull(field(map, key));
}

bool has(const ui::Json& map, std::string_view key) {
  return map.is_object() && map.contains(key);
}

template <class T>
std::vector<T> listOf(const ui::Json& map, std::string_view key) {
  return jsonList(field(map, key), [](const ui::Json& item) { return T::fromJson(item); });
}

template <class T>
ui::Json writeList(const std::vector<T>& items) {
  ui::Json out = ui::Json::array();
  for (const T& item : items) out.push_back(item.toJson());
  return out;
}

template <class T>
std::optional<T> objectOrNull(const ui::Json& map, std::string_view key) {
  const ui::Json& value = field(map, key);
  if (value.is_null()) return std::nullopt;
  return T::fromJson(value);
}

// The lower-cased form of the most recently compared ids.
class LowerCaseCache {
 public:
  const std::string& lower(std::string_view id) {
    const std::string key(id);
    if (auto found = index_.find(key); found != index_.end()) {
      order_.splice(order_.end(), order_, found->second);
      return found->second->second;
    }
    if (index_.size() >= kCapacity) {
      index_.erase(order_.front().first);
      order_.pop_front();
    }
    order_.emplace_back(key, ui::toLowerCase(id));
    auto last = std::prev(order_.end());
    index_.emplace(key, last);
    return last->second;
  }

 private:
  static constexpr std::size_t kCapacity = 1024;
  std::list<std::pair<std::string, std::string>> order_;  // oldest first
  std::unordered_map<std::string, std::list<std::pair<std::string, std::string>>::iterator>
      index_;
};

constexpr std::string_view kServiceKinds[] = {"Tombstone",     "GroupCreated", "GroupRenamed",
                                              "MembersAdded",  "MemberRemoved", "MemberLeft",
                                              "OwnerChanged"};

}  // namespace

std::string ChatRoom::key() const {
  if (!conversationId || conversationId->empty()) return chatType;
  return chatType + ":" + ui::toLowerCase(*conversationId);
}

ChatRoom ChatRoom::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "chatType"), strOrNull(m, "conversationId")};
}

ui::Json ChatRoom::toJson() const {
  return {{"chatType", chatType}, {"conversationId", orNull(conversationId)}};
}

ChatMetadataEntry ChatMetadataEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "type"), str(m, "id")};
}

ui::Json ChatMetadataEntry::toJson() const { return {{"type", type}, {"id", id}}; }

std::string referenceKey(const ChatMetadataEntry& entry) { return entry.key(); }

ChatReactionCount ChatReactionCount::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "kind"), tryJsonInt(field(m, "count")).value_or(0), jsonBool(field(m, "mine"))};
}

ui::Json ChatReactionCount::toJson() const {
  return {{"kind", kind}, {"count", count}, {"mine", mine}};
}

ChatReply ChatReply::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .messageId = str(m, "messageId"),
      .userId = strOrNull(m, "userId"),
      .content = strOrNull(m, "content"),
      .metadata = listOf<ChatMetadataEntry>(m, "metadata"),
      .isDeleted = jsonBool(field(m, "isDeleted")),
      .isUnavailable = jsonBool(field(m, "isUnavailable")),
  };
}

ui::Json ChatReply::toJson() const {
  return {
      {"messageId", messageId},        {"userId", orNull(userId)},
      {"content", orNull(content)},    {"metadata", writeList(metadata)},
      {"isDeleted", isDeleted},        {"isUnavailable", isUnavailable},
  };
}

ChatMessage ChatMessage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .chatType = str(m, "chatType"),
      .conversationId = strOrNull(m, "conversationId"),
      .messageType = str(m, "messageType"),
      .userId = strOrNull(m, "userId"),
      .content = str(m, "content"),
      .metadata = listOf<ChatMetadataEntry>(m, "metadata"),
      .sentAt = str(m, "sentAt"),
      .editedAt = strOrNull(m, "editedAt"),
      .deletedAt = strOrNull(m, "deletedAt"),
      .reactions = listOf<ChatReactionCount>(m, "reactions"),
      .reactionsPresent = has(m, "reactions"),
      .replyTo = objectOrNull<ChatReply>(m, "replyTo"),
      .replyToPresent = has(m, "replyTo"),
  };
}

ui::Json ChatMessage::toJson() const {
  ui::Json out = {
      {"id", id},
      {"chatType", chatType},
      {"conversationId", orNull(conversationId)},
      {"messageType", messageType},
      {"userId", orNull(userId)},
      {"content", content},
      {"metadata", writeList(metadata)},
      {"sentAt", sentAt},
      {"editedAt", orNull(editedAt)},
      {"deletedAt", orNull(deletedAt)},
  };
  if (replyToPresent) out["replyTo"] = replyTo ? replyTo->toJson() : ui::Json(nullptr);
  if (reactionsPresent) out["reactions"] = writeList(reactions);
  return out;
}

ChatMessage ChatMessage::copyWith(std::optional<std::string> newContent,
                                  std::optional<ChatReply> newReplyTo) const {
  ChatMessage copy = *this;
  if (newContent) copy.content = std::move(*newContent);
  if (newReplyTo) copy.replyTo = std::move(*newReplyTo);
  return copy;
}

ChatDirect ChatDirect::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& unread = field(m, "hasUnread");
  return {
      .conversationId = str(m, "conversationId"),
      .userIds = jsonList(field(m, "userIds"), [](const ui::Json& v) { return jsonString(v); }),
      .createdAt = str(m, "createdAt"),
      .lastMessageId = strOrNull(m, "lastMessageId"),
      .hasUnread = unread.is_boolean() ? std::optional<bool>(unread.get<bool>()) : std::nullopt,
      .isGroup = jsonBool(field(m, "isGroup")),
      .name = strOrNull(m, "name"),
      .ownerId = strOrNull(m, "ownerId"),
  };
}

ui::Json ChatDirect::toJson() const {
  return {
      {"conversationId", conversationId},
      {"userIds", userIds},
      {"createdAt", createdAt},
      {"lastMessageId", orNull(lastMessageId)},
      {"hasUnread", hasUnread ? ui::Json(*hasUnread) : ui::Json(nullptr)},
      {"isGroup", isGroup},
      {"name", orNull(name)},
      {"ownerId", orNull(ownerId)},
  };
}

ChatDirectsCursor ChatDirectsCursor::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "lastMessageId"), str(m, "conversationId")};
}

ui::Json ChatDirectsCursor::toJson() const {
  return {{"lastMessageId", lastMessageId}, {"conversationId", conversationId}};
}

ChatDirectsPage ChatDirectsPage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {listOf<ChatDirect>(m, "directs"), objectOrNull<ChatDirectsCursor>(m, "next")};
}

ChatDirectRemoved ChatDirectRemoved::fromJson(const ui::Json& value) {
  return {str(jsonMap(value), "conversationId")};
}

ui::Json ChatDirectRemoved::toJson() const { return {{"conversationId", conversationId}}; }

ChatCountry ChatCountry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "countryId"), str(m, "seniorTeamId")};
}

int compareChatIds(std::string_view a, std::string_view b) {
  static LowerCaseCache cache;
  // Copy the first: the second lookup may evict it.
  const std::string left = cache.lower(a);
  const int order = ui::compareUtf16(left, cache.lower(b));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int compareMessages(const ChatMessage& a, const ChatMessage& b) { return compareChatIds(a.id, b.id); }

std::optional<std::string> serviceKind(const ChatMessage& message) {
  if (message.messageType != "ServiceMessage") return std::nullopt;
  for (std::string_view kind : kServiceKinds) {
    if (message.content == kind) return std::string(kind);
  }
  return std::nullopt;
}

bool isHiddenServiceMessage(const ChatMessage& message) {
  return message.messageType == "ServiceMessage" && !serviceKind(message);
}

}  // namespace hf::chat
