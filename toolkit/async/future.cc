#include "toolkit/async/future.h"

#include <cstdio>
#include <typeinfo>

#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/check.h"

namespace ui {
namespace {

UncaughtErrorHandler& handler() {
  static UncaughtErrorHandler installed;
  return installed;
}

}  // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler next) {
  return std::exchange(handler(), std::move(next));
}

void reportUncaughtError(std::exception_ptr error) noexcept {
  try {
    if (const auto& fn = handler()) {
      fn(error);
      return;
    }
    std::fprintf(stderr, "[async] uncaught error: %s\n", describeException(error).c_str());
  } catch (...) {
    std::fprintf(stderr, "[async] the uncaught error handler threw\n");
  }
}

std::string describeException(const std::exception_ptr& error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

TimeoutError::TimeoutError(Duration after)
    : std::runtime_error("Timed out after " + std::to_string(after.count() / 1000) + " ms"),
      after_(after) {}

namespace detail {

void futureCompletedTwice() {
  HF_DCHECK(!"a future was completed twice");
}

// Listeners and waiters handed to one microtask. Waiters that never ran (the loop dropped
// the task) are destroyed with it.
struct FutureCore::Batch {
  std::vector<Entry> entries;
  bool ran = false;
  ~Batch() {
    if (ran) return;
    for (auto& entry : entries) {
      if (entry.waiter) entry.waiter.destroy();
    }
  }
};

FutureCore::~FutureCore() {
  // Never completed and nobody can complete it any more: its waiters would never resume.
  for (auto& entry : entries_) {
    if (entry.waiter) entry.waiter.destroy();
  }
}

void FutureCore::addListener(std::function<void()> listener) {
  handled_ = true;
  std::vector<Entry> one;
  one.push_back(Entry{std::move(listener), {}});
  if (completed_) return schedule(std::move(one));
  entries_.push_back(std::move(one.front()));
}

void FutureCore::addWaiter(std::coroutine_handle<> waiter) {
  handled_ = true;
  if (completed_) return schedule({Entry{nullptr, waiter}});
  entries_.push_back(Entry{nullptr, waiter});
}

void FutureCore::markCompleted(std::exception_ptr error) {
  HF_DCHECK(!completed_);
  completed_ = true;
  error_ = std::move(error);
  if (!entries_.empty()) schedule(std::exchange(entries_, {}));
  if (error_ && !handled_) {
    EventLoop::current().scheduleMicrotask([self = shared_from_this()] {
      if (!self->handled_) {
        self->handled_ = true;
        reportUncaughtError(self->error_);
      }
    });
  }
}

void FutureCore::schedule(std::vector<Entry> entries) {
  auto batch = std::make_shared<Batch>();
  batch->entries = std::move(entries);
  EventLoop::current().scheduleMicrotask([self = shared_from_this(), batch] {
    batch->ran = true;
    for (auto& entry : batch->entries) {
      if (entry.waiter) {
        entry.waiter.resume();
      } else {
        try {
          entry.listener();
        } catch (...) {
          reportUncaughtError(std::current_exception());
        }
      }
    }
  });
}

}  // namespace detail

Future<void> wait(std::vector<Future<void>> futures) {
  struct Gather {
    Completer<void> result;
    std::exception_ptr firstError;
    size_t remaining = 0;
  };
  auto gather = std::make_shared<Gather>();
  gather->remaining = futures.size();
  Future<void> out = gather->result.future();
  if (futures.empty()) gather->result.complete();
  for (auto& f : futures) {
    f.onComplete([gather](const Future<void>& done) {
      if (auto error = done.errorOrNull(); error && !gather->firstError) {
        gather->firstError = error;
      }
      if (--gather->remaining > 0) return;
      if (gather->firstError) return gather->result.completeError(gather->firstError);
      gather->result.complete();
    });
  }
  return out;
}

namespace detail {

std::uint64_t startDelay(Duration delay, std::function<void()> fn) {
  return EventLoop::current().addTimer(delay, std::move(fn), false);
}

void cancelDelay(std::uint64_t timerId) {
  if (auto* loop = EventLoop::currentOrNull()) loop->cancelTimer(timerId);
}

}  // namespace detail

Future<void> delayed(Duration delay) {
  Completer<void> completer;
  detail::startDelay(delay, [completer] { completer.complete(); });
  return completer.future();
}

}  // namespace ui
