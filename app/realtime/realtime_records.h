// Small records and text forms that travel with the realtime consumers: a manager's public
// profile as the chat's manager directory caches it, one direct or group conversation of the
// messages list, the log texts of failed remote image reads and face loaders, and the value
// equality of a list of memo dependencies. Immutable values; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct UserProfileTeam {
  std::string id;
  std::string name;
  std::optional<std::string> initials;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  std::shared_ptr<const ui::Json> logo;    // as sent; null when absent
  std::shared_ptr<const ui::Json> banner;  // as sent; null when absent

  // Lenient: a missing or mistyped field gives "" or nothing.
  static UserProfileTeam fromJson(const ui::Json& value);
  // Every key, in the wire order, absent values as null.
  ui::Json toJson() const;
  bool operator==(const UserProfileTeam&) const;
};

struct UserProfile {
  std::string id;
  std::string username;
  std::optional<std::string> countryId;
  std::optional<std::string> language;
  std::optional<bool> isOnline;
  std::optional<std::string> lastActiveAt;
  std::optional<std::string> createdAt;
  std::optional<std::string> deletedAt;
  std::optional<std::int64_t> veteranSinceSeason;
  std::optional<std::string> profilePicture;
  std::optional<std::string> staffRole;
  std::vector<UserProfileTeam> teams;
  std::optional<std::string> friendRequestId;
  std::optional<bool> isFriend;
  std::optional<std::string> friendRequestDirection;

  static UserProfile fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const UserProfile&) const;
};

struct ChatDirect {
  std::string conversationId;
  std::vector<std::string> userIds;
  std::optional<std::string> createdAt;
  std::optional<std::string> lastMessageId;
  bool hasUnread = false;
  bool isGroup = false;
  std::optional<std::string> name;
  std::optional<std::string> ownerId;

  static ChatDirect fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ChatDirect&) const = default;
};

// A failed remote image read: the answer's status (none when no answer came) and address.
struct ImageFetchFailure {
  std::optional<int> statusCode;
  std::string address;
  // "image fetch failed: <status or null> <address>".
  std::string toString() const;
};

// The log texts of the player face loaders.
std::string compiledFaceLoaderText();  // "CompiledFaceLoader"
// "FaceSvgFallbackLoader(<source description>)".
std::string faceSvgFallbackLoaderText(const std::string& sourceDescription);

// Equal when both are absent or both hold equal values.
bool sameJson(const std::shared_ptr<const ui::Json>& a, const std::shared_ptr<const ui::Json>& b);

// Memo dependencies are equal when the lists have the same length and their items are
// pairwise equal; two numbers are equal when equal or both not a number.
bool dependenciesEqual(const std::vector<ui::Json>& a, const std::vector<ui::Json>& b);

}  // namespace hf
