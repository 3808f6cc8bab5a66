#include "app/utils/interface_level.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/utils/site_preferences.h"

namespace hf {
namespace {

TEST(InterfaceLevel, ReadersFallBack) {
  EXPECT_EQ(parseInterfaceLevel("rookie"), InterfaceLevel::rookie);
  EXPECT_EQ(parseInterfaceLevel("Rookie"), InterfaceLevel::veteran);
  EXPECT_EQ(parseInterfaceLevel(3), InterfaceLevel::veteran);
  SitePreferences p;
  EXPECT_EQ(interfaceLevelOf(p), InterfaceLevel::allstar);
  p.cardSize = "large";
  EXPECT_EQ(cardWidthOf(p), 460);
  EXPECT_EQ(cardWidthOf(p, 333), 333);
  p.cardSize = "huge";
  EXPECT_EQ(cardSizeOf(p), CardSize::medium);
}

TEST(InterfaceLevel, ComplexityEditsStoreInOrder) {
  UiCustomization catalogue;
  auto derive = [](const SitePreferences&, const UiComplexity& c) { return "ui:" + c.id; };
  SitePreferences p;
  ASSERT_EQ(catalogue.complexityFor("rookie")->id, "rookie");
  auto edits = interfaceComplexityEdits("rookie", p, catalogue, derive);
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0], (PreferenceEdit{"UiCustomization", "ui:rookie"}));
  EXPECT_EQ(edits[1], (PreferenceEdit{"InterfaceLevel", "rookie"}));
  EXPECT_EQ(edits[2], (PreferenceEdit{"NumberedLevels", false}));
  p.numberedSkillLevels = false;
  EXPECT_EQ(interfaceComplexityEdits("rookie", p, catalogue, derive).size(), 2u);
  EXPECT_TRUE(interfaceComplexityEdits("expert", p, catalogue, derive).empty());
}

}  // namespace
}  // namespace hf
