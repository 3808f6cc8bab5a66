// What the update package keeps between runs. BeaconStore is an in-memory cache of text
// values by key, written back to a BeaconStorage in debounced batches (750 ms after the first
// change of a burst); writers may register a lazy producer instead of a text so a large value
// (the event queue) is serialised once per write. Loop thread only; owned by the client
// through a shared_ptr (pending writes keep it alive).
//
// Keys ("beacon." + app id + ...): ".device-id", ".config.v1", ".exposures.v1",
// ".exposures.v1.delivered", ".events.v1"; the legacy "beacon.device-id" is only read.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "beacon_updates/util.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/duration.h"

namespace beacon {

// A key-value store of texts. Implementations may finish their work on a worker thread;
// results come back on the loop.
class BeaconStorage {
 public:
  using Values = std::map<std::string, std::string>;
  using Batch = std::vector<std::pair<std::string, std::optional<std::string>>>;

  virtual ~BeaconStorage() = default;
  // The stored texts of `keys`; missing keys are left out.
  virtual ui::Future<Values> readAll(std::vector<std::string> keys) = 0;
  // In order: a text is stored under its key, nothing removes the key.
  virtual ui::Future<void> writeAll(Batch values) = 0;
};

// Keeps the values in memory; for tests and for runs without a writable state directory.
// Failures can be switched on to act out a broken backing store.
class MemoryBeaconStorage final : public BeaconStorage {
 public:
  ui::Future<Values> readAll(std::vector<std::string> keys) override;
  ui::Future<void> writeAll(Batch values) override;

  Values values;
  std::vector<Batch> writes;   // every successful batch, in order
  bool failReads = false;
  bool failWrites = false;
  // When set, readAll answers only when the test completes this.
  std::optional<ui::Completer<void>> holdReads;
};

// One JSON object file of texts, replaced atomically (temporary file in the same folder,
// then rename) with mode 0600 in a 0700 folder; a file over 16 MiB counts as unreadable.
// File work runs on a worker.
class FileBeaconStorage final : public BeaconStorage {
 public:
  explicit FileBeaconStorage(std::string path);
  // $XDG_STATE_HOME/hoopforge/beacon.json, else ~/.local/state/hoopforge/beacon.json.
  static std::string defaultPath();

  const std::string& path() const { return path_; }
  ui::Future<Values> readAll(std::vector<std::string> keys) override;
  ui::Future<void> writeAll(Batch values) override;

 private:
  std::string path_;
};

class BeaconStore : public std::enable_shared_from_this<BeaconStore> {
 public:
  using Producer = std::function<std::optional<std::string>()>;

  static std::shared_ptr<BeaconStore> create(std::shared_ptr<BeaconStorage> storage,
                                             BeaconErrorSink onError,
                                             ui::Duration debounce = std::chrono::milliseconds(750));
  ~BeaconStore();
  BeaconStore(const BeaconStore&) = delete;
  BeaconStore& operator=(const BeaconStore&) = delete;

  // The current text; a lazy value of the key is produced first.
  std::optional<std::string> get(const std::string& key);
  // Replaces the value (nothing removes it) and drops a lazy value; ignored once closed.
  void set(const std::string& key, std::optional<std::string> value);
  // Registers a producer run at the next write or get; ignored once closed.
  void setLazy(const std::string& key, Producer producer);
  // Writes every dirty key now (after a running write). False when the write failed; the
  // keys then stay dirty for the next write.
  ui::Future<bool> flush();
  // Reads `keys` in one storage read (at most 5 s); values the package changed meanwhile win.
  ui::Future<void> preload(std::vector<std::string> keys);
  // Writes what is dirty, then ignores every later change.
  ui::Future<void> close();

  bool closed() const { return closed_; }
  bool hasPendingWrite() const { return writeTimer_.isActive(); }

 private:
  BeaconStore(std::shared_ptr<BeaconStorage> storage, BeaconErrorSink onError,
              ui::Duration debounce);
  void markDirty(const std::string& key);
  void produce(const std::string& key);
  ui::Future<bool> runFlush();

  std::shared_ptr<BeaconStorage> storage_;
  BeaconErrorSink onError_;
  ui::Duration debounce_;
  std::map<std::string, std::string> cache_;
  std::map<std::string, Producer> lazy_;
  std::set<std::string> dirty_;
  ui::Timer writeTimer_;
  std::optional<ui::Future<void>> writing_;
  bool closed_ = false;
};

}  // namespace beacon
