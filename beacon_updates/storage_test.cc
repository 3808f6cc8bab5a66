#include "beacon_updates/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "beacon_updates/test_support.h"

namespace beacon {
namespace {

using namespace std::chrono_literals;
using testing::ErrorLog;
using testing::fakeLoop;
using testing::settle;

struct Fixture {
  ErrorLog errors;
  std::shared_ptr<MemoryBeaconStorage> storage = std::make_shared<MemoryBeaconStorage>();
  std::shared_ptr<BeaconStore> store = BeaconStore::create(storage, errors.sink());
};

TEST(BeaconStore, WritesABurstOfChangesOnce750MsAfterTheFirst) {
  Fixture f;
  f.storage->values["gone"] = "old";
  f.store->set("a", std::string("1"));
  fakeLoop().elapse(500ms);
  f.store->set("a", std::string("2"));
  f.store->set("gone", std::nullopt);
  int produced = 0;
  f.store->setLazy("queue", [&produced]() -> std::optional<std::string> {
    ++produced;
    return std::string("[1]");
  });
  f.store->setLazy("queue", [&produced]() -> std::optional<std::string> {
    ++produced;
    return std::string("[1,2]");
  });
  fakeLoop().elapse(249ms);
  EXPECT_TRUE(f.storage->writes.empty());
  fakeLoop().elapse(1ms);
  settle();
  ASSERT_EQ(f.storage->writes.size(), 1u);
  EXPECT_EQ(f.storage->writes[0], (BeaconStorage::Batch{{"a", "2"}, {"gone", std::nullopt}, {"queue", "[1,2]"}}));
  EXPECT_EQ(f.storage->values, (BeaconStorage::Values{{"a", "2"}, {"queue", "[1,2]"}}));
  EXPECT_EQ(produced, 1);
  EXPECT_EQ(f.store->get("queue"), "[1,2]");
}

TEST(BeaconStore, AFailedWriteIsRetriedWithTheNextFlush) {
  Fixture f;
  f.storage->failWrites = true;
  f.store->set("a", std::string("1"));
  fakeLoop().elapse(750ms);
  settle();
  EXPECT_EQ(f.errors.messages, std::vector<std::string>{"storage write failed"});
  f.storage->failWrites = false;
  f.store->set("b", std::string("2"));
  const ui::Future<bool> flushed = f.store->flush();
  settle();
  EXPECT_TRUE(flushed.peek());
  ASSERT_EQ(f.storage->writes.size(), 1u);
  EXPECT_EQ(f.storage->writes[0], (BeaconStorage::Batch{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
}

TEST(BeaconStore, PreloadNeverOverwritesWhatThePackageChanged) {
  Fixture f;
  f.storage->values = {{"a", "stored"}, {"b", "stored"}, {"c", "stored"}};
  f.storage->holdReads = ui::Completer<void>();
  const ui::Future<void> loaded = f.store->preload({"a", "b", "c", "missing"});
  f.store->set("a", std::string("new"));
  f.store->setLazy("b", [] { return std::optional<std::string>("lazy"); });
  f.storage->holdReads->complete();
  settle();
  EXPECT_TRUE(loaded.isCompleted());
  EXPECT_EQ(f.store->get("a"), "new");
  EXPECT_EQ(f.store->get("b"), "lazy");
  EXPECT_EQ(f.store->get("c"), "stored");
  EXPECT_EQ(f.store->get("missing"), std::nullopt);

  // A read that never answers is given up after 5 s and reported.
  Fixture g;
  g.storage->holdReads = ui::Completer<void>();
  const ui::Future<void> stuck = g.store->preload({"a"});
  fakeLoop().elapse(5s);
  settle();
  EXPECT_TRUE(stuck.isCompleted());
  ASSERT_EQ(g.errors.messages.size(), 1u);
}

TEST(BeaconStore, IgnoresChangesAfterClose) {
  Fixture f;
  f.store->set("a", std::string("1"));
  f.store->close().ignore();
  settle();
  EXPECT_EQ(f.storage->values.at("a"), "1");
  f.store->set("a", std::string("2"));
  f.store->setLazy("b", [] { return std::optional<std::string>("x"); });
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
  EXPECT_EQ(f.store->get("a"), "1");
  EXPECT_EQ(f.store->get("b"), std::nullopt);
}

class FileBeaconStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("beacon-storage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path() const { return (folder_ / "state" / "beacon.json").string(); }

  std::filesystem::path folder_;
};

TEST_F(FileBeaconStorageTest, ReplacesItsFileAtomicallyWithOwnerOnlyAccess) {
  FileBeaconStorage storage(path());
  const ui::Future<BeaconStorage::Values> empty = storage.readAll({"a"});
  settle();
  EXPECT_TRUE(empty.peek().empty());

  const ui::Future<void> first = storage.writeAll({{"a", "1"}, {"b", "2"}});
  settle();
  first.peek();
  const ui::Future<void> second = storage.writeAll({{"b", std::nullopt}, {"c", "3"}});
  settle();
  second.peek();
  const ui::Future<BeaconStorage::Values> read = storage.readAll({"a", "b", "c"});
  settle();
  EXPECT_EQ(read.peek(), (BeaconStorage::Values{{"a", "1"}, {"c", "3"}}));

  struct stat info;
  ASSERT_EQ(::stat(path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((folder_ / "state").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_ / "state")) ++files;
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(FileBeaconStorageTest, AnUnreadableFileFailsReadsAndIsReplacedByTheNextWrite) {
  std::filesystem::create_directories(folder_ / "state");
  std::ofstream(path()) << "not json";
  FileBeaconStorage storage(path());
  const ui::Future<BeaconStorage::Values> read = storage.readAll({"a"});
  read.ignore();
  settle();
  EXPECT_TRUE(read.hasError());
  const ui::Future<void> written = storage.writeAll({{"a", "1"}});
  settle();
  written.peek();
  const ui::Future<BeaconStorage::Values> again = storage.readAll({"a"});
  settle();
  EXPECT_EQ(again.peek(), (BeaconStorage::Values{{"a", "1"}}));
}

TEST(FileBeaconStorage, LivesInTheStateFolder) {
  const char* saved = std::getenv("XDG_STATE_HOME");
  const std::string previous = saved ? saved : "";
  ::setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
  EXPECT_EQ(FileBeaconStorage::defaultPath(), "/var/tmp/state/hoopforge/beacon.json");
  ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_NE(FileBeaconStorage::defaultPath().find("/.local/state/hoopforge/beacon.json"), std::string::npos);
  if (saved) {
    ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

}  // namespace
}  // namespace beacon
