#include "beacon_updates/events.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "beacon_updates/storage.h"
#include "beacon_updates/transport.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace beacon {

struct BeaconEventTracker::QueuedEvent {
  std::string id;
  std::string event;
  std::string time;
  ui::Json props;  // object of texts
  int attempts = 0;
  bool durable = false;

  ui::Json toJson() const {
    ui::Json json = ui::Json::object();
    json["id"] = id;
    json["event"] = event;
    json["time"] = time;
    json["props"] = props;
    json["attempts"] = attempts;
    if (durable) json["durable"] = true;
    return json;
  }

  static std::optional<QueuedEvent> fromJson(const ui::Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto member = [&json](const char* key) -> const ui::Json* {
      const auto it = json.find(key);
      return it == json.end() ? nullptr : &*it;
    };
    const ui::Json* id = member("id");
    const ui::Json* event = member("event");
    const ui::Json* time = member("time");
    const ui::Json* props = member("props");
    const ui::Json* attempts = member("attempts");
    const ui::Json* durable = member("durable");
    if (!id || !id->is_string() || !event || !event->is_string() || !time || !time->is_string() ||
        !props || !props->is_object() || !attempts || !attempts->is_number_integer()) {
      return std::nullopt;
    }
    const auto count = attempts->get<std::int64_t>();
    if (count < 0 || count > 100000) return std::nullopt;
    if (durable && !durable->is_null() && *durable != true) return std::nullopt;
    QueuedEvent queued;
    queued.id = id->get<std::string>();
    queued.event = event->get<std::string>();
    queued.time = time->get<std::string>();
    queued.props = ui::Json::object();
    for (auto it = props->begin(); it != props->end(); ++it) {
      if (it->is_string()) queued.props[it.key()] = *it;
    }
    queued.attempts = static_cast<int>(count);
    queued.durable = durable && *durable == true;
    return queued;
  }
};

namespace {

constexpr int kMaxAttempts = 100000;

std::int64_t nowMillis() { return ui::EventLoop::current().wallClockMicros() / 1000; }

std::string isoUtcMillis(std::int64_t millis) {
  return ui::DateTime::fromMillisecondsSinceEpoch(millis, true).toIso8601String();
}

// Lower case without separators: "Session-ID" -> "sessionid".
std::string normalisedKey(const std::string& key) {
  std::string out;
  for (const char c : ui::toLowerCase(key)) {
    if (c != '_' && c != '-' && c != '.' && c != ' ') out.push_back(c);
  }
  return out;
}

bool namesSecret(const std::string& key) {
  const std::string name = normalisedKey(key);
  static const char* const kContained[] = {"token",   "password",      "passwd", "secret",
                                           "sessionid", "authorization", "cookie", "apikey",
                                           "credential"};
  for (const char* part : kContained) {
    if (name.find(part) != std::string::npos) return true;
  }
  static const char* const kWhole[] = {"pwd", "pass", "sid", "session", "auth", "jwt"};
  for (const char* whole : kWhole) {
    if (name == whole) return true;
  }
  return false;
}

std::string scrubText(const std::string& text) {
  static const ui::RegExp kPair(R"(([A-Za-z0-9_.\-]+)(\s*[=:]\s*)([^\s&;,]+))");
  static const ui::RegExp kScheme(R"(\b(Bearer|Basic|Token)\s+[A-Za-z0-9._~+/=\-]+)", "i");
  static const ui::RegExp kJwt(R"(\beyJ[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]*)");
  static const ui::RegExp kEmail(
      R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,})");
  std::string out = kPair.replaceAll(text, [](const ui::RegExpMatch& m) {
    const std::string name = m.group(1).value_or("");
    if (!namesSecret(name)) return m.text();
    return name + m.group(2).value_or("") + kRedacted;
  });
  out = kScheme.replaceAll(out, [](const ui::RegExpMatch& m) {
    return m.group(1).value_or("") + " " + kRedacted;
  });
  out = kJwt.replaceAll(out, std::string(kRedacted));
  out = kEmail.replaceAll(out, std::string(kRedacted));
  return out;
}

}  // namespace

std::optional<std::string> flattenValue(const BeaconValue& value) {
  struct Visitor {
    std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
    std::optional<std::string> operator()(const std::string& text) const { return text; }
    std::optional<std::string> operator()(std::int64_t n) const { return std::to_string(n); }
    // Integral reals below 1e21 lose their fraction (3.0 -> "3"), others keep it ("2.5").
    std::optional<std::string> operator()(double d) const { return ui::jsNumberToString(d); }
    std::optional<std::string> operator()(bool b) const { return b ? "true" : "false"; }
    std::optional<std::string> operator()(const ui::DateTime& t) const {
      return isoUtcMillis(t.millisecondsSinceEpoch());
    }
  };
  return std::visit(Visitor{}, value);
}

std::string redactProperty(const std::string& key, const std::string& value,
                           const std::set<std::string>& keys) {
  if (keys.count(key) || namesSecret(key)) return kRedacted;
  return scrubText(value);
}

std::shared_ptr<BeaconEventTracker> BeaconEventTracker::create(
    BeaconContextProvider context, ConsentTest hasConsent, BeaconErrorSink onError,
    EventTrackerOptions options, std::shared_ptr<BeaconStore> store,
    std::shared_ptr<BeaconTransport> transport) {
  return std::shared_ptr<BeaconEventTracker>(
      new BeaconEventTracker(std::move(context), std::move(hasConsent), std::move(onError),
                             std::move(options), std::move(store), std::move(transport)));
}

BeaconEventTracker::BeaconEventTracker(BeaconContextProvider context, ConsentTest hasConsent,
                                       BeaconErrorSink onError, EventTrackerOptions options,
                                       std::shared_ptr<BeaconStore> store,
                                       std::shared_ptr<BeaconTransport> transport)
    : context_(std::move(context)),
      hasConsent_(std::move(hasConsent)),
      onError_(std::move(onError)),
      options_(std::move(options)),
      store_(std::move(store)),
      transport_(std::move(transport)),
      redact_(options_.redactionKeys.begin(), options_.redactionKeys.end()) {
  options_.batchSize = std::max(options_.batchSize, 1);
  options_.queueLimit = std::max(options_.queueLimit, 1);
}

BeaconEventTracker::~BeaconEventTracker() = default;

std::size_t BeaconEventTracker::queueLength() const { return queue_.size(); }

bool BeaconEventTracker::track(const std::string& eventName, const BeaconProps& props) {
  if (disposed_ || eventName.empty()) return false;
  try {
    if (hasConsent_ && !hasConsent_()) return false;
    QueuedEvent event;
    event.id = newUuid();
    event.event = eventName;
    event.time = isoUtcMillis(nowMillis());
    event.props = ui::Json::object();
    for (const auto& [key, value] : props) {
      const std::optional<std::string> text = flattenValue(value);
      if (!text) continue;
      event.props[key] = redactProperty(key, *text, redact_);
    }
    const std::string id = event.id;
    queue_.push_back(std::move(event));
    trim(TrimMode::onTrack);
    const bool queued = !queue_.empty() && queue_.back().id == id;
    persist();
    if (queue_.size() >= static_cast<std::size_t>(options_.batchSize)) flushSoon();
    return queued;
  } catch (...) {
    report(onError_, std::current_exception());
    return false;
  }
}

void BeaconEventTracker::trim(TrimMode mode) {
  const auto limit = static_cast<std::size_t>(options_.queueLimit);
  std::uint64_t dropped = 0;
  while (queue_.size() > limit) {
    const auto oldest = std::find_if(queue_.begin(), queue_.end(),
                                     [](const QueuedEvent& e) { return !e.durable; });
    if (oldest != queue_.end()) {
      queue_.erase(oldest);
      ++dropped;
      continue;
    }
    if (mode == TrimMode::onTrack) {
      queue_.pop_back();
      ++dropped;
    }
    break;
  }
  if (dropped == 0) return;
  dropped_ += dropped;
  report(onError_, std::make_exception_ptr(ui::StateError(
                       "Beacon: event queue limit " + std::to_string(limit) + " reached; dropped " +
                       std::to_string(dropped) + " event(s), " + std::to_string(dropped_) +
                       " in total")));
}

std::string BeaconEventTracker::queueJson() const {
  ui::Json list = ui::Json::array();
  for (const auto& event : queue_) list.push_back(event.toJson());
  return ui::jsonEncode(list);
}

void BeaconEventTracker::persist() {
  if (!loaded_) return;
  std::weak_ptr<BeaconEventTracker> weak = weak_from_this();
  store_->setLazy(options_.queueKey, [weak]() -> std::optional<std::string> {
    auto self = weak.lock();
    if (!self) return std::nullopt;
    return self->queueJson();
  });
}

ui::Future<void> BeaconEventTracker::load() {
  if (loaded_) return ui::Future<void>::value();
  loaded_ = true;
  std::vector<QueuedEvent> stored;
  try {
    if (const auto text = store_->get(options_.queueKey)) {
      const ui::Json list = ui::jsonDecode(*text);
      if (list.is_array()) {
        for (const auto& item : list) {
          if (auto event = QueuedEvent::fromJson(item)) stored.push_back(std::move(*event));
        }
      }
    }
  } catch (...) {
    report(onError_, std::current_exception());
    stored.clear();
  }
  std::set<std::string> ids;
  for (const auto& event : stored) ids.insert(event.id);
  for (auto& event : queue_) {
    if (!ids.count(event.id)) stored.push_back(std::move(event));
  }
  queue_ = std::move(stored);
  trim(TrimMode::onLoad);
  persist();
  return ui::Future<void>::value();
}

void BeaconEventTracker::start(bool foreground) {
  if (disposed_ || started_) return;
  started_ = true;
  applyForeground(foreground);
  flushSoon();
}

void BeaconEventTracker::setForeground(bool foreground) {
  if (disposed_ || !started_) return;
  applyForeground(foreground);
}

void BeaconEventTracker::applyForeground(bool foreground) {
  flushTimer_.cancel();
  if (foreground) {
    std::weak_ptr<BeaconEventTracker> weak = weak_from_this();
    flushTimer_ = ui::Timer::periodic(options_.flushInterval, [weak] {
      if (auto self = weak.lock()) self->flushSoon();
    });
    return;
  }
  reportFailures(store_->flush(), onError_);
  flushSoon();
}

void BeaconEventTracker::flushSoon() { reportFailures(flush(), onError_); }

ui::Future<int> BeaconEventTracker::flush() {
  if (disposed_ || !loaded_ || !started_ || flushInFlight_ || queue_.empty() ||
      nowMillis() < nextAttempt_) {
    return ui::Future<int>::value(0);
  }
  const BeaconContext context = context_();
  if (!context.deviceId || context.deviceId->empty()) return ui::Future<int>::value(0);

  const auto self = shared_from_this();
  const std::uint64_t generation = generation_;
  const std::size_t count = std::min(queue_.size(), static_cast<std::size_t>(options_.batchSize));
  std::set<std::string> ids;
  ui::Json events = ui::Json::array();
  for (std::size_t i = 0; i < count; ++i) {
    const QueuedEvent& e = queue_[i];
    ids.insert(e.id);
    events.push_back({{"id", e.id}, {"event", e.event}, {"time", e.time}, {"props", e.props}});
  }
  flushInFlight_ = true;
  ui::Json body = ui::Json::object();
  body["deviceId"] = *context.deviceId;
  if (context.userId) body["userId"] = *context.userId;
  body["platform"] = "linux";
  if (context.appVersion) body["appVersion"] = *context.appVersion;
  body["events"] = std::move(events);

  const auto finish = [self, generation]() {
    if (generation != self->generation_) return;
    self->flushInFlight_ = false;
    if (!self->disposed_ && self->nextAttempt_ == 0 &&
        self->queue_.size() >= static_cast<std::size_t>(self->options_.batchSize)) {
      self->flushSoon();
    }
  };
  return transport_->postJson(options_.trackUrl, body)
      .then([self, generation, ids, finish](const ui::HttpResponse& response) {
        if (generation != self->generation_) return 0;
        int accepted = 0;
        if (response.status >= 200 && response.status <= 299) {
          if (const auto json = ui::tryJsonDecode(decodeBody(response))) {
            const auto it = json->is_object() ? json->find("accepted") : json->end();
            if (json->is_object() && it != json->end() && it->is_number()) {
              accepted = static_cast<int>(std::clamp(it->get<double>(), -1e9, 1e9));
            }
          }
          std::erase_if(self->queue_, [&ids](const QueuedEvent& e) { return ids.count(e.id) > 0; });
          self->nextAttempt_ = 0;
          self->persist();
        } else {
          self->retryBookkeeping(ids, response.status);
          if (response.status != 429) {
            report(self->onError_, std::make_exception_ptr(BeaconHttpException("track", response.status)));
          }
        }
        finish();
        return accepted;
      })
      .catchError([self, generation, ids, finish](std::exception_ptr error) {
        if (generation != self->generation_) return 0;
        self->retryBookkeeping(ids, std::nullopt);
        report(self->onError_, error);
        finish();
        return 0;
      });
}

void BeaconEventTracker::retryBookkeeping(const std::set<std::string>& ids,
                                          std::optional<int> status) {
  int highest = 0;
  const bool rateLimited = status == 429;
  std::erase_if(queue_, [&](QueuedEvent& e) {
    if (!ids.count(e.id)) return false;
    e.attempts = std::min(e.attempts + 1, kMaxAttempts);
    highest = std::max(highest, e.attempts);
    return !e.durable && e.attempts >= options_.attemptLimit && !rateLimited;
  });
  nextAttempt_ = nowMillis() + std::chrono::duration_cast<std::chrono::milliseconds>(
                                   backoff(std::clamp(highest, 1, 7), true)).count();
  persist();
}

void BeaconEventTracker::dispose() noexcept {
  if (disposed_) return;
  flushTimer_.cancel();
  persist();
  disposed_ = true;
  ++generation_;
}

}  // namespace beacon
