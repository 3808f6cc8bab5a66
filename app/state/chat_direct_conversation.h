// Whether the signed-in manager already has a one-to-one conversation with another manager,
// derived from the chat state: the conversation's room when it exists, else the function that
// starts it with a first message. Watching a member for a partner whose conversation is
// unread marks it read (a conversation the user marked unread stays unread). Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "toolkit/async/future.h"
#include "toolkit/state/provider.h"

namespace hf {

// Starts the conversation: creates the direct, sends `text` with `metadata` as its first
// message and lists the new direct in the chat state. Failures reach the caller.
using DirectDraftSend =
    std::function<ui::Future<void>(std::string text, std::vector<chat::ChatMetadataEntry> metadata)>;

struct DirectConversation {
  std::optional<chat::ChatRoom> room;           // the "Direct" room when the conversation exists
  std::optional<std::string> conversationId;
  std::shared_ptr<const DirectDraftSend> sendDraft;  // only while no conversation exists

  // Rooms, ids and the same send function.
  bool operator==(const DirectConversation&) const = default;
};

// The send function for a partner (does nothing for a null or empty partner id); the same
// object until the chat notifier changes. Disposed when unwatched.
extern const ui::ProviderFamily<std::shared_ptr<const DirectDraftSend>, std::optional<std::string>>
    directDraftSendProvider;

// The conversation with a partner: the newest non-group direct whose members include the
// partner. Rebuilt only when that conversation or its unread flag changes. Disposed when
// unwatched.
extern const ui::ProviderFamily<DirectConversation, std::optional<std::string>> directConversationProvider;

}  // namespace hf
