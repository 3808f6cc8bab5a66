// The settings of the update package (BeaconConfig, fixed by the start-up), the request
// context every request carries (BeaconContext) and the request headers built from it.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beacon_updates/util.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"
#include "toolkit/net/http_headers.h"

namespace beacon {

class BeaconCodePushBackend;

// Where the identity sent with event batches comes from.
enum class BeaconEventIdentityMode { context };
// "BeaconEventIdentityMode.context".
std::string toString(BeaconEventIdentityMode mode);

struct BeaconUpdatesOptions {
  // Name of the tracked event that reports update stages.
  std::string reportEventName = "beacon_update";
  // Reach the outside code-push updater when no backend is given (no updater is linked into
  // this build, so the unavailable backend stands in).
  bool useUpdaterBackendWhenMissing = true;
  std::shared_ptr<BeaconCodePushBackend> backend;
};

struct BeaconConfig {
  std::string baseUrl;  // https origin (and optional path) of the service
  std::string appId;
  // Lowest layer of the remote values: an object; null means empty.
  std::shared_ptr<const ui::Json> defaultValues;
  std::optional<std::string> appVersion;
  std::vector<std::string> redactionKeys;
  BeaconEventIdentityMode eventIdentityMode = BeaconEventIdentityMode::context;
  // Standard Base64 of the service's 32-byte Ed25519 public key.
  std::optional<std::string> signingPublicKey;
  bool signatureRequired = true;
  ui::Duration refreshInterval = std::chrono::seconds(300);
  ui::Duration exposureTick = std::chrono::seconds(10);
  int eventQueueLimit = 500;
  int eventBatchSize = 100;
  int eventAttemptLimit = 10;
  ui::Duration eventFlushInterval = std::chrono::seconds(10);
  ui::Duration requestTimeout = std::chrono::seconds(10);
  BeaconUpdatesOptions updates;
  // Receives every failure of the package; must not throw (what it throws is swallowed).
  BeaconErrorSink onError;
};

// The request context, built afresh for every request.
struct BeaconContext {
  std::string platform = "linux";
  std::optional<std::string> appVersion;
  std::optional<std::string> osVersion;
  std::optional<std::string> language;
  std::optional<std::string> deviceId;
  std::optional<std::string> userId;
  std::map<std::string, std::string> attributes;
};
using BeaconContextProvider = std::function<BeaconContext()>;

// The headers of a configuration fetch, in order: Accept, X-Beacon-Platform,
// X-Beacon-App-Version, X-Beacon-Os-Version, X-Beacon-Language, Beacon-Device-Id,
// Beacon-User-Id, X-Beacon-User-Attributes, If-None-Match. Absent or empty values send
// nothing; a value outside printable ASCII is left out and reported (std::invalid_argument
// "Beacon: <name> is not ASCII and was not sent").
ui::HttpHeaders configRequestHeaders(const BeaconContext& context,
                                     const std::optional<std::string>& etag,
                                     const BeaconErrorSink& onError);

// The JSON text of `attributes` with every UTF-16 code unit above 126 written as \uXXXX.
std::string encodeAttributes(const std::map<std::string, std::string>& attributes);

// The language tag of a POSIX locale name ("en_US.UTF-8" -> "en-US"); nothing for "C",
// "POSIX", "und" or an empty name.
std::optional<std::string> languageTagOf(const std::string& localeName);

}  // namespace beacon
