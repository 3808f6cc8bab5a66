#include "app/api/headlines/training_breakthroughs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_text.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using Params = std::vector<std::string>;

TEST(ParseBreakthroughs, GroupsOfSeven) {
  EXPECT_EQ(parseBreakthroughAt(Params(7, "")), ParsedBreakthrough{});
  EXPECT_TRUE(parseBreakthroughAt(Params(7, ""))->hidden());
  EXPECT_EQ(parseBreakthroughAt(Params(6, "")), std::nullopt);  // the seventh is absent

  const auto tags = parseBreakthroughAt({"p1", "JumpShot", "3", "", "1", "19", " CareerBest , Foo,Homegrown "});
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->level, std::nullopt);
  EXPECT_EQ(tags->pairedLevel, std::nullopt);
  EXPECT_EQ(tags->tags, (std::vector<std::string>{"CareerBest", "Homegrown"}));
  EXPECT_EQ(parseBreakthroughAt({"p1", "JumpShot", "x", "9", "1", "19", ""}), std::nullopt);
  EXPECT_EQ(parseBreakthroughAt({"p1", "Dancing", "8", "9", "1", "19", ""}), std::nullopt);

  Params thirteen = {"p1", "JumpShot", "8", "9", "1", "19", "NewTier", "p2", "Passing", "", "", "1", "20"};
  const auto list = parseBreakthroughs(thirteen);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].level, 9);
  EXPECT_EQ(list[0].pairedLevel, 8);
}

TEST(BreakthroughStoryText, PicksTheWordingFromTheTags) {
  const auto story = [](Params p) { return breakthroughStoryText("Ada", *parseBreakthroughAt(p)); };
  const std::string skill = traitLabel("JumpShot");
  const std::string level = skillLevelName(9);
  EXPECT_EQ(story({"p", "JumpShot", "8", "9", "1", "19", "YoungTalent,CareerBest"}),
            translate("shared.trainingBreakthroughYoungTalent",
                      {{"player", "Ada"}, {"skill", skill}, {"level", level}, {"age", 19}}));
  EXPECT_EQ(story({"p", "JumpShot", "", "", "3", "19", "MultiplePops,YoungTalent,CareerBest,Homegrown"}),
            translate("plurals.trainingBreakthroughMultiplePopsUnleveled",
                      {{"player", "Ada"}, {"skill", skill}, {"count", 3}}) +
                " " + translate("shared.trainingBreakthroughCareerBest") + " " +
                translate("shared.trainingBreakthroughHomegrown"));
  EXPECT_EQ(breakthroughStoryText("Rockets", ParsedBreakthrough{}), hiddenBreakthroughText("Rockets"));
}

}  // namespace
}  // namespace hf
