#include "app/i18n/quotes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/i18n/i18n.h"
#include "app/i18n/quotes_private.h"

namespace hf {
namespace {

TEST(Quotes, IdsKeepTableOrderWithoutTheOneNeverOffered) {
  const std::vector<std::string>& ids = quoteIds();
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(ids.front(), "boxOutFirst");
  EXPECT_EQ(ids.back(), "lossIsATimeout");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), detail::kNeverOfferedQuoteId), 0);
  EXPECT_NE(quoteEntry(detail::kNeverOfferedQuoteId), nullptr);
  EXPECT_EQ(quoteEntry("noSuchQuote"), nullptr);
  EXPECT_EQ(&quoteIds(), &ids);
}

TEST(Quotes, PersonsToneAndFace) {
  struct Case {
    const char* id;
    bool hasPerson;
    bool fictional;
    std::optional<QuoteTone> tone;
    QuoteFace face;
  };
  const Case cases[] = {
      {"boxOutFirst", true, false, QuoteTone::wisdom, {4, 3, 2, 7, 1, 4}},
      {"budgetForDefence", true, false, std::nullopt, {3, 5, 1, 11, 2, 3}},   // real, no tone
      {"reboundDiet", true, true, QuoteTone::funny, {2, 6, 2, 13, 3, 1}},     // invented, no tone
      {"foulInTwoLanguages", true, true, QuoteTone::fire, {1, 5, 6, 9, 5, 1}},  // own tone wins
      {"edgeOfTheSeat", false, false, QuoteTone::funny, {2, 4, 3, 8, 2, 5}},    // own face
      {"coachingFromTheStands", false, false, std::nullopt, {5, 2, 6, 10, 1, 3}},
      {"noSuchQuote", false, false, std::nullopt, kDefaultQuoteFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(quotePersonOf(c.id).has_value(), c.hasPerson);
    EXPECT_EQ(isFictionalQuote(c.id), c.fictional);
    EXPECT_EQ(quoteTone(c.id), c.tone);
    EXPECT_EQ(quoteFace(c.id), c.face);
  }
  const std::optional<QuotePerson> duke = quotePersonByKey("bigDukeMaloney");
  ASSERT_TRUE(duke);
  EXPECT_EQ(duke->name, "Big Duke Maloney");
  EXPECT_EQ(duke->role, QuoteRole::player);
  const std::optional<QuotePerson> luca = quotePersonByKey("lucaFerrante");
  ASSERT_TRUE(luca);
  EXPECT_FALSE(luca->name);
  EXPECT_FALSE(luca->fictional);
  ASSERT_TRUE(luca->look);
  EXPECT_EQ((*luca->look)["greyed"]["hair"], "hair_grey_02");
  EXPECT_FALSE(quotePersonByKey("nobody"));
}

TEST(Quotes, EveryPersonAndQuoteReadsAndHasItsTexts) {
  for (const auto& [language, catalog] : builtInCatalogs()) {
    SCOPED_TRACE(static_cast<int>(language));
    for (const std::string& id : quoteIds()) {
      EXPECT_NE(catalog->find("quotes." + id), nullptr) << id;
      const std::optional<QuotePerson> person = quotePersonOf(id);
      if (!person || person->fictional) continue;
      const std::string key = quoteEntry(id)->at("person").get<std::string>();
      EXPECT_NE(catalog->find("quotePeople." + key), nullptr) << key;
    }
  }
  for (const std::string& id : quoteIds()) {
    const std::optional<QuotePerson> person = quotePersonOf(id);
    if (person && person->fictional) {
      EXPECT_TRUE(person->name) << id;
    }
  }
}

TEST(Quotes, TonePoolsAreCachedPerCombination) {
  const std::vector<std::string>& wisdomFunny = quoteIdsForTones({QuoteTone::wisdom, QuoteTone::funny});
  const std::vector<std::string>& funnyWisdom = quoteIdsForTones({QuoteTone::funny, QuoteTone::wisdom});
  EXPECT_EQ(&wisdomFunny, &funnyWisdom);
  EXPECT_EQ(detail::quotePoolKey({QuoteTone::wisdom, QuoteTone::funny}), "funny|wisdom");
  EXPECT_NE(std::find(wisdomFunny.begin(), wisdomFunny.end(), "reboundDiet"), wisdomFunny.end());
  EXPECT_EQ(std::find(wisdomFunny.begin(), wisdomFunny.end(), "budgetForDefence"), wisdomFunny.end());
  for (const std::string& id : wisdomFunny) {
    const std::optional<QuoteTone> tone = quoteTone(id);
    ASSERT_TRUE(tone) << id;
    EXPECT_TRUE(*tone == QuoteTone::funny || *tone == QuoteTone::wisdom) << id;
  }
  // A real person's quote without a tone is in no filtered pool.
  for (QuoteTone tone : {QuoteTone::funny, QuoteTone::wisdom, QuoteTone::fire, QuoteTone::call}) {
    const std::vector<std::string>& pool = quoteIdsForTones({tone});
    EXPECT_EQ(std::count(pool.begin(), pool.end(), "budgetForDefence"), 0);
    EXPECT_LT(pool.size(), quoteIds().size());
  }
  EXPECT_EQ(&quoteIdsForTones({}), &quoteIds());
}

TEST(Quotes, APoolThatMatchesNothingIsEveryId) {
  const std::vector<std::string> ids = {"a", "b", "c"};
  const std::map<std::string, QuoteTone> tones = {{"a", QuoteTone::funny}, {"c", QuoteTone::fire}};
  auto toneOf = [&](const std::string& id) -> std::optional<QuoteTone> {
    auto it = tones.find(id);
    return it == tones.end() ? std::nullopt : std::optional<QuoteTone>(it->second);
  };
  EXPECT_EQ(detail::quotePool({QuoteTone::call}, ids, toneOf), ids);
  EXPECT_EQ(detail::quotePool({QuoteTone::fire, QuoteTone::funny}, ids, toneOf),
            (std::vector<std::string>{"a", "c"}));
}

TEST(Quotes, TheDayNumberPicksTheQuote) {
  const std::vector<std::string> candidates = {"a", "b", "c"};
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "a"}, {1, "b"}, {5, "c"}, {-1, "c"}, {-3, "a"}, {20000, "c"}};
  for (const auto& [day, expected] : cases) {
    SCOPED_TRACE(day);
    EXPECT_EQ(pickQuoteOfTheDay(candidates, day), std::optional<std::string>(expected));
  }
  EXPECT_EQ(pickQuoteOfTheDay({}, 4), std::nullopt);
  EXPECT_EQ(quoteDayNumber(86'400'000LL * 19723 + 5), 19723);
  EXPECT_EQ(quoteDayNumber(-1), -1);
  // The fake loop's wall clock starts at 2024-01-01T00:00:00Z: day 19723, 19723 % 3 == 1.
  EXPECT_EQ(pickQuoteOfTheDay(candidates), std::optional<std::string>("b"));
}

}  // namespace
}  // namespace hf
