// Streams of events: StreamController<T> produces, Stream<T> is the listening side, and a
// StreamSubscription is the listener's RAII handle (destroying it cancels).
//
// Events are delivered asynchronously, as microtasks, in the order they were added.
// A single-subscription stream buffers events until its one listener arrives; a broadcast
// stream delivers to the listeners present when the event is added and drops events nobody
// listens to.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/check.h"

namespace ui {

template <class T>
class Stream;
template <class T>
class StreamController;

namespace detail {

template <class S, class D, class F>
Stream<D> deriveStream(Stream<S> source, F forward);

// Listener-side state of one subscription, shared between the controller and the handle.
class SubscriptionCore {
 public:
  virtual ~SubscriptionCore() = default;
  virtual void cancel() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual bool isPaused() const = 0;
};

}  // namespace detail

class [[nodiscard]] StreamSubscription {
 public:
  StreamSubscription() = default;
  explicit StreamSubscription(std::shared_ptr<detail::SubscriptionCore> core)
      : core_(std::move(core)) {}
  StreamSubscription(StreamSubscription&&) noexcept = default;
  StreamSubscription& operator=(StreamSubscription&& other) noexcept {
    if (this != &other) {
      cancel();
      core_ = std::move(other.core_);
    }
    return *this;
  }
  ~StreamSubscription() { cancel(); }

  // Stops delivery; no callback runs after this returns. Idempotent.
  void cancel() noexcept {
    if (auto core = std::exchange(core_, nullptr)) core->cancel();
  }
  // Buffers events until resume().
  void pause() {
    if (core_) core_->pause();
  }
  void resume() {
    if (core_) core_->resume();
  }
  bool isPaused() const { return core_ && core_->isPaused(); }
  bool isActive() const { return static_cast<bool>(core_); }
  // Lets the subscription run for as long as the stream does.
  void detach() { core_.reset(); }

 private:
  std::shared_ptr<detail::SubscriptionCore> core_;
};

namespace detail {

template <class T>
struct StreamCore;

template <class T>
class Subscriber final : public SubscriptionCore,
                         public std::enable_shared_from_this<Subscriber<T>> {
 public:
  struct Done {};
  using Event = std::variant<T, std::exception_ptr, Done>;

  std::function<void(const T&)> onData;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onDone;
  bool cancelOnError = false;
  // The stream stays alive while it has an active listener (broken by cancel or done).
  std::shared_ptr<StreamCore<T>> stream;

  void enqueue(Event event) {
    if (cancelled_) return;
    pending_.push_back(std::move(event));
    scheduleDelivery();
  }

  void cancel() override;
  void pause() override { ++pauseCount_; }
  void resume() override {
    if (pauseCount_ == 0) return;
    if (--pauseCount_ == 0) scheduleDelivery();
  }
  bool isPaused() const override { return pauseCount_ > 0; }
  bool isCancelled() const { return cancelled_; }

 private:
  void scheduleDelivery() {
    if (scheduled_ || pauseCount_ > 0 || pending_.empty()) return;
    scheduled_ = true;
    EventLoop::current().scheduleMicrotask([self = this->shared_from_this()] { self->deliver(); });
  }

  void deliver() {
    scheduled_ = false;
    // Keep the callbacks alive for this round even if a callback cancels.
    auto self = this->shared_from_this();
    while (!cancelled_ && pauseCount_ == 0 && !pending_.empty()) {
      Event event = std::move(pending_.front());
      pending_.pop_front();
      if (auto* data = std::get_if<0>(&event)) {
        if (onData) onData(*data);
      } else if (auto* error = std::get_if<1>(&event)) {
        if (onError) {
          onError(*error);
        } else {
          reportUncaughtError(*error);
        }
        if (cancelOnError) cancel();
      } else {
        auto done = std::move(onDone);
        cancel();
        if (done) done();
      }
    }
  }

  std::deque<Event> pending_;
  int pauseCount_ = 0;
  bool scheduled_ = false;
  bool cancelled_ = false;
};

template <class T>
struct StreamCore {
  bool broadcast = false;
  bool closed = false;
  bool everListened = false;
  std::function<void()> onListen;
  std::function<void()> onCancel;
  std::vector<std::shared_ptr<Subscriber<T>>> subscribers;
  // Events of a single-subscription stream that arrived before its listener.
  std::deque<typename Subscriber<T>::Event> buffer;
  std::vector<Completer<void>> doneWaiters;

  void remove(Subscriber<T>* subscriber) {
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
      if (it->get() == subscriber) {
        subscribers.erase(it);
        if (subscribers.empty() && onCancel) {
          auto callback = onCancel;
          callback();
        }
        return;
      }
    }
  }

  void dispatch(typename Subscriber<T>::Event event) {
    if (subscribers.empty()) {
      if (!broadcast && !everListened) buffer.push_back(std::move(event));
      return;
    }
    if (subscribers.size() == 1) return subscribers.front()->enqueue(std::move(event));
    for (auto& subscriber : subscribers) subscriber->enqueue(event);
  }
};

template <class T>
void Subscriber<T>::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  pending_.clear();
  onData = nullptr;
  onError = nullptr;
  onDone = nullptr;
  if (auto core = std::move(stream)) core->remove(this);
}

}  // namespace detail

template <class T>
class Stream {
 public:
  Stream() = default;

  // Listens; the returned handle cancels on destruction. A single-subscription stream may
  // be listened to once (a second listen is a broken contract). An error with no onError
  // goes to the uncaught error handler.
  StreamSubscription listen(std::function<void(const T&)> onData,
                            std::function<void(std::exception_ptr)> onError = nullptr,
                            std::function<void()> onDone = nullptr,
                            bool cancelOnError = false) const {
    return StreamSubscription(
        subscribe(std::move(onData), std::move(onError), std::move(onDone), cancelOnError));
  }

  bool isBroadcast() const { return core_ && core_->broadcast; }
  bool valid() const { return static_cast<bool>(core_); }

  // The first event (or its error); fails with std::logic_error when the stream ends empty.
  Future<T> first() const {
    Completer<T> completer;
    auto self = std::make_shared<std::weak_ptr<detail::Subscriber<T>>>();
    auto finish = [self] {
      if (auto subscriber = self->lock()) subscriber->cancel();
    };
    *self = subscribe(
        [completer, finish](const T& value) {
          completer.complete(value);
          finish();
        },
        [completer, finish](std::exception_ptr error) {
          completer.completeError(error);
          finish();
        },
        [completer] {
          completer.completeError(std::logic_error("Bad state: the stream has no elements"));
        },
        false);
    return completer.future();
  }

  // A stream of fn(event) for each event; errors and the end pass through.
  template <class F>
  auto map(F fn) const -> Stream<std::invoke_result_t<F, const T&>>;
  // A stream of the events for which pred(event) holds.
  Stream where(std::function<bool(const T&)> pred) const;

 private:
  std::shared_ptr<detail::Subscriber<T>> subscribe(std::function<void(const T&)> onData,
                                                   std::function<void(std::exception_ptr)> onError,
                                                   std::function<void()> onDone,
                                                   bool cancelOnError) const {
    HF_DCHECK(core_);
    HF_DCHECK(core_->broadcast || !core_->everListened);
    auto subscriber = std::make_shared<detail::Subscriber<T>>();
    subscriber->onData = std::move(onData);
    subscriber->onError = std::move(onError);
    subscriber->onDone = std::move(onDone);
    subscriber->cancelOnError = cancelOnError;
    subscriber->stream = core_;
    const bool first = core_->subscribers.empty();
    core_->everListened = true;
    core_->subscribers.push_back(subscriber);
    for (auto& event : core_->buffer) subscriber->enqueue(std::move(event));
    core_->buffer.clear();
    if (core_->closed && core_->broadcast) {
      subscriber->enqueue(typename detail::Subscriber<T>::Done{});
    }
    if (first && core_->onListen) {
      auto callback = core_->onListen;
      callback();
    }
    return subscriber;
  }

  friend class StreamController<T>;
  template <class S, class D, class F>
  friend Stream<D> detail::deriveStream(Stream<S> source, F forward);
  explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::StreamCore<T>> core_;
};

template <class T>
class StreamController {
 public:
  explicit StreamController(bool broadcast = false)
      : core_(std::make_shared<detail::StreamCore<T>>()) {
    core_->broadcast = broadcast;
  }
  static StreamController broadcastController() { return StreamController(true); }

  Stream<T> stream() const { return Stream<T>(core_); }

  // Called when the first listener arrives / the last one leaves.
  void setOnListen(std::function<void()> fn) { core_->onListen = std::move(fn); }
  void setOnCancel(std::function<void()> fn) { core_->onCancel = std::move(fn); }

  // Adding after close is a broken contract (ignored in release builds).
  void add(T event) {
    HF_DCHECK(!core_->closed);
    if (core_->closed) return;
    core_->dispatch(std::move(event));
  }
  void addError(std::exception_ptr error) {
    HF_DCHECK(!core_->closed);
    if (core_->closed) return;
    core_->dispatch(std::move(error));
  }
  // Ends the stream; listeners get onDone after the events before it. Idempotent.
  void close() {
    if (core_->closed) return;
    core_->closed = true;
    core_->dispatch(typename detail::Subscriber<T>::Done{});
  }
  bool isClosed() const { return core_->closed; }
  bool hasListener() const { return !core_->subscribers.empty(); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

namespace detail {

// A stream fed from `source` through `forward(emit, event)`. The source is listened to while
// the derived stream has a listener.
template <class S, class D, class F>
Stream<D> deriveStream(Stream<S> source, F forward) {
  StreamController<D> controller(source.isBroadcast());
  Stream<D> derived = controller.stream();
  std::weak_ptr<StreamCore<D>> weakTarget = derived.core_;
  auto subscription = std::make_shared<StreamSubscription>();
  controller.setOnListen([source, subscription, weakTarget, forward] {
    // While listened, the source's callbacks keep the derived stream alive.
    std::shared_ptr<StreamCore<D>> target = weakTarget.lock();
    if (!target) return;
    *subscription = source.listen(
        [target, forward](const S& event) {
          forward([&target](D value) { target->dispatch(std::move(value)); }, event);
        },
        [target](std::exception_ptr error) { target->dispatch(std::move(error)); },
        [target] {
          if (target->closed) return;
          target->closed = true;
          target->dispatch(typename Subscriber<D>::Done{});
        });
  });
  controller.setOnCancel([subscription] { subscription->cancel(); });
  return derived;
}

}  // namespace detail

template <class T>
template <class F>
auto Stream<T>::map(F fn) const -> Stream<std::invoke_result_t<F, const T&>> {
  using U = std::invoke_result_t<F, const T&>;
  return detail::deriveStream<T, U>(*this, [fn](const auto& emit, const T& event) {
    emit(fn(event));
  });
}

template <class T>
Stream<T> Stream<T>::where(std::function<bool(const T&)> pred) const {
  return detail::deriveStream<T, T>(*this, [pred](const auto& emit, const T& event) {
    if (pred(event)) emit(event);
  });
}

}  // namespace ui
