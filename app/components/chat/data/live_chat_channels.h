// The public rooms offered by the live chat dock and the chat notification settings, one per
// room key; a later channel for the same room replaces the earlier one in place. Owned by its
// list builder; loop thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/components/chat/data/chat_records.h"

namespace hf::chat {

struct LiveChatChannel {
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> competitionType;
  std::optional<int> level;  // the competition's level
  ChatRoom room;
  std::string title;
};

class LiveChatChannels {
 public:
  struct Extra {
    std::optional<std::string> competitionType;
    std::optional<std::string> countryId;
    std::optional<int> level;
    std::optional<std::string> logo;
  };
  void add(ChatRoom room, std::string title, Extra extra = {});
  // The channels whose room is of `chatType`, in the order they were first added.
  std::vector<LiveChatChannel> ofKind(std::string_view chatType) const;
  std::size_t size() const { return channels_.size(); }

 private:
  std::vector<LiveChatChannel> channels_;
};

// The order of a country's national teams: the senior team (0) before the junior team (1,
// kind "JuniorNationalTeam").
int nationalTeamRank(std::string_view teamKind);

}  // namespace hf::chat
