// Small records and derived values of the community, chat and proposal features: the friend
// relationship a user profile implies, whether a chat message can be answered, a match
// reference labelled from the reader's side, the live activity map's player points, the
// written form of a sent chat message and the proposal page of a vote. Pure functions and
// immutable values; lenient readers (a value that is not an object reads as defaults).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct UserProfile;
namespace chat {
struct ChatMessage;
struct ChatRoom;
struct ChatMetadataEntry;
}  // namespace chat

// The relationship the friend button shows. The first three carry the friend request id.
struct FriendRelationshipFriends {
  std::string requestId;
  bool operator==(const FriendRelationshipFriends&) const = default;
};
struct FriendRelationshipOutgoing {  // the user sent a request
  std::string requestId;
  bool operator==(const FriendRelationshipOutgoing&) const = default;
};
struct FriendRelationshipIncoming {  // the user received a request
  std::string requestId;
  bool operator==(const FriendRelationshipIncoming&) const = default;
};
struct FriendRelationshipNone {
  bool operator==(const FriendRelationshipNone&) const = default;
};
using FriendRelationship =
    std::variant<FriendRelationshipNone, FriendRelationshipFriends, FriendRelationshipOutgoing,
                 FriendRelationshipIncoming>;

// Friends when isFriend and a request id are set; else Outgoing (direction exactly
// "Outgoing") or Incoming when both a request id and a direction are set; else None.
FriendRelationship friendRelationshipOf(const UserProfile& profile);

// Whether a message can be answered in `room`: a signed-in user who is not blocked, a message
// whose JSON carried "replyTo", of type "Message", not deleted, with an author, in the same
// room (by room key) as the one given.
bool canReplyToMessage(const chat::ChatMessage& message, const chat::ChatRoom* room,
                       bool signedIn, bool blocked);

// The label of a "Match" reference as the manager of `teamName` reads it: for a label of
// exactly two names joined by " – " (en dash) one of which is the viewer's team, `format`
// of the other name; any other entry or label unchanged.
std::string matchLabelFor(const chat::ChatMetadataEntry& entry, std::string label,
                          const std::optional<std::string>& teamName,
                          const std::function<std::string(std::string_view opponent)>& format);

// One point of the live activity map.
struct LiveActivityPlayerDto {
  std::string countryCode;
  std::optional<double> latitude;
  std::optional<double> longitude;
  static LiveActivityPlayerDto fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "countryCode", "latitude", "longitude", nulls included
  bool operator==(const LiveActivityPlayerDto&) const = default;
};

// The result of sending a chat message.
struct SentMessage {
  std::string messageId;
  std::string storageGuarantee;  // "Saved" or "None"
  static SentMessage fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "messageId", "storageGuarantee"
  bool operator==(const SentMessage&) const = default;
};

// One option of a proposal page.
struct ProposalOption {
  std::string id;
  std::string title;
  std::optional<double> votes;
  std::string description;
  std::string document;
  static ProposalOption fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One proposal as "/proposal/GetProposal" and a vote answer it.
struct ProposalPage {
  std::string id;
  std::string title;
  std::string summary;
  std::string document;
  std::optional<std::string> documentUrl;
  std::optional<std::string> decision;
  std::string publishedAt;
  std::string closesAt;
  bool isOpen = false;
  std::optional<double> totalVotes;  // null while results are hidden
  std::vector<ProposalOption> options;
  std::optional<std::string> myOptionId;
  bool canVote = false;
  bool isAccountTooNew = false;
  bool isStaffView = false;
  static ProposalPage fromJson(const ui::Json& value);
  ui::Json toJson() const;  // every key in order, nulls as null
};

}  // namespace hf
