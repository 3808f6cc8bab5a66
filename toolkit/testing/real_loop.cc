#include "toolkit/testing/real_loop.h"

#include "toolkit/foundation/check.h"

namespace ui::testing {

bool runLoopUntil(GLibEventLoop& loop, const std::function<bool()>& predicate,
                  Duration realTimeout) {
  if (predicate()) return true;
  bool expired = false;
  const TimerId timer = loop.addTimer(realTimeout, [&expired] { expired = true; }, false);
  while (!predicate() && !expired) loop.iterate(true);
  loop.cancelTimer(timer);
  return predicate();
}

GLibEventLoop& currentRealLoop() {
  auto* loop = dynamic_cast<GLibEventLoop*>(&EventLoop::current());
  HF_CHECK(loop != nullptr);
  return *loop;
}

void RealLoop::runFor(Duration duration) {
  runLoopUntil(loop_, [] { return false; }, duration);
}

}  // namespace ui::testing
