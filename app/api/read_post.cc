#include "app/api/read_post.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/api/request_activity.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

namespace {

constexpr std::size_t kFreshLimit = 200;
constexpr std::size_t kShelfValueLimit = 200;
constexpr std::int64_t kShelfGraceMs = 30000;
constexpr auto kRetryDelay = std::chrono::milliseconds(750);

}  // namespace

std::string readCacheKey(const std::string& path, const ui::Json& params) {
  if (params.is_null()) return path;
  return path + "|" + ui::jsonEncode(params);
}

bool isTransientFailure(const std::exception_ptr& error) {
  if (errorAs<ApiNetworkError>(error) || errorAs<ApiTimeoutError>(error)) return true;
  if (const auto* http = errorAs<ApiHttpError>(error)) {
    return http->status == 502 || http->status == 503 || http->status == 504;
  }
  const auto* api = errorAs<ApiError>(error);
  return api && api->code == "GameServerUnavailable";
}

ui::Future<ApiValue> retryTransientRead(std::function<ui::Future<ApiValue>()> request,
                                        std::function<bool()> stillCurrent) {
  std::exception_ptr first;
  try {
    co_return co_await request();
  } catch (...) {
    first = std::current_exception();
  }
  if (!isTransientFailure(first) || !stillCurrent()) std::rethrow_exception(first);
  co_await ui::delayed(kRetryDelay);
  if (!stillCurrent()) std::rethrow_exception(first);
  co_return co_await request();
}

// ---- HeldMap ------------------------------------------------------------------------------

ReadPostCache::Held* ReadPostCache::HeldMap::find(const std::string& key) {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &it->second->second;
}

void ReadPostCache::HeldMap::put(const std::string& key, Held held) {
  if (Held* existing = find(key)) {
    *existing = std::move(held);
    return;
  }
  order_.emplace_back(key, std::move(held));
  index_.emplace(key, std::prev(order_.end()));
}

bool ReadPostCache::HeldMap::erase(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return false;
  order_.erase(it->second);
  index_.erase(it);
  return true;
}

void ReadPostCache::HeldMap::clear() {
  order_.clear();
  index_.clear();
}

void ReadPostCache::HeldMap::eraseIf(
    const std::function<bool(const std::string&, const Held&)>& predicate) {
  for (auto it = order_.begin(); it != order_.end();) {
    if (predicate(it->first, it->second)) {
      index_.erase(it->first);
      it = order_.erase(it);
    } else {
      ++it;
    }
  }
}

void ReadPostCache::HeldMap::eraseOldest() {
  if (order_.empty()) return;
  index_.erase(order_.front().first);
  order_.pop_front();
}

// ---- ReadPostCache ------------------------------------------------------------------------

ReadPostCache::ReadPostCache(ApiClient& client) : client_(client) {}

ReadPostCache::~ReadPostCache() { *alive_ = false; }

std::int64_t ReadPostCache::now() const { return client_.nowMs(); }

const ApiValue* ReadPostCache::heldValue(const std::string& key,
                                         const std::optional<HoldShelf>& shelf) {
  if (!releases_.empty() && expireReleasedShelves()) rescheduleExpiry();
  const Held* held = nullptr;
  if (shelf) {
    if (auto name = shelves_.find(shelf->name); name != shelves_.end()) {
      ShelfKeys& keys = name->second;
      auto it = std::find_if(keys.begin(), keys.end(),
                             [&](const auto& entry) { return entry.first == shelf->key; });
      if (it != keys.end()) {
        keys.splice(keys.end(), keys, it);  // most recently used
        held = it->second.find(key);
      }
    }
  }
  if (!held) held = fresh_.find(key);
  if (held && held->untilMs > now()) return &held->value;
  return nullptr;
}

ui::Future<ApiValue> ReadPostCache::readValue(ErasedRead read, const ui::Json& params) {
  if (!releases_.empty() && expireReleasedShelves()) rescheduleExpiry();
  const std::string key = read.key;

  if (read.force) {
    fresh_.erase(key);
    removeFromShelves([&key](const std::string& k) { return k == key; });
    inFlight_.erase(key);
    typed_.erase(key);
  } else {
    if (const ApiValue* held = heldValue(key, read.shelf)) return ui::Future<ApiValue>::value(*held);
    if (auto running = inFlight_.find(key); running != inFlight_.end()) {
      if (read.holdUntil) {
        if (auto typed = typed_.find(key);
            typed != typed_.end() && typed->second.request == running->second &&
            typed->second.decodeIdentity != nullptr &&
            typed->second.decodeIdentity == read.decodeIdentity) {
          return requestActivity().track(typed->second.decoded);
        }
      }
      ui::Future<ApiValue> joined =
          read.decode ? running->second.then([decode = read.decode](const ApiValue& raw) {
            return decode(raw.as<ui::Json>());
          })
                      : running->second;
      return requestActivity().track(joined);
    }
  }

  // Send.
  std::optional<ApiPrivacy> privacy;
  if (read.timeout) privacy = ApiPrivacy{.redact = false, .timeout = read.timeout};
  auto body = params.is_null() ? std::shared_ptr<const ui::Json>()
                               : std::make_shared<const ui::Json>(params);
  std::weak_ptr<ApiClient> weakClient = client_.weak_from_this();
  auto send = [weakClient, path = read.path, body, privacy]() -> ui::Future<ApiValue> {
    auto client = weakClient.lock();
    if (!client) return ui::Future<ApiValue>::error(ApiAbortError());
    return client->postValue(path, body ? ApiBody::shared(body) : ApiBody(), privacy, nullptr, {},
                             TransportCancel());
  };
  ui::Future<ApiValue> request;
  if (read.retryTransient) {
    auto self = std::make_shared<ui::Future<ApiValue>>();
    std::weak_ptr<bool> alive = alive_;
    auto stillCurrent = [this, alive, key, self] {
      if (alive.expired()) return false;
      const auto it = inFlight_.find(key);
      return it != inFlight_.end() && it->second == *self;
    };
    request = requestActivity().track(retryTransientRead(send, stillCurrent));
    *self = request;
  } else {
    request = send();
  }
  inFlight_[key] = request;

  ui::Future<ApiValue> decoded =
      read.decode ? request.then([decode = read.decode](const ApiValue& raw) {
        return decode(raw.as<ui::Json>());
      })
                  : request;
  if (read.holdUntil && read.decode) typed_[key] = Typed{read.decodeIdentity, request, decoded};

  std::weak_ptr<bool> alive = alive_;
  decoded.onComplete([this, alive, key, request, holdUntil = std::move(read.holdUntil),
                      shelf = std::move(read.shelf)](const ui::Future<ApiValue>& done) {
    if (alive.expired()) return;
    settle(key, request, done, holdUntil, shelf);
  });
  return decoded;
}

void ReadPostCache::settle(
    const std::string& key, const ui::Future<ApiValue>& request, const ui::Future<ApiValue>& done,
    const std::function<std::optional<std::int64_t>(const ApiValue&)>& holdUntil,
    const std::optional<HoldShelf>& shelf) {
  if (auto typed = typed_.find(key); typed != typed_.end() && typed->second.request == request) {
    typed_.erase(typed);
  }
  const auto running = inFlight_.find(key);
  const bool current = running != inFlight_.end() && running->second == request;
  if (current) inFlight_.erase(running);
  if (done.hasError() || !current || !holdUntil) return;
  const ApiValue& value = done.peek();
  const std::optional<std::int64_t> until = holdUntil(value);
  if (!until || *until <= now()) return;
  if (shelf) {
    storeOnShelf(key, *shelf, Held{value, *until});
  } else {
    fresh_.put(key, Held{value, *until});
    if (fresh_.size() > kFreshLimit) pruneFresh();
  }
}

void ReadPostCache::pruneFresh() {
  const std::int64_t at = now();
  fresh_.eraseIf([at](const std::string&, const Held& held) { return held.untilMs <= at; });
  while (fresh_.size() > kFreshLimit) fresh_.eraseOldest();
}

void ReadPostCache::storeOnShelf(const std::string& key, const HoldShelf& shelf, Held held) {
  const ShelfPair pair{shelf.name, shelf.key};
  if (!leases_.count(pair)) {
    const auto release = releases_.find(pair);
    if (release == releases_.end() || release->second <= now()) return;  // no longer wanted
  }
  ShelfKeys& keys = shelves_[shelf.name];
  auto it = std::find_if(keys.begin(), keys.end(),
                         [&](const auto& entry) { return entry.first == shelf.key; });
  if (it == keys.end()) {
    keys.emplace_back(shelf.key, HeldMap());
    it = std::prev(keys.end());
  } else {
    keys.splice(keys.end(), keys, it);
  }
  it->second.put(key, std::move(held));

  const std::int64_t at = now();
  std::size_t count = 0;
  for (auto k = keys.begin(); k != keys.end();) {
    k->second.eraseIf([at](const std::string&, const Held& h) { return h.untilMs <= at; });
    if (k->second.empty()) {
      k = keys.erase(k);
    } else {
      count += k->second.size();
      ++k;
    }
  }
  const std::size_t keyLimit = static_cast<std::size_t>(std::max(shelf.count, 1));
  while (keys.size() > 1 && (keys.size() > keyLimit || count > kShelfValueLimit)) {
    count -= keys.front().second.size();
    keys.pop_front();
  }
}

void ReadPostCache::removeFromShelves(const std::function<bool(const std::string&)>& matches) {
  for (auto& [name, keys] : shelves_) {
    for (auto k = keys.begin(); k != keys.end();) {
      k->second.eraseIf([&matches](const std::string& key, const Held&) { return matches(key); });
      k = k->second.empty() ? keys.erase(k) : std::next(k);
    }
  }
}

bool ReadPostCache::expireReleasedShelves() {
  const std::int64_t at = now();
  bool changed = false;
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (it->second > at) {
      ++it;
      continue;
    }
    const auto& [name, key] = it->first;
    if (auto shelf = shelves_.find(name); shelf != shelves_.end()) {
      shelf->second.remove_if([&key = key](const auto& entry) { return entry.first == key; });
      if (shelf->second.empty()) shelves_.erase(shelf);
    }
    it = releases_.erase(it);
    changed = true;
  }
  return changed;
}

void ReadPostCache::rescheduleExpiry() {
  expiryTimer_.cancel();
  if (releases_.empty()) return;
  std::int64_t earliest = releases_.begin()->second;
  for (const auto& [pair, deadline] : releases_) earliest = std::min(earliest, deadline);
  const std::int64_t delayMs = std::max<std::int64_t>(0, earliest - now());
  expiryTimer_ = ui::Timer::run(std::chrono::milliseconds(delayMs), [this] {
    expireReleasedShelves();
    rescheduleExpiry();
  });
}

void ReadPostCache::retainShelf(const std::string& name, const std::string& key) {
  bool changed = expireReleasedShelves();
  const ShelfPair pair{name, key};
  ++leases_[pair];
  if (releases_.erase(pair) != 0) changed = true;
  if (changed) rescheduleExpiry();
}

void ReadPostCache::releaseShelf(const std::string& name, const std::string& key) {
  const ShelfPair pair{name, key};
  const auto lease = leases_.find(pair);
  if (lease == leases_.end()) return;
  if (lease->second > 1) {
    --lease->second;
    return;
  }
  leases_.erase(lease);
  releases_[pair] = now() + kShelfGraceMs;
  expireReleasedShelves();
  rescheduleExpiry();
}

void ReadPostCache::invalidate(const std::vector<std::string>& prefixes) {
  auto matches = [&prefixes](const std::string& key) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&key](const std::string& prefix) { return key.starts_with(prefix); });
  };
  fresh_.eraseIf([&matches](const std::string& key, const Held&) { return matches(key); });
  removeFromShelves(matches);
  std::erase_if(inFlight_, [&matches](const auto& entry) { return matches(entry.first); });
  std::erase_if(typed_, [&matches](const auto& entry) { return matches(entry.first); });
}

void ReadPostCache::invalidateAll() {
  expiryTimer_.cancel();
  releases_.clear();
  leases_.clear();
  fresh_.clear();
  shelves_.clear();
  inFlight_.clear();
  typed_.clear();
}

std::vector<std::string> ReadPostCache::shelfKeys(const std::string& name) const {
  std::vector<std::string> keys;
  if (auto shelf = shelves_.find(name); shelf != shelves_.end()) {
    for (const auto& entry : shelf->second) keys.push_back(entry.first);
  }
  return keys;
}

// ---- Shared routines ----------------------------------------------------------------------

void invalidateReads(const std::vector<std::string>& prefixes) {
  apiClient().invalidate(prefixes);
}

void invalidateReads() { apiClient().invalidate(); }

ReplayLease::ReplayLease(std::string matchId)
    : matchId_(std::move(matchId)), client_(sharedApiClient()) {
  client_->reads().retainShelf("/matchviewer/GetChunk", matchId_);
  client_->reads().retainShelf("/matchviewer/GetEvents", matchId_);
}

ReplayLease::~ReplayLease() { release(); }

void ReplayLease::release() {
  if (released_) return;
  released_ = true;
  client_->reads().releaseShelf("/matchviewer/GetChunk", matchId_);
  client_->reads().releaseShelf("/matchviewer/GetEvents", matchId_);
}

}  // namespace hf
