// The "beacon" boot step: configures and starts the client of the remote-configuration,
// event and update service, and writes each update state it publishes to the debug log.
// The client's own work runs in the background after the step returns. Loop thread only.
#pragma once

#include <string>

#include "beacon_updates/client.h"
#include "beacon_updates/updates.h"

namespace hf {

// This build's settings: the service address and signing key of the build, app id
// "hoopforge", version "2.0.9", signature required, 300 s and 10 s intervals, event limits
// 500/100/10, a 10 s request time limit, the "beacon_update" report event without code push,
// and a sink that writes "[beacon] <error>" to the debug log.
beacon::BeaconConfig beaconConfig();

// "HF_BEACON_OTA " and the JSON text {"build", "available", "phase", "currentPatch",
// "nextPatch"}; "build" is the build id and the build time joined by " · ".
std::string beaconUpdateStateLine(const beacon::BeaconUpdateState& state);

// Starts (or keeps) the process's client, follows its update states for the rest of the
// process and returns true without waiting. A failure to build the configuration or start
// the client is thrown to the boot step's wrapper. `services` replaces the production
// transport, storage or lifecycle (tests).
bool startBeacon(beacon::BeaconClient::Services services = {});

}  // namespace hf
