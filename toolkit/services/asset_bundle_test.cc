#include "toolkit/services/asset_bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/errors.h"

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

class FileAssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("hf_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "i18n");
    write("i18n/en.json", R"({"hello":"Hello"})");
    write("config/broken.json", "{nope");
    write("bin/blob", std::string("\x00\xff\x01", 3));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void write(const std::string& key, const std::string& content) {
    const auto path = root_ / key;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  template <class T>
  const T& settled(const Future<T>& f) {
    f.ignore();
    fakeLoop().flushMicrotasks();
    return f.peek();
  }

  std::filesystem::path root_;
};

TEST_F(FileAssetBundleTest, LoadsTextBytesAndJson) {
  FileAssetBundle bundle(root_);
  EXPECT_EQ(settled(bundle.loadString("i18n/en.json")), R"({"hello":"Hello"})");
  EXPECT_EQ(settled(bundle.loadBytes("bin/blob")), (std::vector<std::uint8_t>{0x00, 0xff, 0x01}));
  EXPECT_EQ(settled(bundle.loadJson("i18n/en.json"))["hello"], "Hello");
  EXPECT_THROW(settled(bundle.loadJson("config/broken.json")), FormatException);
}

TEST_F(FileAssetBundleTest, CachesTextUntilEvicted) {
  FileAssetBundle bundle(root_);
  EXPECT_EQ(settled(bundle.loadString("i18n/en.json")), R"({"hello":"Hello"})");
  write("i18n/en.json", "changed");
  EXPECT_EQ(settled(bundle.loadString("i18n/en.json")), R"({"hello":"Hello"})");
  EXPECT_EQ(settled(bundle.loadString("i18n/en.json", /*cache=*/false)), "changed");
  bundle.evict("i18n/en.json");
  EXPECT_EQ(settled(bundle.loadString("i18n/en.json")), "changed");

  // A missing asset is not cached: it can appear later.
  EXPECT_THROW(settled(bundle.loadString("late.txt")), AssetLoadException);
  write("late.txt", "here");
  EXPECT_EQ(settled(bundle.loadString("late.txt")), "here");
}

TEST_F(FileAssetBundleTest, MissingAssetsAndKeysOutsideTheRootFailClearly) {
  FileAssetBundle bundle(root_);
  struct Case {
    const char* name;
    std::string key;
    const char* message;
  };
  const Case cases[] = {
      {"missing", "i18n/xx.json", R"(Unable to load asset "i18n/xx.json": not found)"},
      {"folder", "i18n", R"(Unable to load asset "i18n": not found)"},
      {"empty", "", R"(Unable to load asset "": invalid key (empty))"},
      {"absolute", "/etc/passwd", R"(Unable to load asset "/etc/passwd": invalid key (absolute path))"},
      {"parent", "../secret", R"(Unable to load asset "../secret": invalid key (outside the assets folder))"},
      {"nested parent", "i18n/../../x", R"(Unable to load asset "i18n/../../x": invalid key (outside the assets folder))"},
      {"trailing parent", "i18n/..", R"(Unable to load asset "i18n/..": invalid key (outside the assets folder))"},
      {"NUL", std::string("i18n/en.json\0.png", 17), R"(Unable to load asset "i18n/en.json\0.png": invalid key (NUL character))"},
      {"backslash", "..\\x", R"(Unable to load asset "..\x": invalid key (backslash))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int kind = 0; kind < 2; ++kind) {
      try {
        if (kind == 0) {
          settled(bundle.loadString(c.key));
        } else {
          settled(bundle.loadBytes(c.key));
        }
        ADD_FAILURE() << "loaded";
      } catch (const AssetLoadException& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
        EXPECT_EQ(e.key(), c.key);
      }
    }
  }
  write("odd..name/a.txt", "fine");
  EXPECT_EQ(settled(bundle.loadString("odd..name/a.txt")), "fine") << "only whole '..' segments are refused";
}

TEST_F(FileAssetBundleTest, RootBundleIsInstalledAtStartUp) {
  auto previous = setRootBundle(std::make_unique<FileAssetBundle>(root_));
  EXPECT_EQ(settled(rootBundle().loadJson("i18n/en.json"))["hello"], "Hello");
  setRootBundle(std::move(previous));
}

}  // namespace
}  // namespace ui
