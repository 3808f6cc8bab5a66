// The event tracker: usage events queued in memory and mirrored to storage, sent oldest first
// in batches to "/beacon/track/<app id>", retried with back-off and dropped after too many
// failures. The queue is bounded (the oldest non-durable events give way; every drop is
// counted and reported) and property values are flattened to texts and redacted before an
// event is queued. Loop thread only; created and driven by BeaconClient through a shared_ptr.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "beacon_updates/beacon_config.h"
#include "beacon_updates/util.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/date_time.h"

namespace beacon {

class BeaconStore;
class BeaconTransport;

// A property value: absent (left out), text, integer, real number, flag or instant.
using BeaconValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, ui::DateTime>;
using BeaconProps = std::vector<std::pair<std::string, BeaconValue>>;

struct EventTrackerOptions {
  std::string trackUrl;  // base + "/beacon/track/" + app id
  std::string queueKey;  // "beacon." + app id + ".events.v1"
  BeaconEventIdentityMode identityMode = BeaconEventIdentityMode::context;
  ui::Duration flushInterval = std::chrono::seconds(10);
  int batchSize = 100;
  int queueLimit = 500;
  int attemptLimit = 10;
  std::vector<std::string> redactionKeys;
};

inline constexpr char kRedacted[] = "[REDACTED]";

// The text a property value is sent as: "3" for 3.0, "2.5", "true", UTC ISO-8601 with
// milliseconds for an instant; nothing for an absent value.
std::optional<std::string> flattenValue(const BeaconValue& value);

// The value as queued. The whole value is "[REDACTED]" when the key is one of `keys` or
// names a secret (token, password, secret, session id, authorization, cookie, API key, in
// any case and spelling with "_", "-" or "."); otherwise e-mail addresses, bearer and JSON
// web tokens and "name=value" pairs with a secret name inside the text are redacted.
std::string redactProperty(const std::string& key, const std::string& value,
                           const std::set<std::string>& keys);

class BeaconEventTracker : public std::enable_shared_from_this<BeaconEventTracker> {
 public:
  using ConsentTest = std::function<bool()>;

  static std::shared_ptr<BeaconEventTracker> create(BeaconContextProvider context,
                                                    ConsentTest hasConsent,
                                                    BeaconErrorSink onError,
                                                    EventTrackerOptions options,
                                                    std::shared_ptr<BeaconStore> store,
                                                    std::shared_ptr<BeaconTransport> transport);
  ~BeaconEventTracker();
  BeaconEventTracker(const BeaconEventTracker&) = delete;
  BeaconEventTracker& operator=(const BeaconEventTracker&) = delete;

  // Queues an event; true when it is queued (false after dispose, for an empty name, without
  // consent, or when the full queue holds only durable events). Never throws.
  bool track(const std::string& eventName, const BeaconProps& props = {});
  // Restores the stored queue (once, during boot); events tracked earlier are kept behind it.
  ui::Future<void> load();
  // Once, after the first frame.
  void start(bool foreground);
  void setForeground(bool foreground);
  // Sends one batch when one is due; the number of events the service accepted.
  ui::Future<int> flush();
  void dispose() noexcept;

  std::size_t queueLength() const;
  // Events that the queue limit pushed out since construction.
  std::uint64_t droppedCount() const { return dropped_; }
  // The stored JSON form of the queue, oldest first.
  std::string queueJson() const;
  bool disposed() const { return disposed_; }

  struct QueuedEvent;

 private:
  BeaconEventTracker(BeaconContextProvider context, ConsentTest hasConsent,
                     BeaconErrorSink onError, EventTrackerOptions options,
                     std::shared_ptr<BeaconStore> store, std::shared_ptr<BeaconTransport> transport);
  enum class TrimMode { onTrack, onLoad };
  void trim(TrimMode mode);
  void persist();
  void retryBookkeeping(const std::set<std::string>& ids, std::optional<int> status);
  void flushSoon();
  void applyForeground(bool foreground);

  BeaconContextProvider context_;
  ConsentTest hasConsent_;
  BeaconErrorSink onError_;
  EventTrackerOptions options_;
  std::shared_ptr<BeaconStore> store_;
  std::shared_ptr<BeaconTransport> transport_;
  std::set<std::string> redact_;
  std::vector<QueuedEvent> queue_;
  bool loaded_ = false;
  bool started_ = false;
  bool disposed_ = false;
  bool flushInFlight_ = false;
  std::int64_t nextAttempt_ = 0;
  ui::Timer flushTimer_;
  std::uint64_t generation_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace beacon
