#include "app/services/beacon/beacon_boot.h"

#include <nlohmann/json.hpp>

#include "app/config/build_config.h"
#include "app/services/beacon/beacon_build_config.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"

namespace hf {

beacon::BeaconConfig beaconConfig() {
  beacon::BeaconConfig config;
  config.baseUrl = beacon_build_config::kBaseUrl;
  config.appId = "hoopforge";
  config.defaultValues = nullptr;  // an empty map
  config.appVersion = build_config::kClientVersion;
  config.redactionKeys = {};
  config.eventIdentityMode = beacon::BeaconEventIdentityMode::context;
  config.signingPublicKey = std::string(beacon_build_config::kSigningKey);
  config.signatureRequired = true;
  config.refreshInterval = std::chrono::seconds(300);
  config.exposureTick = std::chrono::seconds(10);
  config.eventQueueLimit = 500;
  config.eventBatchSize = 100;
  config.eventAttemptLimit = 10;
  config.eventFlushInterval = std::chrono::seconds(10);
  config.requestTimeout = std::chrono::seconds(10);
  config.updates = beacon::BeaconUpdatesOptions{
      .reportEventName = "beacon_update",
      .useUpdaterBackendWhenMissing = true,
      .backend = std::make_shared<beacon::UnavailableCodePushBackend>(),
  };
  config.onError = [](std::exception_ptr error, const std::string&) {
    ui::logTagged("beacon", ui::describeException(error));
  };
  return config;
}

std::string beaconUpdateStateLine(const beacon::BeaconUpdateState& state) {
  const auto patch = [](const std::optional<std::int64_t>& value) {
    return value ? ui::Json(*value) : ui::Json(nullptr);
  };
  ui::Json line = ui::Json::object();
  line["build"] = std::string(build_config::kBuildId) + " \u00b7 " + build_config::kBuildTime;
  line["available"] = state.isAvailable;
  line["phase"] = beacon::phaseName(state.phase);
  line["currentPatch"] = patch(state.currentPatch);
  line["nextPatch"] = patch(state.nextPatch);
  return "HF_BEACON_OTA " + ui::jsonEncode(line);
}

bool startBeacon(beacon::BeaconClient::Services services) {
  const std::shared_ptr<beacon::BeaconClient> client =
      beacon::BeaconClient::start(beaconConfig(), std::move(services));
  client->updates()
      .stateStream()
      .listen([](const beacon::BeaconUpdateState& state) { ui::debugPrint(beaconUpdateStateLine(state)); })
      .detach();
  return true;
}

}  // namespace hf
