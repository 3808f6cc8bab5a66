#include "app/api/headlines/headline_variants.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"

namespace hf {
namespace {

TEST(Fnv1a32, HashesUtf16CodeUnits) {
  EXPECT_EQ(fnv1a32(""), 2166136261u);
  EXPECT_EQ(fnv1a32("a"), 0xe40c292cu);
  // "é" is one code unit (0xE9), not its two UTF-8 bytes.
  std::uint32_t byUnit = (2166136261u ^ 0xE9u) * 16777619u;
  EXPECT_EQ(fnv1a32("\xc3\xa9"), byUnit);
  // A character outside the basic plane counts as its two surrogates.
  std::uint32_t pair = 2166136261u;
  for (std::uint32_t unit : {0xD83Du, 0xDE00u}) pair = (pair ^ unit) * 16777619u;
  EXPECT_EQ(fnv1a32("\xf0\x9f\x98\x80"), pair);
}

std::string familyOf(const std::string& key) {
  for (const char* family : {"Close", "Blowout", "Star", "Vain", "Overtime"}) {
    if (key.find(family) != std::string::npos) return family;
  }
  return "V";
}

TEST(HeadlineVariantKey, FamiliesFollowTheFacets) {
  const std::string base = "shared.headlineUpsetWin";
  struct Case {
    const char* name;
    HeadlineFacets facets;
    std::set<std::string> families;
    std::size_t candidates;
  };
  const Case cases[] = {
      {"close at 3", {.margin = 3}, {"Close"}, 5},
      {"negative margin is close", {.margin = -2}, {"Close"}, 5},
      {"plain at 4", {.margin = 4}, {"V"}, 8},
      {"plain at 19", {.margin = 19}, {"V"}, 8},
      {"blowout at 20", {.margin = 20}, {"Blowout"}, 5},
      {"no margin", {}, {"V"}, 8},
      {"vain needs 25", {.margin = 10, .rivalPoints = 24}, {"V"}, 8},
      {"vain at 25", {.margin = 10, .rivalPoints = 25}, {"V", "Vain"}, 12},
      {"star and overtime", {.margin = 1, .star = true, .overtime = true}, {"Close", "Star", "Overtime"}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> keys;
    std::set<std::string> families;
    for (int i = 0; i < 400; ++i) {
      const std::string key = headlineVariantKey(base, "id" + std::to_string(i), c.facets);
      keys.insert(key);
      families.insert(familyOf(key));
      EXPECT_EQ(key, headlineVariantKey(base, "id" + std::to_string(i), c.facets));  // stable
    }
    EXPECT_EQ(families, c.families);
    EXPECT_EQ(keys.size(), c.candidates);
  }
  EXPECT_EQ(headlineVariantKey("shared.headlineUnknown", "x"), "shared.headlineUnknown");
  EXPECT_TRUE(headlineVariantKey("shared.headlineChampionshipBeltWon", "x").rfind("shared.headlineChampionshipBeltWon", 0) == 0);
}

TEST(PickVariantText, SameSeedSameWording) {
  const std::vector<std::string> keys = {"shared.newsKickerFinal", "shared.newsKickerMatchReport"};
  const std::uint32_t hash = fnv1a32("abc:kicker");
  EXPECT_EQ(pickVariantText(keys, "abc", "kicker", nullptr), translate(keys[hash % 2]));
  EXPECT_EQ(pickVariantText(keys, "abc", "kicker", nullptr), pickVariantText(keys, "abc", "kicker", nullptr));
}

TEST(LedAfterPeriods, SumsTheFirstPeriods) {
  EXPECT_TRUE(ledAfterPeriods({20, 10}, {15, 30}, 1));
  EXPECT_FALSE(ledAfterPeriods({20, 10}, {15, 30}, 2));
  EXPECT_TRUE(ledAfterPeriods({20}, {15, 1}, 3));  // a shorter list is summed whole
}

}  // namespace
}  // namespace hf
