#include "app/api/models/community_values.h"

#include "app/api/models/model_json_private.h"
#include "app/components/chat/data/chat_records.h"
#include "app/realtime/realtime_records.h"

namespace hf {

using namespace model_json;

namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

FriendRelationship friendRelationshipOf(const UserProfile& profile) {
  const auto& requestId = profile.friendRequestId;
  if (profile.isFriend.value_or(false) && nonEmpty(requestId)) {
    return FriendRelationshipFriends{*requestId};
  }
  if (nonEmpty(requestId) && nonEmpty(profile.friendRequestDirection)) {
    if (*profile.friendRequestDirection == "Outgoing") {
      return FriendRelationshipOutgoing{*requestId};
    }
    return FriendRelationshipIncoming{*requestId};
  }
  return FriendRelationshipNone{};
}

bool canReplyToMessage(const chat::ChatMessage& message, const chat::ChatRoom* room,
                       bool signedIn, bool blocked) {
  if (!signedIn || blocked) return false;
  if (!message.replyToPresent) return false;
  if (message.messageType != "Message" || message.deletedAt) return false;
  if (!nonEmpty(message.userId)) return false;
  return room != nullptr && room->key() == message.room().key();
}

std::string matchLabelFor(const chat::ChatMetadataEntry& entry, std::string label,
                          const std::optional<std::string>& teamName,
                          const std::function<std::string(std::string_view opponent)>& format) {
  if (entry.type != "Match" || !nonEmpty(teamName)) return label;
  static const std::string kSeparator = " \xE2\x80\x93 ";  // space, en dash, space
  const std::size_t at = label.find(kSeparator);
  if (at == std::string::npos) return label;
  const std::string first = label.substr(0, at);
  const std::string second = label.substr(at + kSeparator.size());
  if (second.find(kSeparator) != std::string::npos) return label;  // more than two parts
  if (first == *teamName) return format(second);
  if (second == *teamName) return format(first);
  return label;
}

LiveActivityPlayerDto LiveActivityPlayerDto::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.countryCode = str(m, "countryCode"),
          .latitude = numOrNull(m, "latitude"),
          .longitude = numOrNull(m, "longitude")};
}

ui::Json LiveActivityPlayerDto::toJson() const {
  return {{"countryCode", countryCode},
          {"latitude", orNull(latitude)},
          {"longitude", orNull(longitude)}};
}

SentMessage SentMessage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.messageId = str(m, "messageId"), .storageGuarantee = str(m, "storageGuarantee")};
}

ui::Json SentMessage::toJson() const {
  return {{"messageId", messageId}, {"storageGuarantee", storageGuarantee}};
}

ProposalOption ProposalOption::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .title = str(m, "title"),
          .votes = numOrNull(m, "votes"),
          .description = str(m, "description"),
          .document = str(m, "document")};
}

ui::Json ProposalOption::toJson() const {
  return {{"id", id},
          {"title", title},
          {"votes", orNull(votes)},
          {"description", description},
          {"document", document}};
}

ProposalPage ProposalPage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ProposalPage p;
  p.id = str(m, "id");
  p.title = str(m, "title");
  p.summary = str(m, "summary");
  p.document = str(m, "document");
  p.documentUrl = strOrNull(m, "documentUrl");
  p.decision = strOrNull(m, "decision");
  p.publishedAt = str(m, "publishedAt");
  p.closesAt = str(m, "closesAt");
  p.isOpen = boolean(m, "isOpen");
  p.totalVotes = numOrNull(m, "totalVotes");
  p.options = listOf<ProposalOption>(m, "options");
  p.myOptionId = strOrNull(m, "myOptionId");
  p.canVote = boolean(m, "canVote");
  p.isAccountTooNew = boolean(m, "isAccountTooNew");
  p.isStaffView = boolean(m, "isStaffView");
  return p;
}

ui::Json ProposalPage::toJson() const {
  return {{"id", id},
          {"title", title},
          {"summary", summary},
          {"document", document},
          {"documentUrl", orNull(documentUrl)},
          {"decision", orNull(decision)},
          {"publishedAt", publishedAt},
          {"closesAt", closesAt},
          {"isOpen", isOpen},
          {"totalVotes", orNull(totalVotes)},
          {"options", listJson(options)},
          {"myOptionId", orNull(myOptionId)},
          {"canVote", canVote},
          {"isAccountTooNew", isAccountTooNew},
          {"isStaffView", isStaffView}};
}

}  // namespace hf
