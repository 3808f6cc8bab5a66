#include "app/utils/country_data.h"

#include <gtest/gtest.h>

#include "app/i18n/i18n.h"

namespace hf {
namespace {

class CountryDataTest : public ::testing::Test {
 protected:
  void SetUp() override { I18n::instance().reset(); }
  void TearDown() override { I18n::instance().reset(); }
};

TEST_F(CountryDataTest, DisplayNamesInEnglish) {
  EXPECT_EQ(countryDisplayName("n1"), "Nations of Europe");
  EXPECT_EQ(countryDisplayName("x1"), "Utopia");
  EXPECT_EQ(countryDisplayName("cz"), "Czechia");  // the country table's key wins
  EXPECT_EQ(countryDisplayName("JE"), "Jersey");
  EXPECT_EQ(countryDisplayName("QQ"), "QQ");
  EXPECT_EQ(countryDisplayName("gb"), "GB");
  EXPECT_EQ(countryName("FJ"), std::nullopt);
  EXPECT_EQ(countryDisplayName("FJ"), "Fiji");
}

TEST_F(CountryDataTest, LocalizedTablesFollowTheLanguage) {
  I18n::instance().setLanguage(AppLanguage::it);
  EXPECT_EQ(countryDisplayName("cz"), "Cechia");
  EXPECT_EQ(countryDisplayName("DE"), "Germania");
  EXPECT_EQ(countryDisplayName("gb-sct"), "Scozia");
  // English (UK) is not "en": its own table is used through the override.
  I18n::instance().withLanguage(AppLanguage::enGb, [] {
    EXPECT_EQ(I18n::instance().localeTag(), "en-US");  // en-GB not loaded: English override
  });
}

TEST_F(CountryDataTest, MetaAndFlags) {
  const auto meta = countryMeta("gb-sct");
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->timeZone, "Europe/London");
  EXPECT_DOUBLE_EQ(meta->latitude, 55.9);
  EXPECT_DOUBLE_EQ(meta->longitude, -3.2);
  EXPECT_EQ(meta->name, "Scotland");
  EXPECT_EQ(countryMeta("FJ"), std::nullopt);
  EXPECT_EQ(countryFlagEmoji("it"), "\U0001F1EE\U0001F1F9");
  EXPECT_EQ(countryFlagEmoji("GB-ENG"), "GB-ENG");
  EXPECT_EQ(tagCharacter(u'e'), U'\U000E0065');
}

}  // namespace
}  // namespace hf
