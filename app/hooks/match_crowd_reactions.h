// Crowd reactions of the match court: every emoji managers post in the match's chat room
// becomes a reaction the court scene shows above the stands. MatchCrowdReactionsController
// follows the chat room of the match shown by the court host and keeps the newest reactions
// as its value; the host hands the list to the scene, which plays each reaction once. Owned by
// the court host's state and disposed with it. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

struct CrowdReaction {
  std::string id;                  // the chat message id
  std::vector<std::string> emoji;  // in message order, at most 6
  std::int64_t at = 0;             // time of receipt, epoch milliseconds
  bool operator==(const CrowdReaction&) const = default;
};

inline constexpr std::size_t kMaxCrowdReactionEmoji = 6;
inline constexpr std::size_t kMaxCrowdReactions = 12;

// The emoji of a text, left to right: keycaps, flags (pairs of regional indicators), and
// pictographs with their selectors, skin tones, tags and zero-width-joiner sequences, each as
// the text of the code points it spans.
std::vector<std::string> scanEmoji(std::string_view text);
// The first 6 emoji of a posted message; none for service messages and deleted messages.
std::vector<std::string> crowdReactionEmoji(const chat::ChatMessage& message);
// `list` with `reaction` appended, keeping the newest 12; unchanged for a reaction without
// emoji or whose id is already listed.
std::vector<CrowdReaction> rememberCrowdReaction(const std::vector<CrowdReaction>& list,
                                                 const CrowdReaction& reaction);

// A reaction of a message id, its emoji and the time of receipt.
CrowdReaction makeCrowdReaction(std::string id, std::vector<std::string> emoji, std::int64_t at);

struct CrowdReactionRules {
  std::function<std::vector<std::string>(const chat::ChatMessage&)> emojiOf = &crowdReactionEmoji;
  std::function<CrowdReaction(std::string id, std::vector<std::string> emoji, std::int64_t at)>
      build = &makeCrowdReaction;
  std::function<std::vector<CrowdReaction>(const std::vector<CrowdReaction>&,
                                           const CrowdReaction&)>
      remember = &rememberCrowdReaction;
};

// One followed room of the chat hub: `cancel` leaves it; `joined` completes when the join
// went through (its failure is ignored).
struct ChatRoomWatch {
  std::function<void()> cancel;
  ui::Future<void> joined;
};
// Follows a room of the app's chat connection, delivering each received message.
using ChatRoomWatcher = std::function<ChatRoomWatch(
    chat::ChatRoom room, std::function<void(const chat::ChatMessage&)> onMessage)>;

class MatchCrowdReactionsController final
    : public ui::ValueNotifier<std::vector<CrowdReaction>> {
 public:
  struct Options {
    ChatRoomWatcher watchRoom;  // required to follow anything
    CrowdReactionRules rules;
    std::function<std::int64_t()> wallClock;  // empty: the loop's wall clock
  };

  explicit MatchCrowdReactionsController(Options options);
  ~MatchCrowdReactionsController() override;

  // Follows the chat room of this match (none or empty: nothing). A new match empties the list
  // at once and silences the old room before the new one is joined.
  void setMatch(std::optional<std::string> matchId);

  void dispose() noexcept override;

 private:
  void leaveRoom();

  Options options_;
  std::optional<std::string> matchId_;
  bool started_ = false;
  std::function<void()> cancelRoom_;
  std::shared_ptr<bool> listenerCancelled_;
  bool disposed_ = false;
  std::shared_ptr<MatchCrowdReactionsController*> self_;
};

}  // namespace hf
