// Whether the game server's offseason is running and when it is expected to end. Read once
// shortly after the first build, then again (bypassing the read cache) on the state hub's
// offseason updates and resyncs. When a successful read sees the offseason end, the season
// turnover is announced on the state connection, which makes the app read everything again.
// Loop thread only; overtaken reads are dropped by a generation counter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

class StateConnection;
class StateUpdatesHandle;

// "/season/GetOffseasonState".
struct OffseasonState {
  bool isInProgress = false;
  std::optional<std::string> estimatedAt;
  static OffseasonState fromJson(const ui::Json& value);
};

struct OffseasonProgress {
  bool isInProgress = false;
  std::optional<std::string> estimatedAt;
  std::optional<std::string> failure;  // the last failed read's one-line text
  bool operator==(const OffseasonProgress&) const = default;
};

// The cached read; `force` bypasses a held value.
ui::Future<OffseasonState> getOffseasonState(bool force);

using OffseasonStateReader = std::function<ui::Future<OffseasonState>(bool force)>;
extern const ui::Provider<OffseasonStateReader> offseasonStateReaderProvider;
// False; overridden with true, the progress always shows the offseason in progress.
extern const ui::Provider<bool> offseasonForcedProvider;

class OffseasonNotifier : public ui::Notifier<OffseasonProgress> {
 public:
  OffseasonNotifier();
  ~OffseasonNotifier() override;
  OffseasonProgress build() override;
  void read(bool force = false);

 private:
  OffseasonProgress forcedView(const OffseasonProgress& value) const;

  std::uint64_t generation_ = 0;
  bool started_ = false;
  std::unique_ptr<StateUpdatesHandle> updates_;
  StateConnection* connection_ = nullptr;
  OffseasonStateReader read_;
  bool forced_ = false;
  OffseasonProgress last_;
};

extern const ui::NotifierProvider<OffseasonNotifier> offseasonProvider;

}  // namespace hf
