// The remote configuration: values and experiment assignments the service computes for this
// installation. Fetched with an entity tag, accepted only after the signature check, kept as
// a stored snapshot for the next start (restored only after verifying its signature again),
// refreshed every 300 s in the foreground; each new set of assignments is reported once as
// an exposure, from a bounded persistent queue with back-off. Loop thread only; created and
// driven by BeaconClient through a shared_ptr (running work keeps it alive).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beacon_updates/beacon_config.h"
#include "beacon_updates/signature.h"
#include "beacon_updates/util.h"
#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace beacon {

class BeaconStore;
class BeaconTransport;

enum class BeaconConfigSource { defaults, cache, remote };
// "BeaconConfigSource.<member>".
std::string toString(BeaconConfigSource source);

struct BeaconExperiment {
  std::string key;
  std::string variant;
  bool operator==(const BeaconExperiment&) const = default;
};

struct RemoteConfigOptions {
  std::string configUrl;    // base + "/beacon/config/" + app id
  std::string snapshotKey;  // "beacon." + app id + ".config.v1"
  std::string exposureKey;  // "beacon." + app id + ".exposures.v1"
  std::shared_ptr<const ui::Json> defaultValues;  // an object; null means empty
  ui::Duration refreshInterval = std::chrono::seconds(300);
  ui::Duration exposureTick = std::chrono::seconds(10);
  ConfigSignaturePolicy signaturePolicy{std::nullopt, false};
};

inline constexpr std::size_t kMaxPendingExposures = 50;
inline constexpr std::size_t kMaxDeliveredSignatures = 100;

class BeaconRemoteConfig final : public ui::ChangeNotifier,
                                 public std::enable_shared_from_this<BeaconRemoteConfig> {
 public:
  static std::shared_ptr<BeaconRemoteConfig> create(BeaconContextProvider context,
                                                    BeaconErrorSink onError,
                                                    RemoteConfigOptions options,
                                                    std::shared_ptr<BeaconStore> store,
                                                    std::shared_ptr<BeaconTransport> transport);
  ~BeaconRemoteConfig() override;

  // Fetches now (or joins the running fetch). True when the fetched configuration changed
  // the held values or experiments; false after dispose, on 304 and on every failure (which
  // is reported).
  ui::Future<bool> refresh();
  // Restores the stored snapshot and the exposure queue (once, during the client's boot).
  ui::Future<void> load();
  // Once: first refresh, first exposure send, and in the foreground the periodic timers.
  void start(bool foreground);
  void setForeground(bool foreground);
  // Drops the held configuration (every user change); pending exposures stay.
  void reset();
  // Sends the oldest pending exposure when one is due: 1 when delivered, else 0.
  ui::Future<int> flushExposures();
  void dispose() noexcept override;

  // The defaults overlaid with the remote values.
  ui::Json values() const;
  const std::vector<BeaconExperiment>& experiments() const { return experiments_; }
  BeaconConfigSource source() const { return source_; }
  BeaconSignatureStatus signatureStatus() const { return signatureStatus_; }
  const std::optional<std::string>& signatureKeyId() const { return signatureKeyId_; }
  const std::optional<std::string>& etag() const { return etag_; }
  std::int64_t fetchedAt() const { return fetchedAt_; }
  // Broadcast: the merged values after every change.
  ui::Stream<ui::Json> valueStream() const { return valueStream_.stream(); }
  std::size_t pendingExposureCount() const;
  const std::vector<std::string>& deliveredSignatures() const { return delivered_; }

  struct Exposure;

 private:
  BeaconRemoteConfig(BeaconContextProvider context, BeaconErrorSink onError,
                     RemoteConfigOptions options, std::shared_ptr<BeaconStore> store,
                     std::shared_ptr<BeaconTransport> transport);
  ui::Future<bool> fetch(std::uint64_t generation);
  bool apply(const ui::Json& values, std::vector<BeaconExperiment> experiments);
  ui::Future<void> restore(ui::Json snapshot, std::uint64_t generation);
  void queueExposure();
  void storeSnapshot(const std::string& document);
  void storeExposures();
  void emit();
  void startTimers();
  void sendExposuresSoon();

  BeaconContextProvider context_;
  BeaconErrorSink onError_;
  RemoteConfigOptions options_;
  std::shared_ptr<BeaconStore> store_;
  std::shared_ptr<BeaconTransport> transport_;
  std::unique_ptr<ui::Json> defaults_;
  std::unique_ptr<ui::Json> remote_;
  std::vector<BeaconExperiment> experiments_;
  std::optional<std::string> etag_;
  std::int64_t fetchedAt_ = 0;
  BeaconConfigSource source_ = BeaconConfigSource::defaults;
  BeaconSignatureStatus signatureStatus_ = BeaconSignatureStatus::notConfigured;
  std::optional<std::string> signatureKeyId_;
  std::uint64_t generation_ = 0;
  std::optional<ui::Future<bool>> inFlight_;
  bool started_ = false;
  bool foreground_ = false;
  bool disposed_ = false;
  std::vector<Exposure> pending_;
  std::vector<std::string> delivered_;
  std::optional<std::string> lastReported_;
  bool exposureInFlight_ = false;
  std::int64_t exposureNextAttempt_ = 0;
  ui::Timer refreshTimer_;
  ui::Timer exposureTimer_;
  ui::StreamController<ui::Json> valueStream_ = ui::StreamController<ui::Json>::broadcastController();
};

// The experiments of a configuration document's "experiments" member: items whose "key"
// and "variant" are non-empty texts, in order; anything but an array gives none.
std::vector<BeaconExperiment> parseExperiments(const ui::Json& experiments);
// For every experiment in order "key=variant", joined by ",".
std::string assignmentSignature(const std::vector<BeaconExperiment>& experiments);

}  // namespace beacon
