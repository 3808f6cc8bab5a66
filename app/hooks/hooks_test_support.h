// Test support for the hooks tests: a loader whose answers the test gives by hand. Not part of
// the library.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/future.h"

namespace hf::testing {

inline void flush() {
  static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
}

// Records each call's argument and hands out a future the test completes later.
template <class T, class Arg = std::string>
class ManualLoader {
 public:
  ui::Future<T> operator()(Arg arg) {
    args.push_back(std::move(arg));
    pending.emplace_back();
    return pending.back().future();
  }
  void complete(std::size_t index, T value) { pending.at(index).complete(std::move(value)); }
  void fail(std::size_t index) {
    pending.at(index).completeError(std::make_exception_ptr(std::runtime_error("read failed")));
  }
  std::size_t calls() const { return args.size(); }

  std::vector<Arg> args;
  std::deque<ui::Completer<T>> pending;
};

}  // namespace hf::testing
