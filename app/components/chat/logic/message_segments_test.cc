#include "app/components/chat/logic/message_segments.h"

#include <gtest/gtest.h>

namespace hf::chat {
namespace {

TEST(ParseMessageSegments, SplitsTextAndMentions) {
  const ChatMetadataEntry player{"Player", "12345678"};
  const std::vector<ChatMetadataEntry> one = {player};
  struct Case {
    const char* name;
    std::string text;
    std::vector<MessageSegment> expected;
  };
  const Case cases[] = {
      {"mention inside text", "Hi @{0}!",
       {TextSegment{"Hi "}, MentionSegment{0, player}, TextSegment{"!"}}},
      {"index without entry stays text", "@{1}", {TextSegment{"@{1}"}}},
      {"escaped marker", "@{{0}", {TextSegment{"@{0}"}}},
      {"two digits are text", "@{12}", {TextSegment{"@{12}"}}},
      {"cut marker at the end", "é@{0", {TextSegment{"é@{0"}}},
      {"adjacent mentions", "@{0}@{0}", {MentionSegment{0, player}, MentionSegment{0, player}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseMessageSegments(c.text, one), c.expected);
  }
}

TEST(MentionLabel, UsesTheFetchedTitleElseTypeAndShortId) {
  const ChatMetadataEntry player{"Player", "12345678"};
  const ChatMetadataEntry team{"Team", "abc"};
  EXPECT_EQ(mentionLabel(player), "Player 1234");
  EXPECT_EQ(mentionLabel(team), "Team abc");
  EXPECT_EQ(mentionLabel(player, ResolvedReference{"Ada Lovelace"}), "Ada Lovelace");

  ReferenceDirectory::instance().store(player.key(), {.readAt = 1, .reference = {"Ada"}});
  EXPECT_EQ(mentionLabel(player), "Ada");
  const ChatMessage message{.content = "to @{0} and @{1}", .metadata = {player, team}};
  EXPECT_EQ(withMentionsAsText(message).content, "to @Ada and @Team abc");
  ReferenceDirectory::instance().clear();

  const ChatMessage plain{.content = "@{0}"};
  EXPECT_EQ(withMentionsAsText(plain).content, "@{0}");
}

}  // namespace
}  // namespace hf::chat
