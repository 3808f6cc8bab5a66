#include "app/services/push_ask.h"

namespace hf {

ui::Future<PushAskOutcome> PushAsk::maybeAsk(PushAskMoment /*moment*/) {
  return ui::Future<PushAskOutcome>::value(PushAskOutcome::skipped);
}

PushAsk& pushAsk() {
  static PushAsk* ask = new PushAsk();
  return *ask;
}

}  // namespace hf
