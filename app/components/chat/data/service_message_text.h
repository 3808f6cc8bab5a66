// The line a thread shows for a service message of a group conversation ("Ada · created the
// group · Bo, Cy, Di +2 more"). Translated in the current language; loop thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/components/chat/data/chat_records.h"

namespace hf::chat {

struct ServiceMessageTextOptions {
  // The actor's shown name; used unless the kind is "OwnerChanged", when the message has an
  // author and the trimmed label is not empty.
  std::optional<std::string> actorLabel;
  // How many member labels are named before "+N more"; negative counts as 0, none: all.
  std::optional<int> maxNamedMembers = 3;
  // The shown name of a member id; without it no members are named.
  std::function<std::string(const std::string& userId)> memberLabelOf;
};

// The parts joined with " · ": actor, translated kind, named members; nullopt for a message
// that is not a service message or whose kind is unknown.
std::optional<std::string> serviceMessageText(const ChatMessage& message,
                                              const ServiceMessageTextOptions& options = {});

}  // namespace hf::chat
