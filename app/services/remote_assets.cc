#include "app/services/remote_assets.h"

#include <fcntl.h>
#include <glib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/config/build_config.h"
#include "app/utils/url_parts.h"
#include "toolkit/async/cancel_token.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_http_transport.h"

namespace hf {

namespace fs = std::filesystem;

namespace {

constexpr const char kManifestKey[] = "assets/generated/remote_assets.json";
constexpr std::size_t kMaxOtherVersionBytes = std::size_t{64} << 20;

bool isHashText(const std::string& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool passesCheck(std::string_view bytes, const RemoteAssetEntry& entry) {
  return static_cast<std::int64_t>(bytes.size()) == entry.size &&
         sha256Hex(bytes).compare(0, entry.hash.size(), entry.hash) == 0;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool looksLikeHtml(const std::optional<std::string>& contentType, std::string_view bytes) {
  if (contentType && contentType->find("text/html") != std::string::npos) return true;
  std::size_t skip = 0;
  while (skip < bytes.size() && skip < 64 && static_cast<unsigned char>(bytes[skip]) <= 32) ++skip;
  const std::string_view rest = bytes.substr(skip);
  return startsWithIgnoringCase(rest, "<!doctype") || startsWithIgnoringCase(rest, "<html");
}

std::string fallbackName(const std::string& key, const RemoteAssetEntry& entry) {
  return "fallback-" + entry.hash + "-" + sha256Hex(key);
}

// A missing, unreadable or empty file gives none.
std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (!in.good() && !in.eof()) return std::nullopt;
  std::string bytes = std::move(out).str();
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

// Writes `bytes` to `temp` (flushed to disk), then renames it onto `target`.
void writeAtomically(const fs::path& temp, const fs::path& target, const std::string& bytes) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open");
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      fs::remove(temp);
      throw std::system_error(error, std::generic_category(), "write");
    }
    written += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  fs::rename(temp, target);
}

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HfError& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(digest);
  g_free(digest);
  return out;
}

bool isStrictRemoteAsset(std::string_view key) {
  static constexpr std::string_view kStrict[] = {".js",  ".mjs", ".cjs", ".html", ".htm", ".xhtml",
                                                 ".svg", ".xml", ".json", ".css", ".frag", ".vert",
                                                 ".wasm"};
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kStrict), std::end(kStrict), [&](std::string_view ext) {
    return lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
  });
}

// ---- Manifest ----------------------------------------------------------------------------

RemoteAssetManifest RemoteAssetManifest::parse(std::string_view text) {
  const ui::Json json = ui::jsonDecode(text);
  if (!json.is_object() || !json.contains("version") || !json["version"].is_number() ||
      json["version"].get<double>() != 1) {
    throw ui::FormatException("Not a remote asset manifest (version 1)");
  }
  if (!json.contains("assets") || !json["assets"].is_object()) throw ui::FormatException("No assets");
  RemoteAssetManifest manifest;
  for (const auto& [key, value] : json["assets"].items()) {
    const bool shape = value.is_array() && (value.size() == 2 || value.size() == 3) &&
                       value[0].is_string() && isHashText(value[0].get<std::string>()) &&
                       value[1].is_number_integer() && value[1].get<std::int64_t>() >= 1;
    if (!shape) throw ui::FormatException("Bad remote asset entry " + key);
    RemoteAssetEntry entry;
    entry.hash = value[0].get<std::string>();
    entry.size = value[1].get<std::int64_t>();
    if (value.size() == 3 && !value[2].is_null()) {
      const auto url = value[2].is_string() ? parseAbsoluteUrl(value[2].get<std::string>())
                                            : std::nullopt;
      if (!url || url->scheme != "https") {
        throw ui::FormatException("Invalid remote asset URL for " + key);
      }
      entry.url = value[2].get<std::string>();
    }
    manifest.assets_[key] = std::move(entry);
  }
  return manifest;
}

const RemoteAssetEntry* RemoteAssetManifest::lookup(std::string_view key) const {
  auto it = assets_.find(key);
  return it == assets_.end() ? nullptr : &it->second;
}

std::vector<std::string> RemoteAssetManifest::keys() const {
  std::vector<std::string> out;
  for (const auto& entry : assets_) out.push_back(entry.first);
  return out;
}

RemoteAssetUnavailable::RemoteAssetUnavailable(std::string key, std::string reason)
    : key_(std::move(key)), reason_(std::move(reason)) {}

std::string RemoteAssetUnavailable::message() const {
  return "RemoteAssetUnavailable(" + key_ + ": " + reason_ + ")";
}

// ---- Fetcher -----------------------------------------------------------------------------

RemoteAssetFetcher defaultRemoteAssetFetcher(std::shared_ptr<ui::HttpTransport> http) {
  if (!http) {
    ui::SoupHttpTransport::Options options;
    options.ioTimeout = std::chrono::seconds(10);
    http = std::make_shared<ui::SoupHttpTransport>(options);
  }
  return [http](std::string address, std::size_t maxBytes) -> ui::Future<RemoteAssetResponse> {
    ui::HttpRequest request;
    request.url = std::move(address);
    request.maxResponseBytes = maxBytes;
    ui::CancelToken cancel;
    auto sent = http->send(std::move(request), cancel);
    ui::HttpResponse response;
    try {
      response = co_await ui::timeout(sent, std::chrono::seconds(120));
    } catch (const ui::TimeoutError&) {
      cancel.cancel();
      throw;
    }
    RemoteAssetResponse out;
    out.statusCode = response.status;
    out.contentType = response.headers.get("Content-Type");
    out.bytes = std::move(response.body);
    co_return out;
  };
}

RemoteAssetStoreOptions defaultRemoteAssetStoreOptions() {
  RemoteAssetStoreOptions options;
  options.baseUri = build_config::kRemoteAssetBaseUrl;
  options.cacheDirectory = [] {
    return ui::Future<fs::path>::value(fs::path(g_get_user_cache_dir()) / "hoopforge" /
                                       "remote-assets");
  };
  options.loadManifest = []() -> ui::Future<std::optional<std::string>> {
    std::string text = co_await ui::rootBundle().loadString(kManifestKey, false);
    co_return std::optional<std::string>(std::move(text));
  };
  options.fetcher = defaultRemoteAssetFetcher();
  return options;
}

// ---- Store -------------------------------------------------------------------------------

std::shared_ptr<RemoteAssetStore> RemoteAssetStore::create(RemoteAssetStoreOptions options) {
  return std::shared_ptr<RemoteAssetStore>(new RemoteAssetStore(std::move(options)));
}

RemoteAssetStore::RemoteAssetStore(RemoteAssetStoreOptions options) : options_(std::move(options)) {
  if (options_.maxConcurrent < 1) throw std::invalid_argument("maxConcurrent must be at least 1");
}

ui::Future<std::shared_ptr<const RemoteAssetManifest>> RemoteAssetStore::manifest() {
  if (!manifest_) {
    auto loader = options_.loadManifest;
    manifest_ = [](decltype(loader) load) -> ui::Future<std::shared_ptr<const RemoteAssetManifest>> {
      try {
        std::optional<std::string> text = co_await load();
        if (!text) co_return std::make_shared<const RemoteAssetManifest>();
        co_return std::make_shared<const RemoteAssetManifest>(RemoteAssetManifest::parse(*text));
      } catch (...) {
        ui::debugPrint("[assets] no remote asset manifest (" + describe(std::current_exception()) + ")");
      }
      co_return std::make_shared<const RemoteAssetManifest>();
    }(std::move(loader));
  }
  return *manifest_;
}

ui::Future<bool> RemoteAssetStore::isRemote(std::string key) {
  auto self = shared_from_this();
  auto manifest = co_await self->manifest();
  co_return manifest->lookup(key) != nullptr;
}

std::string RemoteAssetStore::remoteAddress(const std::string& key) const {
  std::string path = key;
  if (path.rfind("assets/scenes/", 0) == 0) path = path.substr(std::string("assets/scenes/").size());
  std::string base = options_.baseUri;
  if (auto parts = parseAbsoluteUrl(base)) base = parts->origin();
  std::string encoded;
  for (const char c : path) {
    // Keys are '/'-separated paths; every other byte outside the unreserved set is escaped.
    encoded += c == '/' ? std::string("/") : queryComponent(std::string(1, c));
  }
  return base + "/assets/" + encoded;
}

ui::Future<std::string> RemoteAssetStore::load(std::string key) {
  if (auto it = inFlight_.find(key); it != inFlight_.end()) return it->second;
  auto future = read(key, true);
  inFlight_[key] = future;
  std::weak_ptr<RemoteAssetStore> weak = weak_from_this();
  future.onComplete([weak, key, future](const ui::Future<std::string>&) {
    auto self = weak.lock();
    if (!self) return;
    auto it = self->inFlight_.find(key);
    if (it != self->inFlight_.end() && it->second == future) self->inFlight_.erase(it);
  });
  return future;
}

ui::Future<void> RemoteAssetStore::prefetch(std::function<bool(const std::string&)> test) {
  auto self = shared_from_this();
  auto listed = co_await manifest();
  std::vector<ui::Future<std::string>> reads;
  for (const std::string& key : listed->keys()) {
    if (!test(key)) continue;
    auto it = inFlight_.find(key);
    if (it != inFlight_.end()) {
      reads.push_back(it->second);
      continue;
    }
    auto future = read(key, false);
    inFlight_[key] = future;
    std::weak_ptr<RemoteAssetStore> weak = self;
    future.onComplete([weak, key, future](const ui::Future<std::string>&) {
      auto store = weak.lock();
      if (!store) return;
      auto found = store->inFlight_.find(key);
      if (found != store->inFlight_.end() && found->second == future) store->inFlight_.erase(found);
    });
    reads.push_back(future);
  }
  for (auto& future : reads) {
    try {
      co_await future;
    } catch (...) {
      // One asset's failure does not fail the prefetch.
    }
  }
}

ui::Future<fs::path> RemoteAssetStore::directory() {
  if (!directory_) {
    auto provide = options_.cacheDirectory;
    directory_ = [](decltype(provide) cacheDirectory) -> ui::Future<fs::path> {
      fs::path dir = co_await cacheDirectory();
      fs::create_directories(dir);
      co_return dir;
    }(std::move(provide));
    directory_->ignore();  // the error reaches each reader
  }
  return *directory_;
}

ui::Future<void> RemoteAssetStore::acquire(bool highPriority) {
  if (active_ < options_.maxConcurrent) {
    ++active_;
    return ui::Future<void>::value();
  }
  ui::Completer<void> waiter;
  if (highPriority) {
    waiters_.push_front(waiter);
  } else {
    waiters_.push_back(waiter);
  }
  return waiter.future();
}

void RemoteAssetStore::release() {
  if (!waiters_.empty()) {
    ui::Completer<void> next = waiters_.front();
    waiters_.pop_front();
    next.complete();  // the slot passes on
    return;
  }
  --active_;
}

ui::Future<RemoteAssetStore::Download> RemoteAssetStore::fetchChecked(std::string key,
                                                                      RemoteAssetEntry entry,
                                                                      std::string address,
                                                                      bool allowOtherVersion) {
  auto self = shared_from_this();
  const std::size_t cap =
      allowOtherVersion
          ? std::min(kMaxOtherVersionBytes,
                     std::max<std::size_t>(static_cast<std::size_t>(entry.size) * 2,
                                           static_cast<std::size_t>(entry.size) + (1u << 20)))
          : static_cast<std::size_t>(entry.size);
  RemoteAssetResponse response;
  try {
    response = co_await options_.fetcher(address, cap);
  } catch (const ui::NetError& error) {
    if (error.kind() == ui::NetError::Kind::tooLarge) {
      throw RemoteAssetUnavailable(key, allowOtherVersion ? "too large"
                                                          : "immutable asset hash mismatch");
    }
    throw;
  }
  if (response.statusCode < 200 || response.statusCode > 299) {
    throw RemoteAssetUnavailable(key, "HTTP " + std::to_string(response.statusCode));
  }
  if (response.bytes.empty()) throw RemoteAssetUnavailable(key, "empty");
  if (passesCheck(response.bytes, entry)) co_return Download{std::move(response.bytes), true};
  if (looksLikeHtml(response.contentType, response.bytes)) {
    throw RemoteAssetUnavailable(key, "not published at " + address);
  }
  if (!allowOtherVersion) throw RemoteAssetUnavailable(key, "immutable asset hash mismatch");
  ui::debugPrint("[assets] " + key + ": using a different web version as fallback");
  co_return Download{std::move(response.bytes), false};
}

ui::Future<RemoteAssetStore::Download> RemoteAssetStore::download(std::string key,
                                                                  RemoteAssetEntry entry,
                                                                  bool highPriority) {
  auto self = shared_from_this();
  co_await acquire(highPriority);
  std::exception_ptr failure;
  Download result;
  try {
    if (entry.url) {
      bool explicitFailed = false;
      try {
        result = co_await fetchChecked(key, entry, *entry.url, false);
      } catch (...) {
        explicitFailed = true;  // the deployment's copy is tried next
      }
      if (explicitFailed) result = co_await fetchChecked(key, entry, remoteAddress(key), false);
    } else {
      result = co_await fetchChecked(key, entry, remoteAddress(key), !isStrictRemoteAsset(key));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  release();
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

ui::Future<std::string> RemoteAssetStore::read(std::string key, bool highPriority) {
  auto self = shared_from_this();
  auto manifest = co_await self->manifest();
  const RemoteAssetEntry* found = manifest->lookup(key);
  if (!found) throw std::invalid_argument("key: not remote");
  const RemoteAssetEntry entry = *found;
  const fs::path dir = co_await directory();
  if (!sweepStarted_) {
    sweepStarted_ = true;
    sweep(dir, manifest);
  }

  const fs::path hashFile = dir / entry.hash;
  if (auto cached = readFile(hashFile); cached && passesCheck(*cached, entry)) co_return *cached;

  // Another version's copy is used only for assets that may differ (never scripts, markup
  // or catalogs) and only for entries without an explicit address.
  const bool fallbackAllowed = !entry.url && !isStrictRemoteAsset(key);
  const std::optional<fs::path> fallbackFile =
      fallbackAllowed ? std::optional<fs::path>(dir / fallbackName(key, entry)) : std::nullopt;
  const auto usableFallback = [&]() -> std::optional<std::string> {
    if (!fallbackFile) return std::nullopt;
    auto bytes = readFile(*fallbackFile);
    if (!bytes || looksLikeHtml(std::nullopt, *bytes)) return std::nullopt;
    return bytes;
  };
  const ui::TimePoint now = ui::EventLoop::current().now();
  const auto failed = failedAt_.find(key);
  const bool coolingDown =
      failed != failedAt_.end() && now - failed->second < options_.failureCooldown;
  if (fallbackKeys_.count(key) || coolingDown) {
    if (auto bytes = usableFallback()) co_return *bytes;
    if (coolingDown) throw RemoteAssetUnavailable(key, "failed moments ago");
  }

  try {
    Download result = co_await download(key, entry, highPriority);
    const fs::path target = result.exact ? hashFile : *fallbackFile;
    const fs::path temp = target.string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string(++partCounter_) + ".part";
    writeAtomically(temp, target, result.bytes);
    if (!result.exact) fallbackKeys_.insert(key);
    failedAt_.erase(key);
    co_return std::move(result.bytes);
  } catch (...) {
    failedAt_[key] = ui::EventLoop::current().now();
    if (auto bytes = usableFallback()) co_return *bytes;
    try {
      throw;
    } catch (const RemoteAssetUnavailable&) {
      throw;
    } catch (...) {
      throw RemoteAssetUnavailable(key, describe(std::current_exception()));
    }
  }
}

void RemoteAssetStore::sweep(fs::path dir, std::shared_ptr<const RemoteAssetManifest> manifest) {
  // Runs beside the reads, after the current microtask turn; any error ends it silently.
  auto done = sweepDone_;
  ui::EventLoop::current().scheduleMicrotask([dir, manifest, done] {
    try {
      std::set<std::string> keep;
      for (const std::string& key : manifest->keys()) {
        const RemoteAssetEntry* entry = manifest->lookup(key);
        keep.insert(entry->hash);
        if (!entry->url) keep.insert(fallbackName(key, *entry));
      }
      const auto now = fs::file_time_type::clock::now();
      for (const auto& item : fs::directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        const std::string name = item.path().filename().string();
        if (keep.count(name)) continue;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0 &&
            now - item.last_write_time() < std::chrono::hours(1)) {
          continue;
        }
        fs::remove(item.path());
      }
    } catch (...) {
    }
    done.complete();
  });
}

// ---- Bundle ------------------------------------------------------------------------------

RemoteAwareAssetBundle::RemoteAwareAssetBundle(std::unique_ptr<ui::AssetBundle> inner,
                                               std::shared_ptr<RemoteAssetStore> store)
    : inner_(std::move(inner)), store_(std::move(store)) {}

ui::Future<std::vector<std::uint8_t>> RemoteAwareAssetBundle::loadBytes(std::string key) {
  auto inner = inner_;
  auto store = store_;
  if (co_await store->isRemote(key)) {
    std::string bytes = co_await store->load(key);
    co_return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  co_return co_await inner->loadBytes(std::move(key));
}

ui::Future<std::string> RemoteAwareAssetBundle::loadString(std::string key, bool cache) {
  auto inner = inner_;
  auto store = store_;
  if (co_await store->isRemote(key)) co_return co_await store->load(std::move(key));
  co_return co_await inner->loadString(std::move(key), cache);
}

void RemoteAwareAssetBundle::evict(std::string_view key) { inner_->evict(key); }

void RemoteAwareAssetBundle::clear() { inner_->clear(); }

namespace {
std::shared_ptr<RemoteAssetStore>& installedStore() {
  static auto* store = new std::shared_ptr<RemoteAssetStore>();
  return *store;
}
}  // namespace

std::shared_ptr<RemoteAssetStore> sharedRemoteAssetStore() {
  auto& store = installedStore();
  if (!store) store = RemoteAssetStore::create(defaultRemoteAssetStoreOptions());
  return store;
}

std::shared_ptr<RemoteAssetStore> installRemoteAssetStore(std::shared_ptr<RemoteAssetStore> store) {
  return std::exchange(installedStore(), std::move(store));
}

}  // namespace hf
