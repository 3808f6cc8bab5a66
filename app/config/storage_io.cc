#include "app/config/storage_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/config/storage_io_private.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"

namespace hf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp-";

std::function<void()>& beforeRenameHook() {
  static std::function<void()> hook;
  return hook;
}

std::unique_ptr<PlatformPreferences>& instanceSlot() {
  static std::unique_ptr<PlatformPreferences> slot;
  return slot;
}

std::string systemReason(int error) { return std::generic_category().message(error); }

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw StorageException(what + " " + path.string() + ": " + systemReason(error));
}

// Reads the whole file. Returns false with errno set when it does not exist or cannot be read.
bool readFile(const fs::path& path, std::string& out, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  out.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  return true;
}

void writeAll(int fd, const std::string& text, const fs::path& path) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", path, errno);
    }
    done += size_t(n);
  }
}

void syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // best effort: the rename itself already happened
  ::fsync(fd);
  ::close(fd);
}

void ensureDirectory(const fs::path& dir) {
  std::error_code error;
  if (fs::is_directory(dir, error)) return;
  // Parents as the user's umask gives them; our own folder private.
  fs::create_directories(dir.parent_path(), error);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot create", dir, errno);
}

}  // namespace

fs::path defaultPreferencesPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute()) {
    base = fs::path(home) / ".config";
  } else {
    throw StorageException("no configuration directory: neither XDG_CONFIG_HOME nor HOME is set");
  }
  return base / "hoopforge" / "preferences.json";
}

PreferencesFile::PreferencesFile(fs::path path) : path_(std::move(path)) {}

ui::Json PreferencesFile::load() const {
  // Temporary files of a write that never reached its rename hold nothing the file lacks.
  std::error_code ignored;
  const std::string tempPrefix = path_.filename().string() + kTempInfix;
  for (fs::directory_iterator it(path_.parent_path(), ignored), end; !ignored && it != end;
       it.increment(ignored)) {
    if (it->path().filename().string().rfind(tempPrefix, 0) == 0) fs::remove(it->path(), ignored);
  }

  std::string text;
  int error = 0;
  std::string problem;
  if (!readFile(path_, text, error)) {
    if (error == ENOENT) return ui::Json::object();
    problem = "unreadable (" + systemReason(error) + ")";
  } else if (auto decoded = ui::tryJsonDecode(text); !decoded) {
    problem = "not JSON";
  } else if (!decoded->is_object()) {
    problem = "not a JSON object";
  } else {
    return std::move(*decoded);
  }

  // Keep the damaged file for inspection and start afresh.
  const std::string stamp = std::to_string(ui::wallClockMicros() / 1000);
  fs::path aside = path_;
  aside += ".corrupt-" + stamp;
  for (int n = 1; fs::exists(aside, ignored); ++n) {
    aside = path_;
    aside += ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    fail("preferences file " + problem + " and cannot be moved aside:", path_, errno);
  }
  ui::logTagged("storage", "preferences file " + path_.string() + " was " + problem +
                               "; kept as " + aside.string() + ", starting with no preferences");
  return ui::Json::object();
}

void PreferencesFile::save(const ui::Json& entries) const {
  const fs::path dir = path_.parent_path();
  ensureDirectory(dir);
  std::string name = (dir / (path_.filename().string() + kTempInfix + "XXXXXX")).string();
  const int fd = ::mkstemp(name.data());  // mode 0600
  if (fd < 0) fail("cannot create a temporary file in", dir, errno);
  const fs::path temp = name;
  try {
    ::fchmod(fd, 0600);
    writeAll(fd, ui::jsonEncode(entries), temp);
    if (::fsync(fd) != 0) fail("cannot flush", temp, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot write", temp, error);
  }
  if (auto& hook = beforeRenameHook()) {
    try {
      hook();
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
  }
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot replace", path_, error);
  }
  syncDirectory(dir);
}

PlatformPreferences& PlatformPreferences::instance() {
  auto& slot = instanceSlot();
  if (!slot) slot = std::make_unique<PlatformPreferences>(&defaultPreferencesPath);
  return *slot;
}

PlatformPreferences::PlatformPreferences(std::function<fs::path()> pathSource)
    : pathSource_(std::move(pathSource)) {}

ui::Future<void> PlatformPreferences::load() {
  if (pending_.valid()) return pending_;
  try {
    file_ = std::make_unique<PreferencesFile>(pathSource_());
    entries_ = std::make_unique<ui::Json>(file_->load());
    pending_ = ui::Future<void>::value();
  } catch (...) {
    file_.reset();
    pending_ = ui::Future<void>::error(std::current_exception());
    pending_.ignore();  // kept for later callers; each of them sees the failure
  }
  return pending_;
}

ui::Future<void> PlatformPreferences::setValue(const std::string& key, const ui::Json& value) {
  HF_DCHECK(entries_);
  (*entries_)[key] = value;
  return persist();
}

ui::Future<void> PlatformPreferences::remove(const std::string& key) {
  HF_DCHECK(entries_);
  entries_->erase(key);
  return persist();
}

ui::Future<void> PlatformPreferences::persist() {
  try {
    file_->save(*entries_);
    return ui::Future<void>::value();
  } catch (...) {
    return ui::Future<void>::error(std::current_exception());
  }
}

namespace storage_testing {

void setBeforeRenameHook(std::function<void()> hook) { beforeRenameHook() = std::move(hook); }

void resetPlatformPreferences() { instanceSlot().reset(); }

}  // namespace storage_testing

}  // namespace hf
