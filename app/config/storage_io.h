// The platform preferences behind the app's preferences store: every stored entry of the
// process, kept as one JSON object in "$XDG_CONFIG_HOME/hoopforge/preferences.json"
// ("~/.config/..." when the variable is unset or not absolute). The file is read once per
// process and every change rewrites it whole, atomically: a crash at any moment leaves either
// the previous file or the new one, never a mix. Loop thread only; the file is small and
// local, so it is read and written on the loop thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// A preferences file that could not be read aside or written. The message names the file and
// the system's reason.
class StorageException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "$XDG_CONFIG_HOME/hoopforge/preferences.json", else "$HOME/.config/hoopforge/...".
// Throws StorageException when neither variable gives an absolute directory.
std::filesystem::path defaultPreferencesPath();

// One preferences file on disk. Stateless beyond its path.
class PreferencesFile {
 public:
  explicit PreferencesFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // The stored entries (a JSON object). A missing file gives an empty object. A file that
  // cannot be read or does not hold a JSON object is renamed to "<name>.corrupt-<epoch ms>"
  // beside it, a "[storage]" line is logged and an empty object is returned; when it cannot
  // even be moved aside this throws StorageException, so nothing ever overwrites it.
  // Temporary files left by an interrupted write are removed.
  ui::Json load() const;

  // Replaces the file's contents with `entries`: written to a temporary file (mode 0600) in
  // the same directory, flushed to disk, then renamed over the file. The directory is
  // created (mode 0700) when missing. Throws StorageException; the previous file then stays.
  void save(const ui::Json& entries) const;

 private:
  std::filesystem::path path_;
};

// The process-wide platform preferences: the file's entries, loaded once and shared by every
// store of the process, with each change written through.
class PlatformPreferences {
 public:
  static PlatformPreferences& instance();

  explicit PlatformPreferences(std::function<std::filesystem::path()> pathSource);

  // The one load of the process: started by the first call, shared by all later ones; a
  // failure is kept for the rest of the process.
  ui::Future<void> load();
  // The loaded entries (a JSON object), or null before a successful load.
  const ui::Json* entries() const { return entries_.get(); }

  // Precondition: loaded. Changes the entries at once, then writes the file; the future
  // fails with StorageException when the write fails (the in-memory change stays).
  ui::Future<void> setValue(const std::string& key, const ui::Json& value);
  ui::Future<void> remove(const std::string& key);

 private:
  ui::Future<void> persist();

  std::function<std::filesystem::path()> pathSource_;
  std::unique_ptr<PreferencesFile> file_;
  std::unique_ptr<ui::Json> entries_;
  ui::Future<void> pending_;
};

}  // namespace hf
