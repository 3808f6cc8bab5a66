#include "app/components/chat/data/live_chat_channels.h"

#include <algorithm>
#include <utility>

namespace hf::chat {

void LiveChatChannels::add(ChatRoom room, std::string title, Extra extra) {
  LiveChatChannel channel{
      .logo = std::move(extra.logo),
      .countryId = std::move(extra.countryId),
      .competitionType = std::move(extra.competitionType),
      .level = extra.level,
      .room = std::move(room),
      .title = std::move(title),
  };
  const std::string key = channel.room.key();
  auto same = std::find_if(channels_.begin(), channels_.end(),
                           [&](const LiveChatChannel& held) { return held.room.key() == key; });
  if (same != channels_.end()) {
    *same = std::move(channel);
  } else {
    channels_.push_back(std::move(channel));
  }
}

std::vector<LiveChatChannel> LiveChatChannels::ofKind(std::string_view chatType) const {
  std::vector<LiveChatChannel> out;
  for (const LiveChatChannel& channel : channels_) {
    if (channel.room.chatType == chatType) out.push_back(channel);
  }
  return out;
}

int nationalTeamRank(std::string_view teamKind) {
  return teamKind == "JuniorNationalTeam" ? 1 : 0;
}

}  // namespace hf::chat
