#include "beacon_updates/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "beacon_updates/transport.h"
#include "toolkit/async/worker.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"

namespace beacon {
namespace {

// The package keeps a few documents of some kilobytes; a larger file is not read into memory
// (the next write replaces it).
constexpr std::size_t kMaxStateFileBytes = std::size_t{16} << 20;

[[noreturn]] void throwErrno(const std::string& what, const std::string& path) {
  throw std::runtime_error("Beacon storage: " + what + " " + path + ": " + std::strerror(errno));
}

// The stored object; a missing file is an empty one.
ui::Json readObject(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ui::Json::object();
    throwErrno("cannot open", path);
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > kMaxStateFileBytes) {
        ::close(fd);
        throw ui::FormatException("Beacon storage: " + path + " is larger than its limit");
      }
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      throwErrno("cannot read", path);
    }
  }
  ::close(fd);
  ui::Json object = ui::jsonDecode(text);
  if (!object.is_object()) throw ui::FormatException("Beacon storage: " + path + " is not an object");
  return object;
}

void makeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) return;
  const auto slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0) makeFolders(folder.substr(0, slash));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throwErrno("cannot create", folder);
}

void writeObject(const std::string& path, const ui::Json& object) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  makeFolders(folder);
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throwErrno("cannot create a temporary file for", path);
  const std::string text = ui::jsonEncode(object);
  bool ok = ::fchmod(fd, 0600) == 0;
  std::size_t written = 0;
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      ok = false;
    }
  }
  ok = ok && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = ok ? errno : savedErrno;
    ::unlink(temp.c_str());
    errno = error;
    throwErrno("cannot write", path);
  }
}

}  // namespace

// ---- MemoryBeaconStorage -------------------------------------------------------------------

ui::Future<BeaconStorage::Values> MemoryBeaconStorage::readAll(std::vector<std::string> keys) {
  if (failReads) return ui::Future<Values>::error(std::runtime_error("storage read failed"));
  Values found;
  for (const auto& key : keys) {
    const auto it = values.find(key);
    if (it != values.end()) found.insert(*it);
  }
  if (!holdReads) return ui::Future<Values>::value(std::move(found));
  return holdReads->future().then([found] { return found; });
}

ui::Future<void> MemoryBeaconStorage::writeAll(Batch batch) {
  if (failWrites) return ui::Future<void>::error(std::runtime_error("storage write failed"));
  for (const auto& [key, value] : batch) {
    if (value) {
      values[key] = *value;
    } else {
      values.erase(key);
    }
  }
  writes.push_back(std::move(batch));
  return ui::Future<void>::value();
}

// ---- FileBeaconStorage ---------------------------------------------------------------------

FileBeaconStorage::FileBeaconStorage(std::string path) : path_(std::move(path)) {}

std::string FileBeaconStorage::defaultPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : "/tmp") + "/.local/state";
  }
  return base + "/hoopforge/beacon.json";
}

ui::Future<BeaconStorage::Values> FileBeaconStorage::readAll(std::vector<std::string> keys) {
  return ui::runOnWorker([path = path_, keys = std::move(keys)] {
    const ui::Json object = readObject(path);
    Values found;
    for (const auto& key : keys) {
      const auto it = object.find(key);
      if (it != object.end() && it->is_string()) found.emplace(key, it->get<std::string>());
    }
    return found;
  });
}

ui::Future<void> FileBeaconStorage::writeAll(Batch batch) {
  return ui::runOnWorker([path = path_, batch = std::move(batch)] {
    ui::Json object;
    try {
      object = readObject(path);
    } catch (const ui::FormatException&) {
      object = ui::Json::object();  // an unreadable file is replaced, not kept forever
    }
    for (const auto& [key, value] : batch) {
      if (value) {
        object[key] = *value;
      } else {
        object.erase(key);
      }
    }
    writeObject(path, object);
  });
}

// ---- BeaconStore ---------------------------------------------------------------------------

std::shared_ptr<BeaconStore> BeaconStore::create(std::shared_ptr<BeaconStorage> storage,
                                                 BeaconErrorSink onError, ui::Duration debounce) {
  return std::shared_ptr<BeaconStore>(new BeaconStore(std::move(storage), std::move(onError), debounce));
}

BeaconStore::BeaconStore(std::shared_ptr<BeaconStorage> storage, BeaconErrorSink onError,
                         ui::Duration debounce)
    : storage_(std::move(storage)), onError_(std::move(onError)), debounce_(debounce) {}

BeaconStore::~BeaconStore() = default;

std::optional<std::string> BeaconStore::get(const std::string& key) {
  produce(key);
  const auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  return it->second;
}

void BeaconStore::set(const std::string& key, std::optional<std::string> value) {
  if (closed_) return;
  lazy_.erase(key);
  if (value) {
    cache_[key] = std::move(*value);
  } else {
    cache_.erase(key);
  }
  markDirty(key);
}

void BeaconStore::setLazy(const std::string& key, Producer producer) {
  if (closed_) return;
  lazy_[key] = std::move(producer);
  markDirty(key);
}

void BeaconStore::markDirty(const std::string& key) {
  dirty_.insert(key);
  if (writeTimer_.isActive()) return;
  std::weak_ptr<BeaconStore> weak = weak_from_this();
  writeTimer_ = ui::Timer::run(debounce_, [weak] {
    auto self = weak.lock();
    if (!self) return;
    reportFailures(self->flush(), self->onError_);
  });
}

void BeaconStore::produce(const std::string& key) {
  const auto it = lazy_.find(key);
  if (it == lazy_.end()) return;
  Producer producer = std::move(it->second);
  lazy_.erase(it);
  try {
    std::optional<std::string> value = producer();
    if (value) {
      cache_[key] = std::move(*value);
    } else {
      cache_.erase(key);
    }
  } catch (...) {
    report(onError_, std::current_exception());
  }
}

ui::Future<bool> BeaconStore::flush() { return runFlush(); }

ui::Future<bool> BeaconStore::runFlush() {
  const auto self = shared_from_this();
  while (writing_) {
    const ui::Future<void> running = *writing_;
    co_await running;
  }
  writeTimer_.cancel();
  if (dirty_.empty()) co_return true;
  const std::set<std::string> keys = std::move(dirty_);
  dirty_.clear();
  BeaconStorage::Batch batch;
  for (const auto& key : keys) {
    produce(key);
    const auto it = cache_.find(key);
    batch.emplace_back(key, it == cache_.end() ? std::nullopt : std::optional<std::string>(it->second));
  }
  const ui::Completer<void> done;
  writing_ = done.future();
  bool ok = true;
  std::exception_ptr failure;
  try {
    co_await storage_->writeAll(std::move(batch));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    ok = false;
    dirty_.insert(keys.begin(), keys.end());
    report(onError_, failure);
  }
  writing_.reset();
  done.complete();
  co_return ok;
}

ui::Future<void> BeaconStore::preload(std::vector<std::string> keys) {
  const auto self = shared_from_this();
  std::exception_ptr failure;
  BeaconStorage::Values found;
  try {
    found = co_await ui::timeout(storage_->readAll(std::move(keys)), std::chrono::seconds(5));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    report(onError_, failure);
    co_return;
  }
  for (auto& [key, value] : found) {
    if (dirty_.count(key) || lazy_.count(key)) continue;
    cache_.emplace(key, std::move(value));
  }
}

ui::Future<void> BeaconStore::close() {
  const auto self = shared_from_this();
  co_await runFlush();
  closed_ = true;
  writeTimer_.cancel();
}

}  // namespace beacon
