#include "beacon_updates/remote_config.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "beacon_updates/storage.h"
#include "beacon_updates/transport.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/json_codec.h"

namespace beacon {

struct BeaconRemoteConfig::Exposure {
  std::string reportId;
  std::string signature;
  std::optional<std::string> platform;
  std::optional<std::string> appVersion;
  ui::Json assignments;
  int attempts = 0;

  ui::Json toJson() const {
    ui::Json json = ui::Json::object();
    json["reportId"] = reportId;
    json["signature"] = signature;
    if (platform) json["platform"] = *platform;
    if (appVersion) json["appVersion"] = *appVersion;
    json["assignments"] = assignments;
    json["attempts"] = attempts;
    return json;
  }

  static std::optional<Exposure> fromJson(const ui::Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto reportId = json.find("reportId");
    const auto signature = json.find("signature");
    const auto assignments = json.find("assignments");
    const auto attempts = json.find("attempts");
    if (reportId == json.end() || !reportId->is_string() || signature == json.end() ||
        !signature->is_string() || assignments == json.end() || !assignments->is_object() ||
        attempts == json.end() || !attempts->is_number()) {
      return std::nullopt;
    }
    Exposure exposure;
    exposure.reportId = reportId->get<std::string>();
    exposure.signature = signature->get<std::string>();
    const auto text = [&json](const char* key) -> std::optional<std::string> {
      const auto it = json.find(key);
      if (it == json.end() || !it->is_string()) return std::nullopt;
      return it->get<std::string>();
    };
    exposure.platform = text("platform");
    exposure.appVersion = text("appVersion");
    exposure.assignments = ui::Json::object();
    for (auto it = assignments->begin(); it != assignments->end(); ++it) {
      if (it->is_string()) exposure.assignments[it.key()] = *it;
    }
    const double count = attempts->get<double>();
    exposure.attempts = static_cast<int>(std::clamp(count, -1e9, 1e9));
    return exposure;
  }
};

namespace {

std::int64_t nowMillis() { return ui::EventLoop::current().wallClockMicros() / 1000; }

bool isObjectWithObject(const ui::Json& json, const char* key) {
  if (!json.is_object()) return false;
  const auto it = json.find(key);
  return it != json.end() && it->is_object();
}

const ui::Json& memberOrNull(const ui::Json& json, const char* key) {
  static const ui::Json kNull;
  if (!json.is_object()) return kNull;
  const auto it = json.find(key);
  return it == json.end() ? kNull : *it;
}

}  // namespace

std::string toString(BeaconConfigSource source) {
  switch (source) {
    case BeaconConfigSource::defaults: return "BeaconConfigSource.defaults";
    case BeaconConfigSource::cache: return "BeaconConfigSource.cache";
    case BeaconConfigSource::remote: return "BeaconConfigSource.remote";
  }
  return "BeaconConfigSource.defaults";
}

std::vector<BeaconExperiment> parseExperiments(const ui::Json& experiments) {
  std::vector<BeaconExperiment> out;
  if (!experiments.is_array()) return out;
  for (const auto& item : experiments) {
    const ui::Json& key = memberOrNull(item, "key");
    const ui::Json& variant = memberOrNull(item, "variant");
    if (!key.is_string() || !variant.is_string()) continue;
    BeaconExperiment experiment{key.get<std::string>(), variant.get<std::string>()};
    if (experiment.key.empty() || experiment.variant.empty()) continue;
    out.push_back(std::move(experiment));
  }
  return out;
}

std::string assignmentSignature(const std::vector<BeaconExperiment>& experiments) {
  std::string out;
  for (std::size_t i = 0; i < experiments.size(); ++i) {
    if (i) out.push_back(',');
    out += experiments[i].key + "=" + experiments[i].variant;
  }
  return out;
}

std::shared_ptr<BeaconRemoteConfig> BeaconRemoteConfig::create(
    BeaconContextProvider context, BeaconErrorSink onError, RemoteConfigOptions options,
    std::shared_ptr<BeaconStore> store, std::shared_ptr<BeaconTransport> transport) {
  return std::shared_ptr<BeaconRemoteConfig>(
      new BeaconRemoteConfig(std::move(context), std::move(onError), std::move(options),
                             std::move(store), std::move(transport)));
}

BeaconRemoteConfig::BeaconRemoteConfig(BeaconContextProvider context, BeaconErrorSink onError,
                                       RemoteConfigOptions options,
                                       std::shared_ptr<BeaconStore> store,
                                       std::shared_ptr<BeaconTransport> transport)
    : context_(std::move(context)),
      onError_(std::move(onError)),
      options_(std::move(options)),
      store_(std::move(store)),
      transport_(std::move(transport)),
      defaults_(std::make_unique<ui::Json>(ui::Json::object())),
      remote_(std::make_unique<ui::Json>(ui::Json::object())) {
  if (options_.defaultValues && options_.defaultValues->is_object()) {
    *defaults_ = *options_.defaultValues;
  }
}

BeaconRemoteConfig::~BeaconRemoteConfig() = default;

std::size_t BeaconRemoteConfig::pendingExposureCount() const { return pending_.size(); }

ui::Json BeaconRemoteConfig::values() const {
  ui::Json merged = *defaults_;
  for (auto it = remote_->begin(); it != remote_->end(); ++it) merged[it.key()] = *it;
  return merged;
}

ui::Future<bool> BeaconRemoteConfig::refresh() {
  if (disposed_) return ui::Future<bool>::value(false);
  if (inFlight_) return *inFlight_;
  ui::Future<bool> running = fetch(generation_);
  if (!running.isCompleted()) inFlight_ = running;
  return running;
}

ui::Future<bool> BeaconRemoteConfig::fetch(std::uint64_t generation) {
  const auto self = shared_from_this();
  bool changed = false;
  std::exception_ptr failure;
  try {
    ui::HttpHeaders headers = configRequestHeaders(context_(), etag_, onError_);
    const ui::HttpResponse response = co_await transport_->get(options_.configUrl, std::move(headers));
    if (generation != generation_ || disposed_) co_return false;
    if (response.status == 304) {
      inFlight_.reset();
      co_return false;
    }
    if (response.status < 200 || response.status > 299) {
      throw BeaconHttpException("config", response.status);
    }
    std::string document = decodeBody(response);
    const ui::Json body = co_await decodeJson(document);
    SignatureCheck check;
    std::exception_ptr rejected;
    try {
      check = co_await checkSignature(body, options_.signaturePolicy);
    } catch (const BeaconConfigException&) {
      rejected = std::current_exception();
    }
    if (generation != generation_ || disposed_) co_return false;
    if (rejected) {
      const std::optional<std::string> keyId = signatureKeyIdOf(body);
      signatureStatus_ = body.is_object() && !keyId ? BeaconSignatureStatus::unsigned_
                                                    : BeaconSignatureStatus::invalid;
      signatureKeyId_ = keyId;
      std::rethrow_exception(rejected);
    }
    if (!isObjectWithObject(body, "values")) throw BeaconConfigException("malformed payload");
    signatureStatus_ = check.status;
    signatureKeyId_ = check.keyId;
    etag_ = response.headers.get("etag");
    fetchedAt_ = nowMillis();
    changed = apply(body.at("values"), parseExperiments(memberOrNull(body, "experiments")));
    storeSnapshot(document);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) report(onError_, failure);
  if (generation == generation_) inFlight_.reset();
  co_return changed;
}

bool BeaconRemoteConfig::apply(const ui::Json& values, std::vector<BeaconExperiment> experiments) {
  const bool changed = !deepEquals(*remote_, values) || experiments_ != experiments;
  *remote_ = values;
  experiments_ = std::move(experiments);
  source_ = BeaconConfigSource::remote;
  queueExposure();
  if (changed) emit();
  return changed;
}

void BeaconRemoteConfig::storeSnapshot(const std::string& document) {
  ui::Json experiments = ui::Json::array();
  for (const auto& e : experiments_) experiments.push_back({{"key", e.key}, {"variant", e.variant}});
  ui::Json snapshot = ui::Json::object();
  snapshot["values"] = *remote_;
  snapshot["experiments"] = std::move(experiments);
  snapshot["etag"] = etag_ ? ui::Json(*etag_) : ui::Json(nullptr);
  snapshot["fetchedAt"] = fetchedAt_;
  snapshot["signatureVerified"] = signatureStatus_ == BeaconSignatureStatus::verified;
  snapshot["signatureKeyId"] = signatureKeyId_ ? ui::Json(*signatureKeyId_) : ui::Json(nullptr);
  // The document as received: a restore verifies its signature again instead of trusting a
  // stored flag.
  snapshot["document"] = document;
  store_->set(options_.snapshotKey, ui::jsonEncode(snapshot));
}

ui::Future<void> BeaconRemoteConfig::load() {
  const auto self = shared_from_this();
  const std::uint64_t generation = generation_;
  std::exception_ptr failure;
  try {
    if (const auto text = store_->get(options_.snapshotKey)) {
      ui::Json snapshot = co_await decodeJson(*text);
      if (generation == generation_ && source_ == BeaconConfigSource::defaults && !disposed_) {
        co_await restore(std::move(snapshot), generation);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) report(onError_, failure);

  pending_.clear();
  if (const auto text = store_->get(options_.exposureKey)) {
    const std::optional<ui::Json> list = ui::tryJsonDecode(*text);
    if (list && list->is_array()) {
      for (const auto& item : *list) {
        if (auto exposure = Exposure::fromJson(item)) pending_.push_back(std::move(*exposure));
      }
    }
  }
  if (pending_.size() > kMaxPendingExposures) {
    pending_.erase(pending_.begin(), pending_.end() - kMaxPendingExposures);
  }
  delivered_.clear();
  if (const auto text = store_->get(options_.exposureKey + ".delivered")) {
    const std::optional<ui::Json> list = ui::tryJsonDecode(*text);
    if (list && list->is_array() &&
        std::all_of(list->begin(), list->end(), [](const ui::Json& j) { return j.is_string(); })) {
      for (const auto& item : *list) delivered_.push_back(item.get<std::string>());
    }
  }
  if (delivered_.size() > kMaxDeliveredSignatures) {
    delivered_.erase(delivered_.begin(), delivered_.end() - kMaxDeliveredSignatures);
  }
}

ui::Future<void> BeaconRemoteConfig::restore(ui::Json snapshot, std::uint64_t generation) {
  const auto self = shared_from_this();
  if (!isObjectWithObject(snapshot, "values")) co_return;
  ui::Json values;
  std::vector<BeaconExperiment> experiments;
  BeaconSignatureStatus status = BeaconSignatureStatus::notConfigured;
  std::optional<std::string> keyId;
  const ui::Json& document = memberOrNull(snapshot, "document");
  if (document.is_string()) {
    // Trust comes only from the signature of the stored document; a failure here rejects
    // the snapshot (and is reported by load).
    const ui::Json signedDocument = co_await decodeJson(document.get<std::string>());
    const SignatureCheck check = co_await checkSignature(signedDocument, options_.signaturePolicy);
    if (!isObjectWithObject(signedDocument, "values")) throw BeaconConfigException("malformed payload");
    values = signedDocument.at("values");
    experiments = parseExperiments(memberOrNull(signedDocument, "experiments"));
    status = check.status == BeaconSignatureStatus::verified ? BeaconSignatureStatus::cachedVerified
                                                             : check.status;
    keyId = check.keyId;
  } else {
    // Nothing to verify: usable only while no signature is required.
    if (options_.signaturePolicy.required()) co_return;
    values = snapshot.at("values");
    experiments = parseExperiments(memberOrNull(snapshot, "experiments"));
  }
  if (generation != generation_ || source_ != BeaconConfigSource::defaults || disposed_) co_return;
  *remote_ = std::move(values);
  experiments_ = std::move(experiments);
  const ui::Json& etag = memberOrNull(snapshot, "etag");
  etag_ = etag.is_string() ? std::optional<std::string>(etag.get<std::string>()) : std::nullopt;
  const ui::Json& fetchedAt = memberOrNull(snapshot, "fetchedAt");
  fetchedAt_ = fetchedAt.is_number() ? static_cast<std::int64_t>(fetchedAt.get<double>()) : 0;
  source_ = BeaconConfigSource::cache;
  signatureStatus_ = status;
  signatureKeyId_ = keyId;
  emit();
}

void BeaconRemoteConfig::queueExposure() {
  if (experiments_.empty()) return;
  const std::string signature = assignmentSignature(experiments_);
  if (lastReported_ == signature) return;
  if (std::find(delivered_.begin(), delivered_.end(), signature) != delivered_.end()) return;
  for (const auto& pending : pending_) {
    if (pending.signature == signature) return;
  }
  Exposure exposure;
  exposure.reportId = "exp-" + newUuid();
  exposure.signature = signature;
  exposure.platform = "linux";
  exposure.appVersion = context_().appVersion;
  exposure.assignments = ui::Json::object();
  for (const auto& e : experiments_) exposure.assignments[e.key] = e.variant;
  pending_.push_back(std::move(exposure));
  if (pending_.size() > kMaxPendingExposures) {
    pending_.erase(pending_.begin(), pending_.end() - kMaxPendingExposures);
  }
  storeExposures();
  sendExposuresSoon();
}

void BeaconRemoteConfig::storeExposures() {
  ui::Json list = ui::Json::array();
  for (const auto& exposure : pending_) list.push_back(exposure.toJson());
  store_->set(options_.exposureKey, ui::jsonEncode(list));
  ui::Json delivered = ui::Json::array();
  for (const auto& signature : delivered_) delivered.push_back(signature);
  store_->set(options_.exposureKey + ".delivered", ui::jsonEncode(delivered));
}

void BeaconRemoteConfig::sendExposuresSoon() { reportFailures(flushExposures(), onError_); }

ui::Future<int> BeaconRemoteConfig::flushExposures() {
  if (disposed_ || exposureInFlight_ || pending_.empty() || nowMillis() < exposureNextAttempt_) {
    return ui::Future<int>::value(0);
  }
  const auto self = shared_from_this();
  const Exposure exposure = pending_.front();
  exposureInFlight_ = true;
  const std::uint64_t generation = generation_;
  ui::Json body = ui::Json::object();
  body["reportId"] = exposure.reportId;
  if (exposure.platform) body["platform"] = *exposure.platform;
  if (exposure.appVersion) body["appVersion"] = *exposure.appVersion;
  body["assignments"] = exposure.assignments;
  const std::string url = trimTrailingSlashes(options_.configUrl) + "/exposure";
  return transport_->postJson(url, body).then([self, exposure, generation](const ui::HttpResponse& response) {
    if (response.status < 200 || response.status > 299) {
      throw BeaconHttpException("exposure", response.status);
    }
    std::erase_if(self->pending_, [&](const Exposure& e) { return e.reportId == exposure.reportId; });
    auto& delivered = self->delivered_;
    if (std::find(delivered.begin(), delivered.end(), exposure.signature) == delivered.end()) {
      delivered.push_back(exposure.signature);
    }
    if (delivered.size() > kMaxDeliveredSignatures) {
      delivered.erase(delivered.begin(), delivered.end() - kMaxDeliveredSignatures);
    }
    if (generation == self->generation_) self->lastReported_ = exposure.signature;
    self->exposureNextAttempt_ = 0;
    self->storeExposures();
    self->exposureInFlight_ = false;
    if (!self->disposed_ && !self->pending_.empty()) self->sendExposuresSoon();
    return 1;
  }).catchError([self, exposure](std::exception_ptr error) {
    int attempts = 1;
    for (auto& e : self->pending_) {
      if (e.reportId != exposure.reportId) continue;
      e.attempts = std::min(e.attempts + 1, 1000000);
      attempts = e.attempts;
    }
    self->exposureNextAttempt_ =
        nowMillis() + std::chrono::duration_cast<std::chrono::milliseconds>(
                          backoff(std::clamp(attempts, 1, 6), false)).count();
    self->storeExposures();
    if (!self->disposed_) report(self->onError_, error);
    self->exposureInFlight_ = false;
    return 0;
  });
}

void BeaconRemoteConfig::start(bool foreground) {
  if (disposed_ || started_) return;
  started_ = true;
  foreground_ = foreground;
  reportFailures(refresh(), onError_);
  sendExposuresSoon();
  if (foreground) startTimers();
}

void BeaconRemoteConfig::startTimers() {
  std::weak_ptr<BeaconRemoteConfig> weak = weak_from_this();
  refreshTimer_ = ui::Timer::periodic(options_.refreshInterval, [weak] {
    if (auto self = weak.lock()) reportFailures(self->refresh(), self->onError_);
  });
  exposureTimer_ = ui::Timer::periodic(options_.exposureTick, [weak] {
    if (auto self = weak.lock()) self->sendExposuresSoon();
  });
}

void BeaconRemoteConfig::setForeground(bool foreground) {
  if (disposed_ || !started_) return;
  const bool was = foreground_;
  foreground_ = foreground;
  if (foreground) {
    if (!was) {
      reportFailures(refresh(), onError_);
      sendExposuresSoon();
    }
    startTimers();
  } else {
    refreshTimer_.cancel();
    exposureTimer_.cancel();
  }
}

void BeaconRemoteConfig::emit() {
  if (disposed_) return;
  notifyListeners();
  if (valueStream_.hasListener() && !valueStream_.isClosed()) valueStream_.add(values());
}

void BeaconRemoteConfig::reset() {
  if (disposed_) return;
  ++generation_;
  inFlight_.reset();
  *remote_ = ui::Json::object();
  experiments_.clear();
  etag_.reset();
  fetchedAt_ = 0;
  source_ = BeaconConfigSource::defaults;
  signatureStatus_ = BeaconSignatureStatus::notConfigured;
  signatureKeyId_.reset();
  lastReported_.reset();
  exposureInFlight_ = false;
  store_->set(options_.snapshotKey,
              std::string(R"({"values":{},"experiments":[],"etag":null,"fetchedAt":0})"));
  emit();
}

void BeaconRemoteConfig::dispose() noexcept {
  if (disposed_) return;
  ++generation_;
  refreshTimer_.cancel();
  exposureTimer_.cancel();
  disposed_ = true;
  valueStream_.close();
  ChangeNotifier::dispose();
}

}  // namespace beacon
