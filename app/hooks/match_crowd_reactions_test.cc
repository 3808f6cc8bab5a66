#include "app/hooks/match_crowd_reactions.h"

#include <gtest/gtest.h>

#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

chat::ChatMessage message(std::string id, std::string content) {
  chat::ChatMessage m;
  m.id = std::move(id);
  m.chatType = "Match";
  m.messageType = "Message";
  m.content = std::move(content);
  return m;
}

TEST(CrowdReactionEmoji, FindsEachEmojiAsOneUnit) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> emoji;
  };
  const std::string fire = "\U0001F525";
  const std::string family = "\U0001F468\U0001F3FD\u200D\U0001F469\u200D\U0001F467";
  const std::string flag = "\U0001F1EB\U0001F1F7";
  const std::string keycap = "1\uFE0F\u20E3";
  const Case cases[] = {
      {"two fires between words", "what a " + fire + " dunk " + fire + "!", {fire, fire}},
      {"family with skin tone and joiners", family, {family}},
      {"flag of two regional indicators", flag + "\U0001F1EB", {flag}},
      {"keycap with selector", "x " + keycap + " 2\u20E3", {keycap, "2\u20E3"}},
      {"copyright alone is text", "\u00A9 2026", {}},
      {"copyright with selector", "\u00A9\uFE0F", {"\u00A9\uFE0F"}},
      {"default-emoji watch and soccer ball", "\u231A\u26BD\u2600", {"\u231A", "\u26BD"}},
      {"plain text", "good game #1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanEmoji(c.text), c.emoji);
  }
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += fire;
  EXPECT_EQ(crowdReactionEmoji(message("m", eight)).size(), 6u);

  chat::ChatMessage service = message("s", fire);
  service.messageType = "ServiceMessage";
  chat::ChatMessage deleted = message("d", fire);
  deleted.deletedAt = "2026-01-01T00:00:00Z";
  EXPECT_TRUE(crowdReactionEmoji(service).empty());
  EXPECT_TRUE(crowdReactionEmoji(deleted).empty());
}

TEST(RememberCrowdReaction, KeepsTheNewest12Once) {
  std::vector<CrowdReaction> list;
  for (int i = 0; i < 12; ++i) list = rememberCrowdReaction(list, {std::to_string(i), {"x"}, i});
  EXPECT_EQ(rememberCrowdReaction(list, {"5", {"y"}, 99}), list);
  EXPECT_EQ(rememberCrowdReaction(list, {"new", {}, 99}), list);
  const auto next = rememberCrowdReaction(list, {"12", {"x"}, 12});
  ASSERT_EQ(next.size(), 12u);
  EXPECT_EQ(next.front().id, "1");
  EXPECT_EQ(next.back().id, "12");
}

struct Room {
  chat::ChatRoom room;
  std::function<void(const chat::ChatMessage&)> deliver;
  bool left = false;
};

struct Fixture {
  std::vector<std::shared_ptr<Room>> rooms;
  MatchCrowdReactionsController controller{{
      .watchRoom =
          [this](chat::ChatRoom room, std::function<void(const chat::ChatMessage&)> deliver) {
            auto r = std::make_shared<Room>(Room{std::move(room), std::move(deliver)});
            rooms.push_back(r);
            return ChatRoomWatch{.cancel = [r] { r->left = true; },
                                 .joined = ui::Future<void>::error(std::runtime_error("join refused"))};
          },
      .wallClock = [] { return std::int64_t{1700}; },
  }};
};

TEST(MatchCrowdReactionsController, FollowsTheMatchRoomAndSwitchesCleanly) {
  Fixture f;
  f.controller.setMatch("m1");
  f.controller.setMatch("m1");
  ASSERT_EQ(f.rooms.size(), 1u);
  EXPECT_EQ(f.rooms[0]->room, chat::ChatRoom::match("m1"));
  auto oldRoom = f.rooms[0];
  oldRoom->deliver(message("a", "\U0001F525"));
  oldRoom->deliver(message("a", "\U0001F525"));  // delivered twice: kept once
  oldRoom->deliver(message("b", "no emoji"));
  testing::flush();  // the refused join is ignored, not uncaught
  EXPECT_EQ(f.controller.value(), (std::vector<CrowdReaction>{{"a", {"\U0001F525"}, 1700}}));

  f.controller.setMatch("m2");
  EXPECT_TRUE(oldRoom->left);
  EXPECT_TRUE(f.controller.value().empty());
  oldRoom->deliver(message("late", "\U0001F525"));  // silenced
  EXPECT_TRUE(f.controller.value().empty());

  f.controller.setMatch("");
  EXPECT_TRUE(f.rooms[1]->left);
  EXPECT_EQ(f.rooms.size(), 2u);

  f.controller.setMatch("m3");
  f.controller.dispose();
  EXPECT_TRUE(f.rooms[2]->left);
  f.rooms[2]->deliver(message("after", "\U0001F525"));
  EXPECT_TRUE(f.controller.value().empty());
}

}  // namespace
}  // namespace hf
