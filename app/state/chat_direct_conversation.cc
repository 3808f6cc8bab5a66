#include "app/state/chat_direct_conversation.h"

#include <algorithm>
#include <utility>

#include "app/state/chat_state.h"
#include "toolkit/async/event_loop.h"

namespace hf {

namespace {

struct Found {
  std::optional<std::string> conversationId;
  bool unseen = false;
  bool operator==(const Found&) const = default;
};

Found findConversation(const ChatState& state, const std::optional<std::string>& partnerId) {
  Found found;
  if (!partnerId || partnerId->empty()) return found;
  for (const chat::ChatDirect& d : state.directs) {
    if (d.isGroup) continue;
    if (std::find(d.userIds.begin(), d.userIds.end(), *partnerId) == d.userIds.end()) continue;
    found.conversationId = d.conversationId;
    break;
  }
  found.unseen = found.conversationId && !found.conversationId->empty() &&
                 state.unreadIds.count(*found.conversationId) > 0;
  return found;
}

}  // namespace

const ui::ProviderFamily<std::shared_ptr<const DirectDraftSend>, std::optional<std::string>>
    directDraftSendProvider(
        [](ui::Ref& ref, const std::optional<std::string>& partnerId) {
          ChatNotifier& notifier = ref.watch(chatProvider.notifier());
          ChatNotifier* chat = &notifier;
          const ui::Ref alive = ref;
          return std::make_shared<const DirectDraftSend>(
              [chat, alive, partnerId](std::string text, std::vector<chat::ChatMetadataEntry> metadata) {
                if (!partnerId || partnerId->empty() || !alive.mounted()) return ui::Future<void>::value();
                return chat->startDirect(*partnerId, std::move(text), std::move(metadata));
              });
        },
        {.name = "directDraftSend", .autoDispose = true});

const ui::ProviderFamily<DirectConversation, std::optional<std::string>> directConversationProvider(
    [](ui::Ref& ref, const std::optional<std::string>& partnerId) {
      const Found found = ref.watch(chatProvider.select(
          [partnerId](const ChatState& state) { return findConversation(state, partnerId); }));
      if (found.conversationId && found.unseen) {
        ui::Ref alive = ref;
        const std::string id = *found.conversationId;
        ui::EventLoop::current().scheduleMicrotask([alive, id]() mutable {
          // Not user-initiated: a conversation the user marked unread stays unread.
          if (alive.mounted()) alive.read(chatProvider.notifier()).markDirectRead(id);
        });
      }
      DirectConversation value;
      auto send = ref.watch(directDraftSendProvider(partnerId));
      if (found.conversationId) {
        value.room = chat::ChatRoom::direct(*found.conversationId);
        value.conversationId = found.conversationId;
      } else {
        value.sendDraft = std::move(send);
      }
      return value;
    },
    {.name = "directConversation", .autoDispose = true});

}  // namespace hf
