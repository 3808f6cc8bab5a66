#include "beacon_updates/client.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "beacon_updates/events.h"
#include "beacon_updates/lifecycle.h"
#include "beacon_updates/remote_config.h"
#include "beacon_updates/signature.h"
#include "beacon_updates/storage.h"
#include "beacon_updates/transport.h"
#include "beacon_updates/updates.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/utf.h"
#include "toolkit/net/soup_http_transport.h"

namespace beacon {
namespace {

constexpr char kLegacyDeviceIdKey[] = "beacon.device-id";

std::shared_ptr<BeaconClient>& slot() {
  static std::shared_ptr<BeaconClient> held;
  return held;
}

std::optional<std::string> environmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && value[0]) return std::string(value);
  }
  return std::nullopt;
}

std::string trimmedBase(const std::string& baseUrl) { return trimTrailingSlashes(ui::trim(baseUrl)); }

}  // namespace

std::shared_ptr<BeaconClient> BeaconClient::start(BeaconConfig config, Services services) {
  std::shared_ptr<BeaconClient>& held = slot();
  const std::string appId = ui::trim(config.appId);
  const std::string baseUrl = trimmedBase(config.baseUrl);
  if (held && !held->disposed_ && held->appId_ == appId && held->baseUrl_ == baseUrl) return held;
  const std::shared_ptr<BeaconClient> previous = std::move(held);
  held.reset();
  if (previous) reportFailures(previous->dispose(), config.onError);
  held = std::shared_ptr<BeaconClient>(new BeaconClient(std::move(config), std::move(services)));
  held->ready_ = held->boot();
  return held;
}

void BeaconClient::syncUser(std::optional<std::string> userId) {
  const std::shared_ptr<BeaconClient> held = slot();
  if (!held) return;
  if (userId) {
    held->setUser(*userId);
  } else {
    held->clearUser();
  }
}

std::shared_ptr<BeaconClient> BeaconClient::current() { return slot(); }

ui::Future<void> BeaconClient::shutdown() {
  const std::shared_ptr<BeaconClient> held = std::move(slot());
  slot().reset();
  if (!held) return ui::Future<void>::value();
  return held->dispose();
}

BeaconClient::BeaconClient(BeaconConfig config, Services services)
    : settings_(std::move(config)),
      appId_(ui::trim(settings_.appId)),
      baseUrl_(trimmedBase(settings_.baseUrl)),
      locale_(services.locale ? std::move(services.locale) : environmentLocale) {
  settings_.appVersion = trimToNull(settings_.appVersion);
  const BeaconErrorSink sink = settings_.onError;
  lifecycle_ = services.lifecycle ? std::move(services.lifecycle)
                                  : std::make_shared<ToolkitBeaconLifecycle>();
  std::shared_ptr<ui::HttpTransport> http =
      services.http ? std::move(services.http) : std::make_shared<ui::SoupHttpTransport>();
  std::shared_ptr<BeaconStorage> storage =
      services.storage ? std::move(services.storage)
                       : std::make_shared<FileBeaconStorage>(FileBeaconStorage::defaultPath());
  store_ = BeaconStore::create(std::move(storage), sink);
  transport_ = std::make_shared<BeaconTransport>(std::move(http), settings_.requestTimeout);

  const std::string prefix = "beacon." + appId_;
  // The parts reach the client through a weak handle, filled once shared ownership exists:
  // they may outlive it briefly.
  const auto weakSlot = std::make_shared<std::weak_ptr<BeaconClient>>();
  const BeaconContextProvider context = [weakSlot]() {
    if (auto self = weakSlot->lock()) return self->context();
    return BeaconContext{};
  };

  RemoteConfigOptions remote;
  remote.configUrl = baseUrl_ + "/beacon/config/" + appId_;
  remote.snapshotKey = prefix + ".config.v1";
  remote.exposureKey = prefix + ".exposures.v1";
  remote.defaultValues = settings_.defaultValues;
  remote.refreshInterval = settings_.refreshInterval;
  remote.exposureTick = settings_.exposureTick;
  remote.signaturePolicy = ConfigSignaturePolicy(settings_.signingPublicKey, settings_.signatureRequired);
  config_ = BeaconRemoteConfig::create(context, sink, std::move(remote), store_, transport_);

  EventTrackerOptions events;
  events.trackUrl = baseUrl_ + "/beacon/track/" + appId_;
  events.queueKey = prefix + ".events.v1";
  events.identityMode = settings_.eventIdentityMode;
  events.flushInterval = settings_.eventFlushInterval;
  events.batchSize = settings_.eventBatchSize;
  events.queueLimit = settings_.eventQueueLimit;
  events.attemptLimit = settings_.eventAttemptLimit;
  events.redactionKeys = settings_.redactionKeys;
  events_ = BeaconEventTracker::create(context, [] { return true; }, sink, std::move(events),
                                       store_, transport_);

  updates_ = BeaconUpdates::create(sink, settings_.updates,
                                   [weakSlot](const std::string& name, const BeaconProps& props) {
                                     auto self = weakSlot->lock();
                                     if (self && !self->disposed_) self->events_->track(name, props);
                                   });
  contextSlot_ = weakSlot;

  if (!settings_.appVersion) {
    onError(std::make_exception_ptr(ui::StateError(
        "Beacon: no appVersion given; version targeting and version slices will not match this "
        "install")));
  }
}

BeaconClient::~BeaconClient() = default;

void BeaconClient::onError(std::exception_ptr error) const { report(settings_.onError, std::move(error)); }

BeaconContext BeaconClient::context() {
  BeaconContext context;
  context.appVersion = settings_.appVersion;
  if (!languageCached_) {
    try {
      const std::optional<std::string> locale = locale_();
      language_ = locale ? languageTagOf(*locale) : std::nullopt;
      languageCached_ = language_.has_value();
    } catch (...) {
      language_.reset();
    }
  }
  context.language = language_;
  context.deviceId = deviceId_;
  if (userSet_) context.userId = userId_;
  return context;
}

ui::Future<void> BeaconClient::boot() {
  const auto self = shared_from_this();
  *contextSlot_ = self;
  co_await ui::Future<void>::value();  // the rest runs once the current synchronous work ended
  std::exception_ptr failure;
  try {
    if (!disposed_) co_await lifecycle_->ready();
    if (disposed_) {
      booted_ = true;
      started_.complete();
      co_return;
    }
    const std::string prefix = "beacon." + appId_;
    const std::string deviceKey = prefix + ".device-id";
    std::vector<std::string> keys{deviceKey,
                                  std::string(kLegacyDeviceIdKey),
                                  prefix + ".config.v1",
                                  prefix + ".exposures.v1",
                                  prefix + ".exposures.v1.delivered",
                                  prefix + ".events.v1"};
    co_await store_->preload(std::move(keys));
    if (disposed_) {
      booted_ = true;
      started_.complete();
      co_return;
    }
    if (!deviceId_) {
      std::optional<std::string> stored = store_->get(deviceKey);
      if (!stored) stored = store_->get(kLegacyDeviceIdKey);
      deviceId_ = trimToNull(stored);
      if (!deviceId_) {
        deviceId_ = newUuid();
        store_->set(deviceKey, *deviceId_);
      }
    }
    co_await events_->load();
    co_await config_->load();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    onError(failure);
    if (!deviceId_) deviceId_ = newUuid();
    events_->load().ignore();
  }
  booted_ = true;
  if (disposed_) {
    started_.complete();
    co_return;
  }
  const ui::Future<void> running = startAfterFirstFrame();
  running.onComplete([self](const ui::Future<void>& done) {
    if (auto error = done.errorOrNull()) self->onError(error);
    if (!self->started_.isCompleted()) self->started_.complete();
  });
}

ui::Future<void> BeaconClient::startAfterFirstFrame() {
  const auto self = shared_from_this();
  co_await lifecycle_->waitForFirstFrame();
  if (disposed_) co_return;
  const bool foreground = lifecycle_->isForeground();
  config_->start(foreground);
  events_->start(foreground);
  std::weak_ptr<BeaconClient> weak = self;
  lifecycleListener_ = lifecycle_->addListener([weak](bool isForeground) {
    auto client = weak.lock();
    if (!client) return;
    try {
      client->onLifecycle(isForeground);
    } catch (...) {
      client->onError(std::current_exception());
    }
  });
  launchTimer_ = ui::Timer::run(std::chrono::seconds(3), [weak] {
    auto client = weak.lock();
    if (!client || client->disposed_) return;
    reportFailures(client->updates_->reportLaunch(), client->settings_.onError);
  });
}

void BeaconClient::onLifecycle(bool foreground) {
  if (disposed_) return;
  config_->setForeground(foreground);
  events_->setForeground(foreground);
  if (!foreground) reportFailures(store_->flush(), settings_.onError);
}

void BeaconClient::setUser(const std::string& userId) {
  if (disposed_) return;
  userSet_ = true;
  userId_ = trimToNull(userId);
  reportFailures(userChanged(), settings_.onError);
}

void BeaconClient::clearUser() {
  if (disposed_) return;
  userSet_ = true;
  userId_.reset();
  reportFailures(userChanged(), settings_.onError);
}

ui::Future<bool> BeaconClient::userChanged() {
  if (disposed_) return ui::Future<bool>::value(false);
  config_->reset();
  if (!booted_) return ui::Future<bool>::value(false);
  return config_->refresh();
}

ui::Future<void> BeaconClient::dispose() {
  if (!disposing_) disposing_ = runDispose();
  return *disposing_;
}

ui::Future<void> BeaconClient::runDispose() {
  const auto self = shared_from_this();
  disposed_ = true;
  std::exception_ptr failure;
  try {
    lifecycleListener_.reset();
    launchTimer_.cancel();
    config_->dispose();
    co_await ui::Future<void>::value();  // pending work runs one turn
    const std::function<ui::Future<int>()> nothingSent = [] { return ui::Future<int>::value(0); };
    const ui::Future<int> flushed = ui::timeout(events_->flush(), std::chrono::seconds(3), nothingSent);
    co_await flushed;
    events_->dispose();
    co_await store_->close();
    updates_->dispose();
    lifecycle_->dispose();
    transport_->close();
    // Work still waiting on the lifecycle (a first frame that never came) holds this client;
    // letting go of the lifecycle lets that work and the client go with it.
    lifecycle_.reset();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) onError(failure);
  if (!started_.isCompleted()) started_.complete();
}

}  // namespace beacon
