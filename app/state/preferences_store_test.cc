#include "app/state/preferences_store.h"

#include <deque>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/config/storage.h"
#include "app/utils/home_dashboard_settings.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using ui::Json;
using testing::fakeLoop;

class PreferencesStoreTest : public ::testing::Test {
 protected:
  PreferencesStoreTest() {
    previous = PreferencesStore::install(nullptr);
    setPreferenceSender([this](SetPreferenceRequest request) {
      sent.push_back(request.toJson());
      answers.emplace_back();
      return answers.back().future();
    });
  }
  ~PreferencesStoreTest() override {
    setPreferenceSender(nullptr);
    PreferencesStore::install(std::move(previous));
    resetSessionPreferences();
  }
  // A fresh store over `local`, with the mirror's bookkeeping of earlier tests reset first.
  PreferencesStore& start() {
    PreferencesStore::install(std::make_unique<PreferencesStore>(&scratch));
    resetSessionPreferences();
    flush();
    PreferencesStore::install(std::make_unique<PreferencesStore>(&local));
    return PreferencesStore::instance();
  }
  void flush() { fakeLoop().flushMicrotasks(); }

  MemoryKeyValueStore scratch;
  MemoryKeyValueStore local;
  std::unique_ptr<PreferencesStore> previous;
  std::vector<Json> sent;
  std::deque<ui::Completer<void>> answers;
};

TEST_F(PreferencesStoreTest, LoadsMigratesAndKeepsSavesMadeBeforeTheLoad) {
  local.setString(kSitePreferencesKey, R"({"skin":"blue","cardSize":"large"})").ignore();
  local.setString(kLegacyHomeDashboardKey, R"({"cards":[]})").ignore();
  PreferencesStore& store = start();
  SitePreferences early = store.preferences();
  early.cardSize = "small";
  store.save(early);
  EXPECT_FALSE(store.loaded());
  flush();
  ASSERT_TRUE(store.loaded());
  EXPECT_EQ(store.preferences().skin, "blue");
  EXPECT_EQ(store.preferences().cardSize, "small");
  EXPECT_EQ(store.preferences().homeDashboard,
            HomeDashboardSettings::decode(R"({"cards":[]})").encode());
  auto text = local.getString(kSitePreferencesKey);
  flush();
  EXPECT_EQ(ui::jsonDecode(*text.peek())["cardSize"], "small");
}

TEST_F(PreferencesStoreTest, MirrorWritesLandInOrderAndKeepTheKeyPendingUntilTheLast) {
  PreferencesStore& store = start();
  flush();
  auto first = writePreference("CardSize", "small");
  auto second = writePreference("CardSize", "large");
  auto skin = writePreference("SiteSkin", "beige");
  auto coach = writePreference("ShowCoachFizz", false);
  EXPECT_EQ(store.preferences().cardSize, "large");  // applied at once
  flush();
  ASSERT_EQ(sent.size(), 1u);  // one request at a time
  EXPECT_EQ(sent[0], (Json{{"key", "CardSize"}, {"value", "Small"}, {"additionalText", nullptr}}));
  answers[0].complete();
  flush();
  EXPECT_TRUE(isPreferencePending("CardSize"));  // the newer edit is still on its way
  ASSERT_EQ(sent.size(), 2u);
  answers[1].completeError(std::make_exception_ptr(std::runtime_error("offline")));
  second.ignore();
  flush();
  EXPECT_FALSE(isPreferencePending("CardSize"));
  ASSERT_EQ(sent.size(), 3u);  // a failure does not stop the queue
  EXPECT_EQ(sent[2]["value"], "Beige");
  answers[2].complete();
  flush();
  EXPECT_EQ(sent[3], (Json{{"key", "ShowCoachFizz"}, {"value", "Disabled"}, {"additionalText", nullptr}}));
  answers[3].complete();
  flush();
  EXPECT_TRUE(first.isCompleted() && coach.isCompleted() && skin.isCompleted());

  auto invalid = writePreference("HeadlineSources", Json::array({"Nope"}));
  invalid.ignore();
  EXPECT_TRUE(invalid.hasError());
  EXPECT_FALSE(isPreferencePending("HeadlineSources"));
}

TEST_F(PreferencesStoreTest, SessionResetDropsQueuedBookkeepingAndAccountFields) {
  PreferencesStore& store = start();
  flush();
  writePreference("DismissedTips", Json::array({"a"})).ignore();
  SitePreferences p = store.preferences();
  p.skin = "green";
  p.uiCustomization = R"({"theme":"x"})";
  store.save(p);
  resetSessionPreferences();
  EXPECT_FALSE(isPreferencePending("DismissedTips"));
  EXPECT_TRUE(store.preferences().dismissedTips.empty());
  EXPECT_TRUE(store.preferences().uiCustomization.empty());
  EXPECT_EQ(store.preferences().skin, "green");  // device-only
  flush();
  for (auto& a : answers) a.complete();
  flush();
}

}  // namespace
}  // namespace hf
