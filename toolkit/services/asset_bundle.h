// Read-only access to the app's installed assets (config, catalogs, fonts, images, scene
// documents) by key: a relative, '/'-separated path such as "i18n/en.json". Loop thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace ui {

// A failed asset load. The message names the key and the reason: "Unable to load asset
// \"i18n/xx.json\": not found".
class AssetLoadException : public std::runtime_error {
 public:
  AssetLoadException(std::string key, std::string_view reason);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

class AssetBundle {
 public:
  virtual ~AssetBundle() = default;

  // The asset's bytes. Fails with AssetLoadException (missing, unreadable, invalid key).
  virtual Future<std::vector<std::uint8_t>> loadBytes(std::string key) = 0;
  // The asset as UTF-8 text; with `cache` the text is kept and later loads share it (and an
  // in-flight load).
  virtual Future<std::string> loadString(std::string key, bool cache = true) = 0;
  // The asset parsed as JSON (from the cached text); fails with FormatException when it is
  // not JSON.
  Future<Json> loadJson(std::string key);
  // Drops the cached text of `key` / of every key.
  virtual void evict(std::string_view key) = 0;
  virtual void clear() = 0;
};

// Assets in a folder on disk: the installed "share/hoopforge/assets" (the launcher passes
// its path at start-up) or a temporary folder in tests. Keys must stay inside the root:
// empty keys, absolute paths, ".." segments, backslashes and NUL characters are rejected.
// Files are small and local, so they are read on the loop thread.
class FileAssetBundle final : public AssetBundle {
 public:
  explicit FileAssetBundle(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  Future<std::vector<std::uint8_t>> loadBytes(std::string key) override;
  Future<std::string> loadString(std::string key, bool cache = true) override;
  void evict(std::string_view key) override;
  void clear() override;

  // The file of `key`; throws AssetLoadException for a key that is not allowed.
  std::filesystem::path pathFor(std::string_view key) const;

 private:
  std::string readFile(const std::string& key) const;

  std::filesystem::path root_;
  std::map<std::string, Future<std::string>, std::less<>> strings_;
};

// The process's asset bundle, installed at start-up. Using it with none installed is a
// broken contract.
AssetBundle& rootBundle();
// Installs `bundle` (owned); returns the previous one.
std::unique_ptr<AssetBundle> setRootBundle(std::unique_ptr<AssetBundle> bundle);

}  // namespace ui
