// Tickers call a callback once per frame while active, with the time elapsed since they
// started. A ticker belongs to whoever created it (usually an AnimationController) and is
// created through a TickerProvider, which mutes it while its part of the tree should not
// animate (TickerMode). Loop thread only; needs a current Scheduler.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"

namespace ui {

// The error of TickerFuture::orCancel() when the ticker was stopped with canceled = true.
class TickerCanceled : public std::runtime_error {
 public:
  TickerCanceled() : std::runtime_error("The ticker was canceled") {}
};

// The outcome of one run of a ticker (start() to stop()). done() completes when the run
// ends without being canceled and never completes otherwise; orCancel() also fails with
// TickerCanceled on cancellation. Futures are created on demand, so an unused TickerFuture
// costs nothing and reports nothing.
class TickerFuture {
 public:
  TickerFuture();
  // A future that is already complete (an animation that had nothing to do).
  static TickerFuture complete();
  Future<void> done() const;
  Future<void> orCancel() const;
  bool isCompleted() const;

  // Called by the ticker.
  void completeRun() const;
  void cancelRun() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

class Ticker {
 public:
  using Callback = std::function<void(Duration elapsed)>;

  explicit Ticker(Callback onTick, std::string debugLabel = {});
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;
  // Disposes the ticker if its owner did not.
  virtual ~Ticker();

  // Starts ticking from the next frame. Precondition: not active.
  TickerFuture start();
  // Ends the run: its future completes, or with `canceled` is canceled. Inactive: nothing.
  virtual void stop(bool canceled = false);

  // A muted ticker keeps its run (time goes on) but does not call back or request frames.
  bool muted() const { return muted_; }
  virtual void setMuted(bool muted);

  bool isActive() const { return run_.has_value(); }
  // Active, not muted and frames are enabled.
  bool isTicking() const;
  bool scheduled() const { return callbackId_ != 0; }
  // Whether this ticker may ask for a frame now: not muted, active, none requested yet.
  // Subclasses that pace themselves (ambient tickers) narrow it.
  virtual bool shouldScheduleTick() const;
  // Requests the next frame's tick. Precondition: shouldScheduleTick().
  void scheduleTick(bool rescheduling = false);
  void unscheduleTick();

  // Takes over another ticker's run (its start time and future) and disposes nothing:
  // `other` becomes inactive. Used when a state moves its animation to a new provider.
  void absorbTicker(Ticker& other);

  // Ends a run as canceled and releases the frame callback. Idempotent.
  virtual void dispose() noexcept;
  bool disposed() const { return disposed_; }
  const std::string& debugLabel() const { return debugLabel_; }

 protected:
  // Called for a frame this ticker scheduled: calls the callback with the elapsed time and
  // schedules the next tick while shouldScheduleTick().
  virtual void tick(Duration timeStamp);

 private:
  struct Run {
    TickerFuture future;
    std::optional<Duration> startTime;
  };
  Callback onTick_;
  std::string debugLabel_;
  std::optional<Run> run_;
  bool muted_ = false;
  bool disposed_ = false;
  int callbackId_ = 0;
};

// Creates tickers for a part of the tree (a State, usually). The created ticker belongs to the
// caller; the provider only mutes and unmutes it while it lives.
class TickerProvider {
 public:
  virtual ~TickerProvider() = default;
  virtual std::unique_ptr<Ticker> createTicker(Ticker::Callback onTick) = 0;
};

}  // namespace ui
