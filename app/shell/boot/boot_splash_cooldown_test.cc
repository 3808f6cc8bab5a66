#include "app/shell/boot/boot_splash_cooldown.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config/storage.h"
#include "app/config/storage_io_private.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

namespace fs = std::filesystem;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table node wrote from Number(input) (tests/fixtures/js_number_cases.mjs).
TEST(JsNumber, ReadsLikeJavaScriptNumber) {
  const char* source = std::getenv("HF_SOURCE_DIR");
  const fs::path table = fs::path(source ? source : ".") / "tests/fixtures/js_number_cases.json";
  const ui::Json rows = ui::jsonDecode(readText(table));
  ASSERT_GT(rows.size(), 50u);
  for (const auto& row : rows) {
    const auto input = row["input"].is_null()
                           ? std::nullopt
                           : std::optional<std::string>(row["input"].get<std::string>());
    SCOPED_TRACE(input ? "\"" + *input + "\"" : "null");
    const double value = jsNumber(input);
    const std::string shown =
        value == 0 && std::signbit(value) ? "-0" : ui::jsNumberToString(value);
    EXPECT_EQ(shown, row["number"].get<std::string>());
  }
}

TEST(BootSplashDue, ThreeMinuteCooldown) {
  const std::int64_t now = 1700000000000;
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool due;
  };
  const Case cases[] = {
      {"absent", std::nullopt, true},
      {"179999 ms ago", "1699999820001", false},
      {"180000 ms ago", "1699999820000", true},
      {"just now", "1700000000000", false},
      {"in the future", "1700000000001", true},
      {"fraction within the window", "1699999999999.5", false},
      {"not a number", "soon", true},
      {"empty", "", true},
      {"zero", "0", true},
      {"negative", "-1000", true},
      {"infinity", "Infinity", true},
      {"hexadecimal long ago", " 0x1F ", true},
      {"blanks around a recent time", "\t1699999999000 ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bootSplashDue(c.stored, now), c.due);
  }
}

class ShouldShowBootSplash : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hf-cooldown-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    storage_testing::resetPlatformPreferences();
  }
  void TearDown() override {
    storage_testing::resetPlatformPreferences();
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }
  void store(const std::string& text) {
    fs::create_directories(root_ / "hoopforge");
    std::ofstream(root_ / "hoopforge/preferences.json") << text;
  }
  std::optional<std::string> warmAndDecide(std::int64_t now, bool& shown) {
    auto warm = HfStorage::warmUp();
    loop().flushMicrotasks();
    shown = shouldShowBootSplash(sharedPreferencesStore(), now);
    loop().flushMicrotasks();
    return sharedPreferencesStore().getCachedString(kBootSplashLastShownKey);
  }

  fs::path root_;
};

TEST_F(ShouldShowBootSplash, AbsentValueShowsAndRecordsTheTime) {
  bool shown = false;
  EXPECT_EQ(warmAndDecide(1700000000000, shown), "1700000000000");
  EXPECT_TRUE(shown);
  EXPECT_EQ(readText(root_ / "hoopforge/preferences.json"),
            R"({"hf.bootSplash.lastShownAt":"1700000000000"})");
}

TEST_F(ShouldShowBootSplash, RecentValueSuppressesAndStays) {
  store(R"({"hf.bootSplash.lastShownAt":"1699999820001"})");
  bool shown = true;
  EXPECT_EQ(warmAndDecide(1700000000000, shown), "1699999820001");
  EXPECT_FALSE(shown);
}

TEST_F(ShouldShowBootSplash, ExpiredValueShowsAndMovesTheTime) {
  store(R"({"hf.bootSplash.lastShownAt":"1699999820000"})");
  bool shown = false;
  EXPECT_EQ(warmAndDecide(1700000000000, shown), "1700000000000");
  EXPECT_TRUE(shown);
}

TEST_F(ShouldShowBootSplash, UnloadedStoreShows) {
  store(R"({"hf.bootSplash.lastShownAt":"1699999999000"})");
  // No warm-up: the cached read has nothing, so the splash is due.
  EXPECT_TRUE(shouldShowBootSplash(sharedPreferencesStore(), 1700000000000));
  loop().flushMicrotasks();
}

}  // namespace
}  // namespace hf
