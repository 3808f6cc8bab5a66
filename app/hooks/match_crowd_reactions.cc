#include "app/hooks/match_crowd_reactions.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

using Range = std::pair<char32_t, char32_t>;

bool inRanges(char32_t c, const Range* begin, const Range* end) {
  return std::any_of(begin, end, [c](const Range& r) { return c >= r.first && c <= r.second; });
}

// Pictographic ranges.
constexpr Range kPictographic[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x23CF, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25FE},   {0x2600, 0x27BF},
    {0x2934, 0x2935},   {0x2B00, 0x2BFF},   {0x3030, 0x3030},   {0x303D, 0x303D},
    {0x3297, 0x3299},   {0x1F000, 0x1F02F}, {0x1F0A0, 0x1F0FF}, {0x1F100, 0x1F1FF},
    {0x1F200, 0x1F2FF}, {0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F650, 0x1F67F},
    {0x1F680, 0x1F6FF}, {0x1F700, 0x1F9FF}, {0x1FA00, 0x1FAFF},
};

// Shown as emoji without a selector, below U+10000.
constexpr Range kDefaultEmojiBmp[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
};

// The same from U+10000 to below U+1F300.
constexpr Range kDefaultEmojiLow[] = {
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236},
    {0x1F238, 0x1F23A}, {0x1F250, 0x1F251},
};

bool isPictographic(char32_t c) {
  return inRanges(c, std::begin(kPictographic), std::end(kPictographic));
}
bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool isSelector(char32_t c) { return c >= 0xFE00 && c <= 0xFE0F; }
bool isModifier(char32_t c) {
  return c == 0x20E3 || isSelector(c) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F);
}
bool isKeycapBase(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*'; }

bool startsEmoji(char32_t c, std::optional<char32_t> next) {
  if (!isPictographic(c) || isRegionalIndicator(c)) return false;
  if (next == 0xFE0F) return true;
  if (c < 0x10000) return inRanges(c, std::begin(kDefaultEmojiBmp), std::end(kDefaultEmojiBmp));
  if (c < 0x1F300) return inRanges(c, std::begin(kDefaultEmojiLow), std::end(kDefaultEmojiLow));
  return true;
}

}  // namespace

std::vector<std::string> scanEmoji(std::string_view text) {
  const std::vector<char32_t> cps = ui::codePoints(text);
  const std::size_t n = cps.size();
  const auto at = [&](std::size_t i) -> std::optional<char32_t> {
    return i < n ? std::optional<char32_t>(cps[i]) : std::nullopt;
  };
  const auto spanText = [&](std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) ui::appendUtf8(out, cps[i]);
    return out;
  };
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = cps[i];
    if (isKeycapBase(c)) {
      if (at(i + 1) == 0x20E3) {
        found.push_back(spanText(i, i + 2));
        i += 2;
        continue;
      }
      if (at(i + 1) && isSelector(*at(i + 1)) && at(i + 2) == 0x20E3) {
        found.push_back(spanText(i, i + 3));
        i += 3;
        continue;
      }
    }
    if (isRegionalIndicator(c)) {
      if (at(i + 1) && isRegionalIndicator(*at(i + 1))) {
        found.push_back(spanText(i, i + 2));
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    if (startsEmoji(c, at(i + 1))) {
      std::size_t end = i + 1;
      for (;;) {
        while (end < n && isModifier(cps[end])) ++end;
        if (at(end) == 0x200D && at(end + 1) && isPictographic(*at(end + 1))) {
          end += 2;
          continue;
        }
        break;
      }
      found.push_back(spanText(i, end));
      i = end;
      continue;
    }
    ++i;
  }
  return found;
}

std::vector<std::string> crowdReactionEmoji(const chat::ChatMessage& message) {
  if (message.messageType != "Message" || message.deletedAt) return {};
  std::vector<std::string> emoji = scanEmoji(message.content);
  if (emoji.size() > kMaxCrowdReactionEmoji) emoji.resize(kMaxCrowdReactionEmoji);
  return emoji;
}

CrowdReaction makeCrowdReaction(std::string id, std::vector<std::string> emoji, std::int64_t at) {
  return CrowdReaction{std::move(id), std::move(emoji), at};
}

std::vector<CrowdReaction> rememberCrowdReaction(const std::vector<CrowdReaction>& list,
                                                 const CrowdReaction& reaction) {
  if (reaction.emoji.empty()) return list;
  if (std::any_of(list.begin(), list.end(),
                  [&](const CrowdReaction& r) { return r.id == reaction.id; })) {
    return list;
  }
  std::vector<CrowdReaction> next = list;
  next.push_back(reaction);
  if (next.size() > kMaxCrowdReactions) {
    next.erase(next.begin(), next.end() - static_cast<std::ptrdiff_t>(kMaxCrowdReactions));
  }
  return next;
}

MatchCrowdReactionsController::MatchCrowdReactionsController(Options options)
    : ui::ValueNotifier<std::vector<CrowdReaction>>({}),
      options_(std::move(options)),
      self_(std::make_shared<MatchCrowdReactionsController*>(this)) {
  if (!options_.wallClock) {
    options_.wallClock = [] { return ui::EventLoop::current().wallClockMicros() / 1000; };
  }
}

MatchCrowdReactionsController::~MatchCrowdReactionsController() {
  if (!disposed_) dispose();
}

void MatchCrowdReactionsController::leaveRoom() {
  if (listenerCancelled_) {
    *listenerCancelled_ = true;
    listenerCancelled_.reset();
  }
  if (cancelRoom_) std::exchange(cancelRoom_, nullptr)();
}

void MatchCrowdReactionsController::setMatch(std::optional<std::string> matchId) {
  if (disposed_) return;
  if (started_ && matchId == matchId_) return;
  started_ = true;
  matchId_ = matchId;
  leaveRoom();
  if (!value().empty()) setValue({});
  if (!matchId || matchId->empty() || !options_.watchRoom) return;

  auto cancelled = std::make_shared<bool>(false);
  listenerCancelled_ = cancelled;
  std::weak_ptr<MatchCrowdReactionsController*> self = self_;
  auto onMessage = [self, cancelled](const chat::ChatMessage& message) {
    if (*cancelled) return;
    const auto alive = self.lock();
    if (!alive || (*alive)->disposed_) return;
    MatchCrowdReactionsController& c = **alive;
    std::vector<std::string> emoji = c.options_.rules.emojiOf(message);
    if (emoji.empty()) return;
    const CrowdReaction reaction =
        c.options_.rules.build(message.id, std::move(emoji), c.options_.wallClock());
    c.setValue(c.options_.rules.remember(c.value(), reaction));
  };
  ChatRoomWatch watch = options_.watchRoom(chat::ChatRoom::match(*matchId), std::move(onMessage));
  if (watch.joined.valid()) watch.joined.ignore();  // a failed join only means no reactions
  cancelRoom_ = std::move(watch.cancel);
}

void MatchCrowdReactionsController::dispose() noexcept {
  if (disposed_) return;
  leaveRoom();
  disposed_ = true;
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
