#include "app/services/remote_assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "app/api/api_test_support.h"
#include "toolkit/foundation/log.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string hashOf(const std::string& bytes) { return sha256Hex(bytes).substr(0, 32); }

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBack(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RemoteAssetsTest : public ::testing::Test {
 protected:
  RemoteAssetsTest() {
    char pattern[] = "/tmp/hf-remote-assets-XXXXXX";
    dir = mkdtemp(pattern);
    previousSink = ui::setDebugPrintSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~RemoteAssetsTest() override {
    ui::setDebugPrintSink(previousSink);
    fs::remove_all(dir);
  }

  // A manifest of `entries` (key -> [hash, size(, url)]).
  void setManifest(ui::Json assets) {
    manifestText = ui::Json({{"version", 1}, {"assets", std::move(assets)}}).dump();
  }
  std::shared_ptr<RemoteAssetStore> makeStore(int maxConcurrent = 8) {
    RemoteAssetStoreOptions options;
    options.baseUri = "https://play.example.com";
    options.maxConcurrent = maxConcurrent;
    options.cacheDirectory = [this] { return ui::Future<fs::path>::value(dir); };
    options.loadManifest = [this] {
      return ui::Future<std::optional<std::string>>::value(manifestText);
    };
    options.fetcher = [this](std::string address, std::size_t maxBytes) {
      fetched.push_back(address);
      caps.push_back(maxBytes);
      if (hold) {
        held.emplace_back(address, ui::Completer<RemoteAssetResponse>());
        return held.back().second.future();
      }
      auto it = answers.find(address);
      if (it == answers.end()) return ui::Future<RemoteAssetResponse>::value({404, "text/plain", "no"});
      return ui::Future<RemoteAssetResponse>::value(it->second);
    };
    return RemoteAssetStore::create(std::move(options));
  }
  void flush() { testing::fakeLoop().flushMicrotasks(); }
  // The failure text of a load.
  std::string failureOf(ui::Future<std::string> future) {
    future.ignore();
    flush();
    try {
      future.peek();
    } catch (const RemoteAssetUnavailable& error) {
      return error.toString();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "(loaded)";
  }
  std::string loaded(ui::Future<std::string> future) {
    future.ignore();
    flush();
    return future.peek();
  }

  fs::path dir;
  std::optional<std::string> manifestText;
  std::map<std::string, RemoteAssetResponse> answers;
  std::vector<std::string> fetched;
  std::vector<std::size_t> caps;
  bool hold = false;
  std::vector<std::pair<std::string, ui::Completer<RemoteAssetResponse>>> held;
  std::vector<std::string> lines;
  ui::DebugPrintSink previousSink;
};

const std::string kPicture = "PNG picture bytes";
const std::string kPictureUrl = "https://play.example.com/assets/assets/img/court.png";

TEST_F(RemoteAssetsTest, UnusableManifestsAreEmpty) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"version 2", R"({"version":2,"assets":{}})", "Not a remote asset manifest (version 1)"},
      {"no assets", R"({"version":1})", "No assets"},
      {"upper-case hash", R"({"version":1,"assets":{"k":["0123456789ABCDEF0123456789abcdef",3]}})",
       "Bad remote asset entry k"},
      {"31 digits", R"({"version":1,"assets":{"k":["0123456789abcdef0123456789abcde",3]}})",
       "Bad remote asset entry k"},
      {"size 0", R"({"version":1,"assets":{"k":["0123456789abcdef0123456789abcdef",0]}})",
       "Bad remote asset entry k"},
      {"size 1.5", R"({"version":1,"assets":{"k":["0123456789abcdef0123456789abcdef",1.5]}})",
       "Bad remote asset entry k"},
      {"http address",
       R"({"version":1,"assets":{"k":["0123456789abcdef0123456789abcdef",3,"http://x.io/k"]}})",
       "Invalid remote asset URL for k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    manifestText = c.text;
    auto store = makeStore();
    auto remote = store->isRemote("k");
    flush();
    EXPECT_FALSE(remote.peek());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[assets] no remote asset manifest (" + c.error + ")");
  }
  const auto manifest = RemoteAssetManifest::parse(
      R"({"version":1,"assets":{"k":["0123456789abcdef0123456789abcdef",3,null]}})");
  ASSERT_TRUE(manifest.lookup("k"));
  EXPECT_FALSE(manifest.lookup("k")->url);
}

TEST_F(RemoteAssetsTest, DownloadsOnceAndServesTheVerifiedCopy) {
  setManifest({{"assets/img/court.png", {hashOf(kPicture), kPicture.size()}},
               {"assets/scenes/court/model.glb", {hashOf("glb"), 3}}});
  answers[kPictureUrl] = {200, "image/png", kPicture};
  answers["https://play.example.com/assets/court/model.glb"] = {200, std::nullopt, "glb"};
  auto store = makeStore();
  auto first = store->load("assets/img/court.png");
  EXPECT_EQ(store->load("assets/img/court.png"), first);  // shared while in flight
  EXPECT_EQ(loaded(first), kPicture);
  EXPECT_EQ(loaded(store->load("assets/scenes/court/model.glb")), "glb");
  EXPECT_EQ(fetched, (std::vector<std::string>{kPictureUrl,
                                               "https://play.example.com/assets/court/model.glb"}));
  // Downloads are capped: near the expected size for a picture that may be another version.
  EXPECT_EQ(caps[0], kPicture.size() + (std::size_t{1} << 20));
  EXPECT_EQ(readBack(dir / hashOf(kPicture)), kPicture);

  // A later read and a new process read the cached file.
  EXPECT_EQ(loaded(store->load("assets/img/court.png")), kPicture);
  EXPECT_EQ(loaded(makeStore()->load("assets/img/court.png")), kPicture);
  EXPECT_EQ(fetched.size(), 2u);

  // A cached file of the right size but wrong content is replaced by a fresh download.
  writeFile(dir / hashOf(kPicture), std::string(kPicture.size(), 'x'));
  EXPECT_EQ(loaded(makeStore()->load("assets/img/court.png")), kPicture);
  EXPECT_EQ(fetched.size(), 3u);
  EXPECT_EQ(readBack(dir / hashOf(kPicture)), kPicture);

  EXPECT_EQ(failureOf(store->load("assets/local.png")), "key: not remote");
}

TEST_F(RemoteAssetsTest, RefusesErrorPagesAndOtherVersionsOfStrictAssets) {
  const std::string catalog = R"({"catalog":{}})";
  setManifest({{"assets/img/court.png", {hashOf(kPicture), kPicture.size()}},
               {"assets/i18n/de.json", {hashOf(catalog), catalog.size()}},
               {"assets/img/logo.png", {hashOf("logo"), 4, "https://cdn.example.com/logo.png"}}});
  auto store = makeStore();

  answers[kPictureUrl] = {200, "text/html; charset=utf-8", "<p>not here</p>"};
  EXPECT_EQ(failureOf(store->load("assets/img/court.png")),
            "RemoteAssetUnavailable(assets/img/court.png: not published at " + kPictureUrl + ")");

  answers["https://play.example.com/assets/assets/i18n/de.json"] = {200, "application/json",
                                                                     R"({"catalog":{"x":1}})"};
  EXPECT_EQ(failureOf(store->load("assets/i18n/de.json")),
            "RemoteAssetUnavailable(assets/i18n/de.json: immutable asset hash mismatch)");
  EXPECT_EQ(caps.back(), catalog.size());  // a catalog is never read beyond its size

  // An explicit address with another version is refused; the deployment is tried next.
  answers["https://cdn.example.com/logo.png"] = {200, "image/png", "LOGO"};
  answers["https://play.example.com/assets/assets/img/logo.png"] = {200, "image/png", "logo"};
  EXPECT_EQ(loaded(store->load("assets/img/logo.png")), "logo");
  EXPECT_EQ(fetched.back(), "https://play.example.com/assets/assets/img/logo.png");
}

TEST_F(RemoteAssetsTest, AnotherVersionOfAPictureIsAFallbackCopy) {
  setManifest({{"assets/img/court.png", {hashOf(kPicture), kPicture.size()}}});
  answers[kPictureUrl] = {200, "image/png", "an older picture"};
  auto store = makeStore();
  EXPECT_EQ(loaded(store->load("assets/img/court.png")), "an older picture");
  const fs::path fallback =
      dir / ("fallback-" + hashOf(kPicture) + "-" + sha256Hex("assets/img/court.png"));
  EXPECT_EQ(readBack(fallback), "an older picture");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "[assets] assets/img/court.png: using a different web version as fallback"),
            lines.end());
  // Within the process the fallback copy is used without the network.
  EXPECT_EQ(loaded(store->load("assets/img/court.png")), "an older picture");
  EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(RemoteAssetsTest, AFailureBlocksTheKeyForTwentySeconds) {
  setManifest({{"assets/img/court.png", {hashOf(kPicture), kPicture.size()}}});
  answers[kPictureUrl] = {503, std::nullopt, "busy"};
  auto store = makeStore();
  EXPECT_EQ(failureOf(store->load("assets/img/court.png")),
            "RemoteAssetUnavailable(assets/img/court.png: HTTP 503)");
  testing::fakeLoop().elapse(5s);
  EXPECT_EQ(failureOf(store->load("assets/img/court.png")),
            "RemoteAssetUnavailable(assets/img/court.png: failed moments ago)");
  EXPECT_EQ(fetched.size(), 1u);
  testing::fakeLoop().elapse(15s);
  answers[kPictureUrl] = {200, "image/png", kPicture};
  EXPECT_EQ(loaded(store->load("assets/img/court.png")), kPicture);
  EXPECT_EQ(fetched.size(), 2u);
}

TEST_F(RemoteAssetsTest, LoadsGoAheadOfQueuedPrefetches) {
  ui::Json assets = ui::Json::object();
  for (const char* key : {"a.png", "b.png", "p1.png", "p2.png", "p3.png", "late.png"}) {
    assets[key] = {hashOf(key), std::string(key).size()};
  }
  setManifest(assets);
  hold = true;
  auto store = makeStore(2);
  auto a = store->load("a.png");
  auto b = store->load("b.png");
  auto prefetch = store->prefetch([](const std::string& key) { return key[0] == 'p'; });
  flush();
  auto late = store->load("late.png");
  flush();
  ASSERT_EQ(held.size(), 2u);  // two slots
  for (auto* f : {&a, &b, &late}) f->ignore();
  held[0].second.complete({200, std::nullopt, "a.png"});
  flush();
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[2].first, "https://play.example.com/assets/late.png");
  for (std::size_t i = 1; i < held.size(); ++i) {
    const std::string name = held[i].first.substr(held[i].first.rfind('/') + 1);
    held[i].second.complete({200, std::nullopt, name});
    flush();
  }
  while (held.size() < 6) flush();
  for (std::size_t i = 3; i < held.size(); ++i) {
    if (!held[i].second.isCompleted()) {
      const std::string name = held[i].first.substr(held[i].first.rfind('/') + 1);
      held[i].second.complete({200, std::nullopt, name});
      flush();
    }
  }
  flush();
  EXPECT_TRUE(prefetch.isCompleted());
  EXPECT_EQ(late.peek(), "late.png");
}

TEST_F(RemoteAssetsTest, SweepKeepsCurrentFilesAndRecentParts) {
  setManifest({{"assets/img/court.png", {hashOf(kPicture), kPicture.size()}}});
  const auto now = fs::file_time_type::clock::now();
  writeFile(dir / hashOf(kPicture), kPicture);
  writeFile(dir / "0123456789abcdef0123456789abcdef", "old hash");
  writeFile(dir / "x.123.1.part", "recent");
  fs::last_write_time(dir / "x.123.1.part", now - 59min);
  writeFile(dir / "x.123.2.part", "stale");
  fs::last_write_time(dir / "x.123.2.part", now - 61min);
  fs::create_directory(dir / "nested");
  writeFile(dir / "nested" / "file", "kept");

  auto store = makeStore();
  EXPECT_EQ(loaded(store->load("assets/img/court.png")), kPicture);
  auto swept = store->sweepDone();
  flush();
  ASSERT_TRUE(swept.isCompleted());
  EXPECT_TRUE(fs::exists(dir / hashOf(kPicture)));
  EXPECT_FALSE(fs::exists(dir / "0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(fs::exists(dir / "x.123.1.part"));
  EXPECT_FALSE(fs::exists(dir / "x.123.2.part"));
  EXPECT_TRUE(fs::exists(dir / "nested" / "file"));
}

class MapBundle final : public ui::AssetBundle {
 public:
  ui::Future<std::vector<std::uint8_t>> loadBytes(std::string key) override {
    const std::string& text = files.at(key);
    return ui::Future<std::vector<std::uint8_t>>::value({text.begin(), text.end()});
  }
  ui::Future<std::string> loadString(std::string key, bool) override {
    auto it = files.find(key);
    if (it == files.end()) return ui::Future<std::string>::error(ui::AssetLoadException(key, "not found"));
    return ui::Future<std::string>::value(it->second);
  }
  void evict(std::string_view) override {}
  void clear() override {}
  std::map<std::string, std::string> files;
};

TEST_F(RemoteAssetsTest, BundleServesRemoteKeysOnlyFromTheStore) {
  setManifest({{"assets/img/court.png", {hashOf(kPicture), kPicture.size()}}});
  auto inner = std::make_unique<MapBundle>();
  inner->files["assets/img/court.png"] = "stale local copy";
  inner->files["assets/i18n/en.json"] = "{}";
  RemoteAwareAssetBundle bundle(std::move(inner), makeStore());
  EXPECT_EQ(loaded(bundle.loadString("assets/i18n/en.json")), "{}");
  EXPECT_EQ(failureOf(bundle.loadString("assets/img/court.png")),
            "RemoteAssetUnavailable(assets/img/court.png: HTTP 404)");
  answers[kPictureUrl] = {200, "image/png", kPicture};
  testing::fakeLoop().elapse(21s);
  auto bytes = bundle.loadBytes("assets/img/court.png");
  flush();
  EXPECT_EQ(std::string(bytes.peek().begin(), bytes.peek().end()), kPicture);
}

}  // namespace
}  // namespace hf

TEST(RemoteAssets, Sha256HexOfAKnownText) {
  EXPECT_EQ(hf::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
