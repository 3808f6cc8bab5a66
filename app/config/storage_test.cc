#include "app/config/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/config/storage_io.h"
#include "app/config/storage_io_private.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/log.h"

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

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Each test gets its own XDG config directory and a platform layer that has not loaded yet.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hf-storage-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    storage_testing::resetPlatformPreferences();
    previousSink_ = ui::setDebugPrintSink([this](std::string_view line) {
      logged_.emplace_back(line);
    });
  }
  void TearDown() override {
    ui::setDebugPrintSink(previousSink_);
    storage_testing::setBeforeRenameHook(nullptr);
    storage_testing::resetPlatformPreferences();
    ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }

  fs::path file() const { return root_ / "hoopforge" / "preferences.json"; }

  // Forgets what this process loaded, as a restart would.
  void restart() { storage_testing::resetPlatformPreferences(); }

  std::vector<fs::path> siblings() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
      out.push_back(entry.path().filename());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root_;
  std::vector<std::string> logged_;
  ui::DebugPrintSink previousSink_;
};

TEST_F(StorageTest, CachedReadsSeeStoredValuesOnlyAfterWarmUp) {
  writeText(file(), R"({"hf.bootSplash.lastShownAt":"1700000000000","hf.count":3})");
  SharedPreferencesStore store;
  EXPECT_EQ(store.getCachedString("hf.bootSplash.lastShownAt"), std::nullopt);

  auto warm = HfStorage::warmUp();
  loop().flushMicrotasks();
  ASSERT_TRUE(warm.isCompleted());
  EXPECT_FALSE(warm.hasError());
  EXPECT_EQ(store.getCachedString("hf.bootSplash.lastShownAt"), "1700000000000");
  // A value that is not a text reads as absent, by either read.
  EXPECT_EQ(store.getCachedString("hf.count"), std::nullopt);
  auto read = store.getString("hf.count");
  auto keys = store.keys();
  loop().flushMicrotasks();
  EXPECT_EQ(read.peek(), std::nullopt);
  EXPECT_EQ(keys.peek(), (std::vector<std::string>{"hf.bootSplash.lastShownAt", "hf.count"}));
}

TEST_F(StorageTest, WritesApplyAtOnceAndPersistPrivately) {
  writeText(file(), R"({"hf.count":3})");
  SharedPreferencesStore store;
  auto set = store.setString("hf.count", "4");  // replaces a non-text value
  auto other = sharedPreferencesStore().setString("hf.desktop.windowState", "{}");
  loop().flushMicrotasks();
  EXPECT_EQ(store.getCachedString("hf.count"), "4");
  // Both stores share the one platform layer.
  EXPECT_EQ(sharedPreferencesStore().getCachedString("hf.count"), "4");
  EXPECT_FALSE(set.hasError());
  EXPECT_FALSE(other.hasError());

  auto removed = store.remove("hf.desktop.windowState");
  loop().flushMicrotasks();
  EXPECT_FALSE(removed.hasError());
  EXPECT_EQ(readText(file()), R"({"hf.count":"4"})");
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(siblings(), std::vector<fs::path>{"preferences.json"});  // no temporary left

  restart();
  SharedPreferencesStore later;
  auto value = later.getString("hf.count");
  loop().flushMicrotasks();
  EXPECT_EQ(value.peek(), "4");
}

TEST_F(StorageTest, StartsWithoutAFileAndCreatesIt) {
  SharedPreferencesStore store;
  auto keys = store.keys();
  auto set = store.setString("hf.roster.expandAll", "true");
  loop().flushMicrotasks();
  EXPECT_TRUE(keys.peek().empty());
  EXPECT_FALSE(set.hasError());
  EXPECT_EQ(readText(file()), R"({"hf.roster.expandAll":"true"})");
}

TEST_F(StorageTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string contents;  // empty: a directory stands where the file should be
    const char* problem;
  };
  const Case cases[] = {
      {"truncated JSON", R"({"hf.count":"3)", "was not JSON"},
      {"not an object", R"(["hf.count"])", "was not a JSON object"},
      {"unreadable", "", "was unreadable (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "hoopforge");
    logged_.clear();
    restart();
    if (c.contents.empty()) {
      fs::create_directories(file());
    } else {
      writeText(file(), c.contents);
    }
    SharedPreferencesStore store;
    auto warm = HfStorage::warmUp();
    auto set = store.setString("hf.count", "1");
    loop().flushMicrotasks();
    EXPECT_FALSE(warm.hasError());
    EXPECT_FALSE(set.hasError());
    EXPECT_EQ(readText(file()), R"({"hf.count":"1"})");

    const auto names = siblings();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "preferences.json");
    EXPECT_EQ(names[1].string().rfind("preferences.json.corrupt-", 0), 0u) << names[1];
    if (!c.contents.empty()) {
      EXPECT_EQ(readText(file().parent_path() / names[1]), c.contents);
    }
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].rfind("[storage] preferences file ", 0), 0u) << logged_[0];
    EXPECT_NE(logged_[0].find(c.problem), std::string::npos) << logged_[0];
  }
}

TEST_F(StorageTest, AFailedLoadStaysFailedAndReadsGiveNothing) {
  // The configuration folder is a file: the preferences can neither be read nor moved aside.
  writeText(root_ / "hoopforge", "not a folder");
  SharedPreferencesStore store;
  auto warm = HfStorage::warmUp();
  auto read = store.getString("hf.count");
  auto keys = store.keys();
  auto set = store.setString("hf.count", "1");
  auto removed = store.remove("hf.count");
  warm.ignore();
  set.ignore();
  removed.ignore();
  loop().flushMicrotasks();
  EXPECT_TRUE(warm.hasError());
  EXPECT_EQ(read.peek(), std::nullopt);
  EXPECT_TRUE(keys.peek().empty());
  EXPECT_TRUE(set.hasError());
  EXPECT_TRUE(removed.hasError());
  EXPECT_EQ(store.getCachedString("hf.count"), std::nullopt);

  // Still failed later in the process, even once the obstacle is gone.
  fs::remove(root_ / "hoopforge");
  auto again = store.ensureLoaded();
  auto setAgain = store.setString("hf.count", "2");
  again.ignore();
  setAgain.ignore();
  loop().flushMicrotasks();
  EXPECT_TRUE(again.hasError());
  EXPECT_TRUE(setAgain.hasError());
  EXPECT_FALSE(fs::exists(root_ / "hoopforge"));
}

TEST_F(StorageTest, AFailedWriteKeepsTheInMemoryValueAndTheOldFile) {
  writeText(file(), R"({"hf.count":"1"})");
  SharedPreferencesStore store;
  auto warm = store.ensureLoaded();
  loop().flushMicrotasks();
  storage_testing::setBeforeRenameHook([] { throw StorageException("disk full"); });
  auto set = store.setString("hf.count", "2");
  set.ignore();
  loop().flushMicrotasks();
  EXPECT_TRUE(set.hasError());
  EXPECT_EQ(store.getCachedString("hf.count"), "2");
  EXPECT_EQ(readText(file()), R"({"hf.count":"1"})");
  EXPECT_EQ(siblings(), std::vector<fs::path>{"preferences.json"});
}

TEST_F(StorageTest, KilledBetweenWriteAndRenameLeavesTheOldValue) {
  writeText(file(), R"({"hf.desktop.windowState":"old"})");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    storage_testing::setBeforeRenameHook([] { ::raise(SIGKILL); });
    auto set = sharedPreferencesStore().setString("hf.desktop.windowState", "new");
    loop().flushMicrotasks();
    ::_exit(3);  // the hook did not run
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The child got as far as the finished temporary file.
  EXPECT_EQ(siblings().size(), 2u);

  SharedPreferencesStore store;
  auto value = store.getString("hf.desktop.windowState");
  loop().flushMicrotasks();
  EXPECT_EQ(value.peek(), "old");
  EXPECT_EQ(siblings(), std::vector<fs::path>{"preferences.json"});  // leftover removed
}

TEST(MemoryKeyValueStore, KeepsTextsInMemory) {
  MemoryKeyValueStore store;
  store.setString("hf.b", "2").ignore();
  store.setString("hf.a", "1").ignore();
  store.remove("hf.b").ignore();
  auto value = store.getString("hf.a");
  auto keys = store.keys();
  EXPECT_EQ(value.peek(), "1");
  EXPECT_EQ(keys.peek(), std::vector<std::string>{"hf.a"});
}

}  // namespace
}  // namespace hf
