// Remote assets: large assets (pictures, scene models, voice packs) that the build does not
// install but lists in a manifest ("assets/generated/remote_assets.json") with the SHA-256
// hash prefix and size of the exact file it expects. The store fetches such an asset on
// first use from the product's web deployment (or the manifest's https address), checks it,
// keeps it in the application cache directory under a name made from its hash, and serves it
// from there later. RemoteAwareAssetBundle is the app's one asset bundle: manifest keys come
// from the store, every other key from the installed assets. Loop thread only.
//
// Security: downloads are size-capped and time-limited; cache file names come only from
// hashes (never from outside text); scripts, markup and catalogs (.js, .html, .svg, .json,
// .css, ...) are accepted only with their exact hash, never as another version's copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/errors.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/services/asset_bundle.h"

namespace ui {
class HttpTransport;
}  // namespace ui

namespace hf {

struct RemoteAssetEntry {
  std::optional<std::string> url;  // an https address when present
  std::string hash;                // 32 lower-case hex digits: the SHA-256 prefix
  std::int64_t size = 0;           // at least 1
};

class RemoteAssetManifest {
 public:
  RemoteAssetManifest() = default;
  // Throws ui::FormatException ("Not a remote asset manifest (version 1)", "No assets",
  // "Bad remote asset entry <key>", "Invalid remote asset URL for <key>").
  static RemoteAssetManifest parse(std::string_view text);

  const RemoteAssetEntry* lookup(std::string_view key) const;
  std::vector<std::string> keys() const;
  bool empty() const { return assets_.empty(); }

 private:
  std::map<std::string, RemoteAssetEntry, std::less<>> assets_;
};

struct RemoteAssetResponse {
  int statusCode = 0;
  std::optional<std::string> contentType;
  std::string bytes;
};

// A failed remote read. Text form: "RemoteAssetUnavailable(<key>: <reason>)".
class RemoteAssetUnavailable : public HfError {
 public:
  RemoteAssetUnavailable(std::string key, std::string reason);
  std::string message() const override;
  const std::string& key() const { return key_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string key_;
  std::string reason_;
};

// GET `address` with a 10 s connection time-out and 120 s for the whole answer, refusing a
// body above `maxBytes`. Network failures and time-outs are thrown.
using RemoteAssetFetcher =
    std::function<ui::Future<RemoteAssetResponse>(std::string address, std::size_t maxBytes)>;
RemoteAssetFetcher defaultRemoteAssetFetcher(std::shared_ptr<ui::HttpTransport> http = nullptr);

// True for keys that must match their hash exactly (scripts, markup, catalogs).
bool isStrictRemoteAsset(std::string_view key);

struct RemoteAssetStoreOptions {
  std::string baseUri;  // the web deployment, "https://host"
  int maxConcurrent = 8;
  ui::Duration failureCooldown = std::chrono::seconds(20);
  std::function<ui::Future<std::filesystem::path>()> cacheDirectory;
  std::function<ui::Future<std::optional<std::string>>()> loadManifest;
  RemoteAssetFetcher fetcher;
};

// The build's settings: the deployment address, $XDG_CACHE_HOME/hoopforge/remote-assets, the
// manifest from the root bundle, the default fetcher.
RemoteAssetStoreOptions defaultRemoteAssetStoreOptions();

class RemoteAssetStore : public std::enable_shared_from_this<RemoteAssetStore> {
 public:
  static std::shared_ptr<RemoteAssetStore> create(RemoteAssetStoreOptions options);
  RemoteAssetStore(const RemoteAssetStore&) = delete;
  RemoteAssetStore& operator=(const RemoteAssetStore&) = delete;

  ui::Future<bool> isRemote(std::string key);
  // The verified bytes; a read in flight for the key is shared. Fails with
  // RemoteAssetUnavailable, std::invalid_argument ("not remote") for unlisted keys, or the
  // cache directory's error.
  ui::Future<std::string> load(std::string key);
  // Reads every listed key for which `test` holds, behind any load; failures are swallowed.
  ui::Future<void> prefetch(std::function<bool(const std::string&)> test);

  // The manifest (read once; an unusable manifest is empty).
  ui::Future<std::shared_ptr<const RemoteAssetManifest>> manifest();
  // The address a key is fetched from when the manifest gives none.
  std::string remoteAddress(const std::string& key) const;
  // Completes when the cache sweep started by the first read has finished.
  ui::Future<void> sweepDone() const { return sweepDone_.future(); }

 private:
  struct Download {
    std::string bytes;
    bool exact = true;
  };
  class Slot;

  explicit RemoteAssetStore(RemoteAssetStoreOptions options);
  ui::Future<std::string> read(std::string key, bool highPriority);
  ui::Future<std::filesystem::path> directory();
  ui::Future<void> acquire(bool highPriority);
  void release();
  ui::Future<Download> download(std::string key, RemoteAssetEntry entry, bool highPriority);
  ui::Future<Download> fetchChecked(std::string key, RemoteAssetEntry entry, std::string address,
                                    bool allowOtherVersion);
  void sweep(std::filesystem::path dir, std::shared_ptr<const RemoteAssetManifest> manifest);

  RemoteAssetStoreOptions options_;
  std::optional<ui::Future<std::shared_ptr<const RemoteAssetManifest>>> manifest_;
  std::optional<ui::Future<std::filesystem::path>> directory_;
  std::map<std::string, ui::Future<std::string>> inFlight_;
  std::map<std::string, ui::TimePoint> failedAt_;
  std::set<std::string> fallbackKeys_;
  bool sweepStarted_ = false;
  ui::Completer<void> sweepDone_;
  std::uint64_t partCounter_ = 0;
  int active_ = 0;
  std::deque<ui::Completer<void>> waiters_;
};

// The app's asset bundle: remote keys from the store (never from the local assets, never
// cached as text), others from `inner`.
class RemoteAwareAssetBundle final : public ui::AssetBundle {
 public:
  RemoteAwareAssetBundle(std::unique_ptr<ui::AssetBundle> inner,
                         std::shared_ptr<RemoteAssetStore> store);

  ui::Future<std::vector<std::uint8_t>> loadBytes(std::string key) override;
  ui::Future<std::string> loadString(std::string key, bool cache = true) override;
  void evict(std::string_view key) override;
  void clear() override;

  RemoteAssetStore& store() { return *store_; }

 private:
  std::shared_ptr<ui::AssetBundle> inner_;
  std::shared_ptr<RemoteAssetStore> store_;
};

// The process's store, created from defaultRemoteAssetStoreOptions() on first use.
std::shared_ptr<RemoteAssetStore> sharedRemoteAssetStore();
// Replaces the process's store (tests, app wiring); returns the previous one.
std::shared_ptr<RemoteAssetStore> installRemoteAssetStore(std::shared_ptr<RemoteAssetStore> store);

// SHA-256 of `bytes` as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace hf
