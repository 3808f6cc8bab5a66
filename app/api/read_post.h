// The shared cached read routine and the write routine of the game API.
//
// readPost sends a read as a POST through the shared ApiClient and serves it from the
// process-wide ReadPostCache when it can: a value still held (holdUntil in the future) is
// returned without a request, a request in flight for the same key is shared, and a transient
// failure may be retried once after 750 ms. apiPost writes bypass the cache; afterwards the
// caller drops the reads it made stale with invalidateReads (by key prefix).
//
// The key of a read is the path alone when it has no parameters, else the path, "|" and the
// parameters' JSON text (compact, members in insertion order: {"b":1,"a":2} and
// {"a":2,"b":1} are different keys). Values are held decoded. A shelf holds the values of
// one group (the chunks of a match) while it is leased and for 30 s after the last release;
// each shelf name keeps at most three shelf keys. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/api/api_value.h"
#include "app/api/client.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/json.h"

namespace hf {

// A named group of held values: `name` is by convention the read's path, `key` a match id.
struct HoldShelf {
  std::string name;
  std::string key;
  int count = 3;  // shelf keys kept per name
};

template <class T>
struct ReadOptions {
  // Drop anything cached for the key and send a new request.
  bool force = false;
  // When the decoded value may be served from memory: epoch ms, or nullopt for never.
  std::function<std::optional<std::int64_t>(const T&)> holdUntil;
  // Retry once, 750 ms after a transient failure, while this is still the key's request.
  bool retryTransient = false;
  std::optional<HoldShelf> shelf;
  std::optional<ui::Duration> timeout;
};

// The read key; `params` null means no parameters.
std::string readCacheKey(const std::string& path, const ui::Json& params);

// ApiNetworkError, ApiTimeoutError, ApiHttpError 502/503/504, ApiError "GameServerUnavailable".
bool isTransientFailure(const std::exception_ptr& error);

// Runs `request`; after a transient failure, while `stillCurrent()` holds before and after a
// 750 ms wait, runs it once more. Otherwise the first failure is rethrown.
ui::Future<ApiValue> retryTransientRead(std::function<ui::Future<ApiValue>()> request,
                                        std::function<bool()> stillCurrent);

namespace detail {
template <class T>
const void* decoderIdentity(const ApiDecoder<T>& decode) {
  if (const auto* fn = decode.template target<T (*)(const ui::Json&)>()) {
    return reinterpret_cast<const void*>(*fn);
  }
  return nullptr;  // lambdas and functors are never the same decoder
}
}  // namespace detail

class ReadPostCache {
 public:
  explicit ReadPostCache(ApiClient& client);
  ~ReadPostCache();
  ReadPostCache(const ReadPostCache&) = delete;
  ReadPostCache& operator=(const ReadPostCache&) = delete;

  // The read routine on this cache. `decode` may be null only for T = ui::Json.
  template <class T>
  ui::Future<T> read(std::string path, const ui::Json& params, ApiDecoder<T> decode,
                     ReadOptions<T> options = {});

  // Drops held values, shelf values, in-flight requests and shared decodes whose key begins
  // with one of the prefixes (a whole key drops exactly one read). Requests already sent
  // keep running, but their answers are no longer stored.
  void invalidate(const std::vector<std::string>& prefixes);
  // Drops everything, leases and release deadlines included.
  void invalidateAll();

  // One more lease on a shelf / one less (the last release keeps it for 30 s).
  void retainShelf(const std::string& name, const std::string& key);
  void releaseShelf(const std::string& name, const std::string& key);

  // Introspection for tests and diagnostics.
  std::size_t heldCount() const { return fresh_.size(); }
  bool isInFlight(const std::string& key) const { return inFlight_.count(key) != 0; }
  std::vector<std::string> shelfKeys(const std::string& name) const;

  // The untyped read behind read<T>.
  struct ErasedRead {
    std::string path;
    std::string key;
    ErasedDecoder decode;  // null: the raw value
    const void* decodeIdentity = nullptr;
    std::function<std::optional<std::int64_t>(const ApiValue&)> holdUntil;
    bool force = false;
    bool retryTransient = false;
    std::optional<HoldShelf> shelf;
    std::optional<ui::Duration> timeout;
  };
  ui::Future<ApiValue> readValue(ErasedRead read, const ui::Json& params);
  // A value held for `key` and still valid (expires released shelves first; a shelf hit
  // makes its shelf key the most recently used).
  const ApiValue* heldValue(const std::string& key, const std::optional<HoldShelf>& shelf);

 private:
  struct Held {
    ApiValue value;
    std::int64_t untilMs = 0;
  };
  // Read key -> held value, in insertion order.
  class HeldMap {
   public:
    Held* find(const std::string& key);
    // Replaces in place (keeping the order) or appends.
    void put(const std::string& key, Held held);
    bool erase(const std::string& key);
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    void clear();
    void eraseIf(const std::function<bool(const std::string&, const Held&)>& predicate);
    void eraseOldest();

   private:
    std::list<std::pair<std::string, Held>> order_;
    std::unordered_map<std::string, std::list<std::pair<std::string, Held>>::iterator> index_;
  };
  // Shelf keys of one name, least recently used first.
  using ShelfKeys = std::list<std::pair<std::string, HeldMap>>;
  using ShelfPair = std::pair<std::string, std::string>;
  struct Typed {
    const void* decodeIdentity = nullptr;
    ui::Future<ApiValue> request;
    ui::Future<ApiValue> decoded;
  };

  std::int64_t now() const;
  // Returns whether the number of release deadlines changed.
  bool expireReleasedShelves();
  void rescheduleExpiry();
  void storeOnShelf(const std::string& key, const HoldShelf& shelf, Held held);
  void removeFromShelves(const std::function<bool(const std::string&)>& matches);
  void pruneFresh();
  void settle(const std::string& key, const ui::Future<ApiValue>& request,
              const ui::Future<ApiValue>& done,
              const std::function<std::optional<std::int64_t>(const ApiValue&)>& holdUntil,
              const std::optional<HoldShelf>& shelf);

  ApiClient& client_;
  ui::Timer expiryTimer_;
  HeldMap fresh_;
  std::unordered_map<std::string, ui::Future<ApiValue>> inFlight_;
  std::map<std::string, ShelfKeys> shelves_;
  std::map<ShelfPair, int> leases_;
  std::map<ShelfPair, std::int64_t> releases_;
  std::unordered_map<std::string, Typed> typed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
ui::Future<T> ReadPostCache::read(std::string path, const ui::Json& params, ApiDecoder<T> decode,
                                  ReadOptions<T> options) {
  static_assert(!std::is_void_v<T>, "a read has a value");
  std::string key = readCacheKey(path, params);
  if (!options.force) {
    if (const ApiValue* held = heldValue(key, options.shelf)) {
      if (!held->holds(typeid(T))) return ui::Future<T>::error(std::bad_cast());
      return ui::Future<T>::value(held->as<T>());
    }
  }
  ErasedRead read;
  read.path = std::move(path);
  read.key = std::move(key);
  read.decodeIdentity = detail::decoderIdentity<T>(decode);
  read.decode = detail::eraseDecoder<T>(std::move(decode));
  if (options.holdUntil) {
    read.holdUntil = [holdUntil = std::move(options.holdUntil)](const ApiValue& value) {
      return holdUntil(value.as<T>());
    };
  }
  read.force = options.force;
  read.retryTransient = options.retryTransient;
  read.shelf = std::move(options.shelf);
  read.timeout = options.timeout;
  return detail::typedResult<T>(readValue(std::move(read), params));
}

// The shared read on the shared client's cache.
template <class T>
ui::Future<T> readPost(std::string path, const ui::Json& params, ApiDecoder<T> decode,
                       ReadOptions<T> options = {}) {
  return apiClient().reads().read<T>(std::move(path), params, std::move(decode),
                                     std::move(options));
}

// The write routine: one POST through the shared client, never cached or shared.
template <class T = void>
ui::Future<T> apiPost(std::string path, ApiBody body = {}, ApiCallOptions<T> options = {}) {
  return apiClient().post<T>(std::move(path), std::move(body), std::move(options));
}

// Drops the shared cache's reads under the prefixes.
void invalidateReads(const std::vector<std::string>& prefixes);
// Drops every cached read and tells the invalidate-all listeners.
void invalidateReads();

// Keeps a match's chunk and event pages on their shelves while held: retains
// ("/matchviewer/GetChunk", matchId) and ("/matchviewer/GetEvents", matchId) of the shared
// cache; release() (or destruction) releases both, once.
class ReplayLease {
 public:
  explicit ReplayLease(std::string matchId);
  ~ReplayLease();
  ReplayLease(const ReplayLease&) = delete;
  ReplayLease& operator=(const ReplayLease&) = delete;

  void release();
  bool released() const { return released_; }

 private:
  std::string matchId_;
  std::shared_ptr<ApiClient> client_;
  bool released_ = false;
};

}  // namespace hf
