#include "app/api/mobile_push.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/errors.h"

namespace hf {
namespace {

MobilePushSettings read(const char* json) { return MobilePushSettings::fromJson(ui::Json::parse(json)); }

TEST(MobilePushSettings, ReadsFlagsAndTypedPreferences) {
  const MobilePushSettings settings = read(R"({"available":"true","supportsMissingLineupReminders":true,
      "preferences":{"reminderMinutes":45.9,"enabled":1,"custom":{"a":1}}})");
  EXPECT_FALSE(settings.available());
  EXPECT_TRUE(settings.supportsMissingLineupReminders());
  EXPECT_EQ(settings.reminderMinutes(), 45);
  EXPECT_FALSE(settings.enabled());
  EXPECT_EQ(settings.matchUpdates(), "Final");
  EXPECT_TRUE(settings.mutedCategories().empty());
  EXPECT_FALSE(settings.tacticReminders());

  const MobilePushSettings defaults;
  EXPECT_TRUE(defaults.tacticReminders());
  EXPECT_TRUE(defaults.onlyMissingLineupReminders());
  EXPECT_EQ(defaults.reminderMinutes(), 30);
}

TEST(MobilePushSettings, RejectsWrongShapes) {
  for (const char* input : {"[]", R"({"available":true})", R"({"preferences":[]})"}) {
    SCOPED_TRACE(input);
    EXPECT_THROW(read(input), ApiInvalidResponseError);
  }
  const MobilePushSettings odd =
      read(R"({"preferences":{"matchUpdates":3,"mutedCategories":"x","reminderMinutes":"5"}})");
  EXPECT_THROW(odd.matchUpdates(), ApiInvalidResponseError);
  EXPECT_THROW(odd.mutedCategories(), ApiInvalidResponseError);
  EXPECT_THROW(odd.reminderMinutes(), ApiInvalidResponseError);
  EXPECT_THROW(decodeMobilePushMatch("x"), ApiInvalidResponseError);
  EXPECT_EQ(decodeMobilePushMatch(ui::Json{{"following", true}})["following"], true);
}

TEST(MobilePushSettings, ChangesCopyTheMap) {
  const MobilePushSettings settings =
      read(R"({"preferences":{"future":"x","mutedCategories":["mentions","saved-lineup-reminders","mentions"]}})");
  const MobilePushSettings enabled = settings.withPreference("enabled", true);
  EXPECT_TRUE(enabled.enabled());
  EXPECT_EQ(enabled.preferences()["future"], "x");
  EXPECT_FALSE(settings.enabled());
  EXPECT_EQ(enabled.preferences().items().begin().key(), "future");

  EXPECT_EQ(settings.withOnlyMissingLineupReminders(true).mutedCategories(),
            (std::vector<std::string>{"mentions", "saved-lineup-reminders"}));
  EXPECT_EQ(settings.withOnlyMissingLineupReminders(false).mutedCategories(),
            (std::vector<std::string>{"mentions"}));
}

}  // namespace
}  // namespace hf
