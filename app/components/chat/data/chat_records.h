// The chat records of the game API and the chat hub, and the rules every chat view applies to
// them: the room key, the order of messages and the service messages of group conversations.
// The forum, the coach assistant and the common components read the same message, reply and
// metadata records. Lenient readers (a missing or mistyped field gives its default, never an
// exception); writers give back the keys listed with each record. Immutable values; any
// thread, except compareChatIds (loop thread: it keeps a cache).
//
// The records live in hf::chat because the hub layer already has its own hf::ChatRoom (the
// join bookkeeping of the chat connection).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf::chat {

// The address of one room: a kind ("Global", "Direct", "Match", "Competition", "Country",
// "NationalTeam") and the id within it (none for the one global room).
struct ChatRoom {
  std::string chatType;
  std::optional<std::string> conversationId;

  static ChatRoom direct(std::string id) { return {"Direct", std::move(id)}; }
  static ChatRoom match(std::string id) { return {"Match", std::move(id)}; }
  static ChatRoom competition(std::string id) { return {"Competition", std::move(id)}; }

  // The room's identity in every map of the chat module: the kind alone without an id,
  // else the kind, ":" and the id in lower case (the kind keeps its case).
  std::string key() const;
  static ChatRoom fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"chatType", "conversationId"}, a missing id as null
  bool operator==(const ChatRoom&) const = default;
};

// A typed reference of a message, reply or forum post: "Attachment", "Sticker", "Reply", or
// an entity ("Player", "Team", "User", "Match", "Competition", "Staff", "Country").
struct ChatMetadataEntry {
  std::string type;
  std::string id;
  // type ":" id, case kept: the key of the reference directory.
  std::string key() const { return type + ":" + id; }
  static ChatMetadataEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ChatMetadataEntry&) const = default;
};

std::string referenceKey(const ChatMetadataEntry& entry);

struct ChatReactionCount {
  std::string kind;
  std::int64_t count = 0;  // numbers truncated, numeric texts read, anything else 0
  bool mine = false;
  static ChatReactionCount fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ChatReactionCount&) const = default;
};

// What a message carries of the message it answers.
struct ChatReply {
  std::string messageId;
  std::optional<std::string> userId;
  std::optional<std::string> content;
  std::vector<ChatMetadataEntry> metadata;
  bool isDeleted = false;
  bool isUnavailable = false;
  static ChatReply fromJson(const ui::Json& value);
  ui::Json toJson() const;  // all six keys
  bool operator==(const ChatReply&) const = default;
};

struct ChatMessage {
  std::string id;
  std::string chatType;
  std::optional<std::string> conversationId;
  std::string messageType;  // "Message" or "ServiceMessage"
  std::optional<std::string> userId;
  std::string content;  // the text with mention markers, or a service message's kind
  std::vector<ChatMetadataEntry> metadata;
  std::string sentAt;
  std::optional<std::string> editedAt;
  std::optional<std::string> deletedAt;
  std::vector<ChatReactionCount> reactions;
  bool reactionsPresent = false;  // the object had "reactions"
  std::optional<ChatReply> replyTo;
  bool replyToPresent = false;  // the object had "replyTo"

  static ChatMessage fromJson(const ui::Json& value);
  // Every key of the record in wire order; "replyTo" and "reactions" only when they came in.
  ui::Json toJson() const;
  // A copy with the given fields replaced; absent arguments keep the field.
  ChatMessage copyWith(std::optional<std::string> content = std::nullopt,
                       std::optional<ChatReply> replyTo = std::nullopt) const;
  ChatRoom room() const { return {chatType, conversationId}; }
  bool operator==(const ChatMessage&) const = default;
};

// One direct or group conversation of the signed-in manager.
struct ChatDirect {
  std::string conversationId;
  std::vector<std::string> userIds;
  std::string createdAt;
  std::optional<std::string> lastMessageId;
  std::optional<bool> hasUnread;  // only a real boolean counts; else not told
  bool isGroup = false;
  std::optional<std::string> name;
  std::optional<std::string> ownerId;
  static ChatDirect fromJson(const ui::Json& value);
  ui::Json toJson() const;  // eight keys, nulls as null
  bool operator==(const ChatDirect&) const = default;
};

struct ChatDirectsCursor {
  std::string lastMessageId;
  std::string conversationId;
  static ChatDirectsCursor fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ChatDirectsCursor&) const = default;
};

struct ChatDirectsPage {
  std::vector<ChatDirect> directs;
  std::optional<ChatDirectsCursor> next;
  static ChatDirectsPage fromJson(const ui::Json& value);
};

// The payload of a pushed removal of a direct conversation.
struct ChatDirectRemoved {
  std::string conversationId;
  static ChatDirectRemoved fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A country with a public country room.
struct ChatCountry {
  std::string countryId;
  std::string seniorTeamId;
  static ChatCountry fromJson(const ui::Json& value);
};

// Message order in every thread and list: the ids compared as lower-case text (-1, 0, 1).
// Ids differing only in case are equal. Lower-cased ids come from a cache of the 1024 most
// recently used ids.
int compareChatIds(std::string_view a, std::string_view b);
int compareMessages(const ChatMessage& a, const ChatMessage& b);

// The service kind ("Tombstone", "GroupCreated", "GroupRenamed", "MembersAdded",
// "MemberRemoved", "MemberLeft", "OwnerChanged") of a service message; else nullopt.
std::optional<std::string> serviceKind(const ChatMessage& message);
// A service message of no known kind: stored, never shown, no preview.
bool isHiddenServiceMessage(const ChatMessage& message);

}  // namespace hf::chat
