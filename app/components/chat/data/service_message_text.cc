#include "app/components/chat/data/service_message_text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"
#include "app/i18n/locale_decimal.h"
#include "toolkit/foundation/utf.h"

namespace hf::chat {
namespace {

std::optional<std::string> keyOfKind(const std::string& content) {
  static const std::pair<const char*, const char*> kKeys[] = {
      {"Tombstone", "shared.thisMessageWasDeleted"},
      {"GroupCreated", "other.chatGroupCreated"},
      {"GroupRenamed", "other.chatGroupRenamed"},
      {"MembersAdded", "other.chatGroupMembersAdded"},
      {"MemberRemoved", "other.chatGroupMemberRemoved"},
      {"MemberLeft", "other.chatGroupMemberLeft"},
      {"OwnerChanged", "other.chatGroupOwnerChanged"},
  };
  for (const auto& [kind, key] : kKeys) {
    if (content == kind) return std::string(key);
  }
  return std::nullopt;
}

bool namesMembers(const std::string& kind) {
  return kind == "GroupCreated" || kind == "MembersAdded" || kind == "MemberRemoved" ||
         kind == "OwnerChanged";
}

std::string memberTail(const ChatMessage& message, const ServiceMessageTextOptions& options) {
  std::vector<std::string> ids;
  for (const ChatMetadataEntry& entry : message.metadata) {
    if (entry.type != "User" || entry.id.empty()) continue;
    if (std::find(ids.begin(), ids.end(), entry.id) == ids.end()) ids.push_back(entry.id);
  }
  std::size_t named = ids.size();
  if (options.maxNamedMembers) {
    named = std::min(named, static_cast<std::size_t>(std::max(0, *options.maxNamedMembers)));
  }
  std::string tail;
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) tail += ", ";
    tail += options.memberLabelOf(ids[i]);
  }
  if (named < ids.size()) {
    const std::string more =
        translate("other.chatGroupAdditionalMembers",
                  {{"count", formatLocaleDecimal(static_cast<double>(ids.size() - named))}});
    tail += tail.empty() ? more : " " + more;
  }
  return tail;
}

}  // namespace

std::optional<std::string> serviceMessageText(const ChatMessage& message,
                                              const ServiceMessageTextOptions& options) {
  if (message.messageType != "ServiceMessage") return std::nullopt;
  const std::optional<std::string> key = keyOfKind(message.content);
  if (!key) return std::nullopt;
  const std::string& kind = message.content;

  std::vector<std::string> parts;
  if (kind != "OwnerChanged" && message.userId && !message.userId->empty() && options.actorLabel) {
    std::string actor = ui::trim(*options.actorLabel);
    if (!actor.empty()) parts.push_back(std::move(actor));
  }
  parts.push_back(translate(*key));
  if (options.memberLabelOf && namesMembers(kind)) {
    std::string tail = memberTail(message, options);
    if (!tail.empty()) parts.push_back(std::move(tail));
  }

  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += " \u00b7 ";
    text += parts[i];
  }
  return text;
}

}  // namespace hf::chat
