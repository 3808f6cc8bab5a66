// BeaconClient: the composition root of the update package. One per process (a static slot),
// created by the start-up with a BeaconConfig, told which user is signed in, and owner of the
// store, the transport, the remote configuration, the event tracker, the update monitor and
// the lifecycle hook. It builds the request context every request carries and is the one
// place where failures are reported: no operation throws to its caller. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "beacon_updates/beacon_config.h"
#include "beacon_updates/util.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/subscription.h"

namespace ui {
class HttpTransport;
}  // namespace ui

namespace beacon {

class BeaconEventTracker;
class BeaconLifecycle;
class BeaconRemoteConfig;
class BeaconStorage;
class BeaconStore;
class BeaconTransport;
class BeaconUpdates;

class BeaconClient : public std::enable_shared_from_this<BeaconClient> {
 public:
  // What the client talks to; each null member gets the production one (libsoup HTTP, the
  // state file of FileBeaconStorage, the app's lifecycle, the locale of the environment).
  struct Services {
    std::shared_ptr<ui::HttpTransport> http;
    std::shared_ptr<BeaconStorage> storage;
    std::shared_ptr<BeaconLifecycle> lifecycle;
    std::function<std::optional<std::string>()> locale;  // a POSIX locale name
  };

  // The process's client for `config`: the held one when it is not disposed and has the same
  // app id and base address (both trimmed); otherwise the held one is disposed in the
  // background and a new client is created, held and returned. Boot starts as a microtask.
  static std::shared_ptr<BeaconClient> start(BeaconConfig config, Services services = {});
  // Tells the held client (if any) the signed-in user's id; nothing means signed out.
  static void syncUser(std::optional<std::string> userId);
  // The held client, if any.
  static std::shared_ptr<BeaconClient> current();
  // Disposes the held client and empties the slot (app exit, tests).
  static ui::Future<void> shutdown();

  ~BeaconClient();
  BeaconClient(const BeaconClient&) = delete;
  BeaconClient& operator=(const BeaconClient&) = delete;

  void setUser(const std::string& userId);
  void clearUser();

  BeaconRemoteConfig& config() { return *config_; }
  BeaconUpdates& updates() { return *updates_; }
  BeaconEventTracker& events() { return *events_; }
  BeaconStore& store() { return *store_; }

  // Completes when boot has ended (device id known, stored queue and snapshot loaded).
  ui::Future<void> ready() const { return ready_; }
  // Completes when the client runs (after the first frame) or boot/start ended without it.
  ui::Future<void> started() const { return started_.future(); }
  // Once; later calls give the same result. Never fails.
  ui::Future<void> dispose();

  BeaconContext context();
  const std::optional<std::string>& deviceId() const { return deviceId_; }
  const std::string& appId() const { return appId_; }
  const std::string& baseUrl() const { return baseUrl_; }
  bool booted() const { return booted_; }
  bool disposed() const { return disposed_; }

 private:
  BeaconClient(BeaconConfig config, Services services);
  ui::Future<void> boot();
  ui::Future<void> startAfterFirstFrame();
  ui::Future<void> runDispose();
  ui::Future<bool> userChanged();
  void onLifecycle(bool foreground);
  void onError(std::exception_ptr error) const;

  BeaconConfig settings_;
  std::string appId_;
  std::string baseUrl_;
  std::function<std::optional<std::string>()> locale_;
  std::shared_ptr<BeaconLifecycle> lifecycle_;
  std::shared_ptr<BeaconStore> store_;
  std::shared_ptr<BeaconTransport> transport_;
  std::shared_ptr<BeaconRemoteConfig> config_;
  std::shared_ptr<BeaconEventTracker> events_;
  std::shared_ptr<BeaconUpdates> updates_;
  ui::Future<void> ready_;
  ui::Completer<void> started_;
  std::optional<ui::Future<void>> disposing_;
  std::optional<std::string> deviceId_;
  std::optional<std::string> language_;
  bool languageCached_ = false;
  bool userSet_ = false;
  std::optional<std::string> userId_;
  bool booted_ = false;
  bool disposed_ = false;
  std::shared_ptr<std::weak_ptr<BeaconClient>> contextSlot_;
  ui::Subscription lifecycleListener_;
  ui::Timer launchTimer_;
};

}  // namespace beacon
