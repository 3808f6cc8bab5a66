#include "app/services/game_manual.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/i18n/app_language.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"

namespace hf {
namespace {

TEST(FeatureGates, ReadsGatesAndBalanceWithDefaults) {
  FeatureGates gates = FeatureGates::fromJson(
      ui::jsonDecode(R"({"gates":{"draft":true,"welcomeGame":false,"odd":"yes"},
                         "startingBalance":"lots"})"));
  EXPECT_TRUE(gates.isEnabled("draft"));
  EXPECT_FALSE(gates.isEnabled("welcomeGame"));
  EXPECT_FALSE(gates.isEnabled("odd"));
  EXPECT_TRUE(gates.isEnabled("boardObjectives"));
  EXPECT_FALSE(gates.isEnabled("unknown"));
  EXPECT_EQ(gates.startingBalance, 300000);
  EXPECT_EQ(FeatureGates::fromJson(ui::Json{{"startingBalance", 500000}}).startingBalance, 500000);
}

TEST(ManualConditions, ResolvesGatesAmountsAndSpaces) {
  const FeatureGates none = FeatureGates::fallback();
  FeatureGates draft;
  draft.gates = {{"draft", true}};
  draft.startingBalance = 1234567;
  struct Case {
    const char* name;
    const char* text;
    const FeatureGates& gates;
    const char* expected;
  };
  const Case cases[] = {
      {"no template", "plain  text ", none, "plain  text "},
      {"built-in gate kept", "A {{welcomeGame}}welcome{{/welcomeGame}} B", none, "A welcome B"},
      {"unknown gate removed, spaces collapsed", "A {{draft}}draft{{/draft}} B", none, "A B"},
      {"nested: outer first", "{{draft}}x {{welcomeGame}}y{{/welcomeGame}}{{/draft}}", draft,
       "x y"},
      {"outer off hides inner", "a{{draft}}x{{welcomeGame}}y{{/welcomeGame}}{{/draft}}b", none,
       "ab"},
      {"unclosed tag stays", "{{draft}}x", none, "{{draft}}x"},
      {"mismatched close does not match", "{{draft}}x{{/other}}", draft, "{{draft}}x{{/other}}"},
      {"multi-line block", "{{draft}}a\nb{{/draft}}", draft, "a\nb"},
      {"comma sample", "{{cash:100,000}}", none, "300,000"},
      {"space sample cashAfter", "{{cashAfter:100 000}}", none, "180 000"},
      {"no separator", "{{cash:100000}}", none, "300000"},
      {"large amount", "{{cash:1.000}}", draft, "1.234.567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(applyManualConditions(c.text, c.gates), c.expected);
  }
}

TEST(ManualDocument, ReadsTolerantlyAndAppliesConditions) {
  ui::Json json = ui::jsonDecode(R"({
    "title": "Manual", "allInOnePage": 3, "labels": {"next": "Next", "n": 1},
    "sections": [
      {"id": "economy", "label": "L", "title": "T", "blocks": [
        {"type": "p", "text": "{{draft}}gone{{/draft}}kept", "items": ["a", "{{draft}}b{{/draft}}", 7]},
        {"type": "tip", "level": "rookie", "text": "Save", "calendar": 5},
        "not a block"
      ]},
      "not a section",
      {"id": "money", "blocks": "nope"}
    ]})");
  ManualDocument doc = readManualDocument(json, FeatureGates::fallback());
  EXPECT_EQ(doc.title, "Manual");
  EXPECT_EQ(doc.allInOnePage, "3");
  EXPECT_EQ(doc.labels["next"], "Next");
  EXPECT_EQ(doc.labels["n"], "1");
  EXPECT_EQ(doc.labels["missing"], "");
  ASSERT_EQ(doc.sections.size(), 3u);
  const ManualBlock& first = doc.sections[0].blocks[0];
  EXPECT_EQ(first.text, "kept");
  EXPECT_EQ(first.items, (std::vector<std::string>{"a", "7"}));
  EXPECT_EQ(first.quote, std::nullopt);
  EXPECT_EQ(doc.sections[0].blocks[1].calendar, std::nullopt);
  EXPECT_EQ(doc.sections[0].blocks[2].type, "");
  EXPECT_EQ(doc.sections[1].id, "");
  EXPECT_TRUE(doc.sections[2].blocks.empty());
  ASSERT_TRUE(economyRookieTip(&doc).has_value());
  EXPECT_EQ(economyRookieTip(&doc)->text, "Save");
  EXPECT_EQ(economyRookieTip(nullptr), std::nullopt);
  EXPECT_TRUE(readManualDocument(ui::Json::array(), FeatureGates()).sections.empty());
}

TEST(ManualSlugs, MapSlugsToSectionIds) {
  EXPECT_EQ(manualSectionIds().size(), 37u);
  EXPECT_EQ(manualSectionSlug("firstWeek"), "first-week");
  EXPECT_EQ(manualSectionIdForSlug("coach-fizz"), "coachFizz");
  EXPECT_EQ(manualSectionIdForSlug("all"), "all");
  EXPECT_EQ(manualSectionIdForSlug("quotes"), "quotes");
  EXPECT_EQ(manualSectionIdForSlug("coachFizz"), std::nullopt);
  EXPECT_EQ(manualSectionIdForSlug(""), std::nullopt);
  EXPECT_EQ(manualAssetPath(AppLanguage::zhHant), "assets/i18n/manual/zh-Hant.json");
}

TEST(ManualAssistant, BuildsTheRequestBody) {
  ManualAssistantContext context{"roster", "desktop", "p1", {}};
  for (int i = 0; i < 5; ++i) {
    context.turns.push_back({"q" + std::to_string(i) + std::string(600, 'x'), "a"});
  }
  ui::Json body = manualAssistantRequestBody("How?", AppLanguage::it, "team1", context, -300);
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"question", "lang", "utcOffsetMinutes", "teamId",
                                            "screen", "ui", "selectedPlayerId", "history"}));
  ASSERT_EQ(body["history"].size(), 3u);
  EXPECT_EQ(body["history"][0]["question"].get<std::string>().substr(0, 2), "q2");
  EXPECT_EQ(body["history"][0]["question"].get<std::string>().size(), 500u);

  ui::Json noTeam = manualAssistantRequestBody("How?", AppLanguage::en, std::nullopt, context, 0);
  EXPECT_FALSE(noTeam.contains("teamId"));
  EXPECT_FALSE(noTeam.contains("selectedPlayerId"));
  EXPECT_TRUE(manualPlayerIdPattern().test("ABCDEF01-2345-6789-abcd-ef0123456789"));
  EXPECT_FALSE(manualReferenceIdPattern().test("a b"));
}

}  // namespace
}  // namespace hf
