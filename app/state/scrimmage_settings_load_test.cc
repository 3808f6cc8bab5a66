#include "app/state/scrimmage_settings_load.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <vector>

#include "app/api/read_failures.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;

class ScrimmageSettingsLoadTest : public ::testing::Test {
 protected:
  ScrimmageSettingsLoadTest() {
    previousLogger_ = setReadFailureLogger(
        [this](const std::string& line, const std::exception_ptr&) { logged.push_back(line); });
  }
  ~ScrimmageSettingsLoadTest() override { setReadFailureLogger(previousLogger_); }

  std::unique_ptr<ScrimmageSettingsLoad> makeLoad() {
    return std::make_unique<ScrimmageSettingsLoad>(
        ScrimmageSettingsReads{[this] {
                                 settings.emplace_back();
                                 return settings.back().future();
                               },
                               [this] {
                                 listed.emplace_back();
                                 return listed.back().future();
                               }},
        [this] { ++rebuilds; });
  }

  std::deque<ui::Completer<AutomaticScrimmageSettings>> settings;
  std::deque<ui::Completer<bool>> listed;
  std::vector<std::string> logged;
  int rebuilds = 0;

 private:
  ReadFailureLogger previousLogger_;
};

TEST_F(ScrimmageSettingsLoadTest, AppliesBothAnswersOnlyOnceBothArrive) {
  auto load = makeLoad();
  load->load();
  settings.back().complete(AutomaticScrimmageSettings{true});
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, 0);
  EXPECT_FALSE(load->panel().settings);

  listed.back().complete(false);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, 1);
  ASSERT_TRUE(load->panel().settings);
  EXPECT_TRUE(load->panel().settings->canBeQuickScrimmageOpponent);
  EXPECT_EQ(load->panel().listed, false);
  EXPECT_FALSE(load->panel().loadError);
  EXPECT_TRUE(logged.empty());
}

TEST_F(ScrimmageSettingsLoadTest, FailuresKeepWhatTheOtherReadDeliveredAndReportTheFirst) {
  struct Case {
    const char* name;
    bool settingsFails;
    bool listedFails;
    const char* label;
    const char* text;
  };
  const Case cases[] = {
      {"settings alone", true, false, kScrimmageSettingsLabel, "settings down"},
      {"listing alone", false, true, kScrimmageListedLabel, "ads down"},
      {"both", true, true, kScrimmageSettingsLabel, "settings down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logged.clear();
    auto load = makeLoad();
    load->load();
    // The listing answers first, so the order of answers does not pick the failure.
    if (c.listedFails) {
      listed.back().completeError(std::runtime_error("ads down"));
    } else {
      listed.back().complete(true);
    }
    if (c.settingsFails) {
      settings.back().completeError(std::runtime_error("settings down"));
    } else {
      settings.back().complete(AutomaticScrimmageSettings{true});
    }
    fakeLoop().flushMicrotasks();

    EXPECT_EQ(load->panel().settings.has_value(), !c.settingsFails);
    EXPECT_EQ(load->panel().listed.has_value(), !c.listedFails);
    ASSERT_TRUE(load->panel().loadError);
    EXPECT_NE(load->panel().loadError->find(c.text), std::string::npos) << *load->panel().loadError;
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(std::string(c.label) + " failed"), std::string::npos) << logged[0];
  }
}

TEST_F(ScrimmageSettingsLoadTest, RetryClearsTheErrorAndOnlyTheNewestMountedLoadApplies) {
  auto load = makeLoad();
  load->load();
  settings.back().completeError(std::runtime_error("down"));
  listed.back().complete(true);
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(load->panel().loadError);

  load->load();  // retry
  EXPECT_FALSE(load->panel().loadError);
  load->load();  // a newer load supersedes the retry
  settings[2].complete(AutomaticScrimmageSettings{false});
  listed[2].complete(false);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(load->panel().listed, false);
  const int rebuildsBefore = rebuilds;

  settings[1].complete(AutomaticScrimmageSettings{true});  // the stale answer
  listed[1].complete(true);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, rebuildsBefore);
  EXPECT_EQ(load->panel().listed, false);

  load->load();
  load->unmount();
  settings.back().complete(AutomaticScrimmageSettings{true});
  listed.back().complete(true);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, rebuildsBefore);

  load->load();
  load.reset();  // destroyed with reads in flight
  settings.back().complete(AutomaticScrimmageSettings{true});
  listed.back().complete(true);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, rebuildsBefore);
}

}  // namespace
}  // namespace hf
