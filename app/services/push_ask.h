// The ask to turn on push notifications at a few moments (after a lineup, a bid, following a
// match). This desktop build has no device push notifications: every ask completes at once as
// skipped without showing anything. One process-wide object; loop thread only.
#pragma once

#include "toolkit/async/future.h"

namespace hf {

enum class PushAskMoment { lineup, bid, followMatch };
enum class PushAskOutcome { enabled, denied, skipped };

// The device-side permission access; holds nothing on this build.
struct PushAskDevice {};

class PushAsk {
 public:
  explicit PushAsk(PushAskDevice device = {}) : device_(device) {}

  // Completes with skipped at once on this build.
  ui::Future<PushAskOutcome> maybeAsk(PushAskMoment moment);
  // Whether an ask is on screen.
  bool asking() const { return asking_; }

 private:
  PushAskDevice device_;
  bool asking_ = false;
};

// The process-wide ask, created on first use.
PushAsk& pushAsk();

}  // namespace hf
