// The app's one key-value preferences store. Values are texts (structured values are JSON
// texts owned by their writers); every key begins "hf.". The boot step "storage" loads it
// (`HfStorage::warmUp`) before the first view is built, so views read preferences
// synchronously while they build (`getCachedString`). Reads never throw: a failure reads as
// absent. Writes report their failure through their future. Loop thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/future.h"

namespace hf {

// A string key-value store.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // Every stored key; an empty list on any failure.
  virtual ui::Future<std::vector<std::string>> keys() = 0;
  // The text under `key`; null when absent, not a text, or on any failure.
  virtual ui::Future<std::optional<std::string>> getString(std::string key) = 0;
  virtual ui::Future<void> setString(std::string key, std::string value) = 0;
  virtual ui::Future<void> remove(std::string key) = 0;
};

// The store over the platform preferences (app/config/storage_io.h). Stores of one process
// share the platform layer's entries: the first operation of any of them starts the one load,
// later ones wait for it; a failed load stays failed for the process.
class SharedPreferencesStore : public KeyValueStore {
 public:
  SharedPreferencesStore() = default;

  // Completes once loaded; fails when the load failed.
  ui::Future<void> ensureLoaded();
  // The loaded text under `key` without waiting: null before the load completed, when absent
  // or not a text.
  std::optional<std::string> getCachedString(std::string_view key) const;

  ui::Future<std::vector<std::string>> keys() override;
  ui::Future<std::optional<std::string>> getString(std::string key) override;
  // Waits for the load, changes the entries at once (a later getCachedString sees the new
  // value even while or when the write fails), then writes through. Fails when the load or
  // the write failed.
  ui::Future<void> setString(std::string key, std::string value) override;
  ui::Future<void> remove(std::string key) override;
};

// The process-wide store, created on first use and kept for the process.
SharedPreferencesStore& sharedPreferencesStore();

struct HfStorage {
  // Loads the process-wide store; fails when the load failed.
  static ui::Future<void> warmUp();
};

// A store in memory (the sign-in flows keep their transient state here).
class MemoryKeyValueStore final : public KeyValueStore {
 public:
  ui::Future<std::vector<std::string>> keys() override;
  ui::Future<std::optional<std::string>> getString(std::string key) override;
  ui::Future<void> setString(std::string key, std::string value) override;
  ui::Future<void> remove(std::string key) override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The scene documents' key-value store over the process-wide preferences: reads give the
// cached value; writes are not awaited and their failures are ignored.
class HfStorageSceneStore {
 public:
  std::optional<std::string> read(std::string_view key) const;
  void write(std::string key, std::string value);
};

}  // namespace hf
