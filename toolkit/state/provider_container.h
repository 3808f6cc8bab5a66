// The reactive provider container: the untyped machinery under the typed providers of
// provider.h. App code includes provider.h; this header holds what the typed layer and a
// consumer element (widget layer) build on. Loop thread only.
//
// Model
// - A provider is a global, immutable declaration; a ProviderContainer holds one element per
//   provider it was asked for: the value, the dependencies found while building it, its
//   dependents, its listeners and its clean-up callbacks.
// - Dependencies are tracked while building: every ref.watch records an edge. A change (a
//   notifier's new state, a rebuild that produced a different value, an invalidation) marks
//   the provider and every transitive dependent as possibly stale. Nothing is recomputed at
//   that moment: recomputation is lazy, on the next read, and bottom-up — a stale provider
//   first brings its dependencies up to date and rebuilds only if one of them really changed
//   (by ==, or by a watched selection). So a diamond rebuilds its bottom once, and a provider
//   invalidated many times rebuilds once.
// - Listeners (ProviderContainer::listen, ref.listen, consumer views) are told in a flush. The
//   first change of a batch schedules one flush through the root container's flush scheduler
//   (by default a microtask; the widget layer may tie it to frames). The flush brings every
//   listened provider up to date and calls each listener at most once, with the previous and
//   the new value, and only when its value (or selection) changed.
// - Auto-dispose providers are disposed in a microtask after they lost their last listener,
//   dependent and keep-alive link; other providers live as long as their container.
// - A child container (a scope) overrides providers for a subtree. A provider is held by the
//   nearest container that overrides it, or that overrides one of the providers it declares
//   as dependencies (transitively); otherwise by the root. A provider that watches an
//   overridden provider without declaring it sees the root's value.
// - A dependency cycle throws ProviderCycleError from the watch that closes it; the error
//   becomes the value (error) of the providers on the cycle and is logged once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/foundation/errors.h"

namespace ui {

class ProviderContainer;
class Ref;

// Thrown by a watch or read that would make a provider depend on itself. The message names
// the providers on the cycle: "dependency cycle: a -> b -> a".
class ProviderCycleError : public StateError {
 public:
  using StateError::StateError;
};

namespace detail {

class ElementBase;
class Scheduler;

// Identity and options of one declared provider or family.
struct ProviderOrigin {
  std::string name;
  bool autoDispose = false;
  // Declared dependencies (origins of providers or families) that make the provider scoped.
  std::vector<std::shared_ptr<const ProviderOrigin>> dependencies;
};

// The argument of a family member, type-erased.
class FamilyArg {
 public:
  virtual ~FamilyArg() = default;
  virtual std::size_t hash() const = 0;
  virtual bool equals(const FamilyArg& other) const = 0;
  virtual std::string describe() const = 0;
};

struct ProviderKey {
  const ProviderOrigin* origin = nullptr;
  std::shared_ptr<const FamilyArg> arg;  // null for providers outside a family

  friend bool operator==(const ProviderKey& a, const ProviderKey& b);
};

struct ProviderKeyHash {
  std::size_t operator()(const ProviderKey& key) const;
};

// A provider (or family member) as the container sees it: its key and how to make its element.
class ProviderCore {
 public:
  ProviderCore(std::shared_ptr<const ProviderOrigin> origin, std::shared_ptr<const FamilyArg> arg)
      : origin_(std::move(origin)), arg_(std::move(arg)) {}
  virtual ~ProviderCore() = default;

  const std::shared_ptr<const ProviderOrigin>& origin() const { return origin_; }
  const std::shared_ptr<const FamilyArg>& arg() const { return arg_; }
  ProviderKey key() const { return {origin_.get(), arg_}; }
  // "name" or "name(arg)".
  std::string describe() const;

  virtual std::unique_ptr<ElementBase> createElement(
      ProviderContainer& container, std::shared_ptr<const ProviderCore> self) const = 0;

 private:
  std::shared_ptr<const ProviderOrigin> origin_;
  std::shared_ptr<const FamilyArg> arg_;
};

// One listener of an element; the typed subclass remembers what it last reported.
class ListenerBase {
 public:
  virtual ~ListenerBase() = default;
  // Called in a flush after the element was brought up to date. noexcept: a throwing
  // callback is reported as an uncaught error.
  virtual void check(ElementBase& element) noexcept = 0;
  bool closed = false;
};

// Decides whether a watched selection of a dependency changed since the dependent's build.
class SelectionCheck {
 public:
  virtual ~SelectionCheck() = default;
  virtual bool changed(ElementBase& dependency) = 0;
};

// Registers a keep-alive link of the current build; closed by KeepAliveLink::close.
struct KeepAliveState {
  bool open = true;
};

// The per-container state of one provider. Typed subclasses store the value.
class ElementBase {
 public:
  ElementBase(ProviderContainer& container, std::shared_ptr<const ProviderCore> source);
  ElementBase(const ElementBase&) = delete;
  ElementBase& operator=(const ElementBase&) = delete;
  virtual ~ElementBase();

  ProviderContainer& container() const { return *container_; }
  const ProviderCore& source() const { return *source_; }
  const std::shared_ptr<const ProviderCore>& sourceCore() const { return source_; }
  // Replaces the declaration (an updated override) and invalidates the element.
  void replaceSource(std::shared_ptr<const ProviderCore> source);
  std::string describe() const { return source_->describe(); }
  std::weak_ptr<const void> aliveToken() const { return alive_; }

  // Brings the value up to date, rebuilding when needed. Throws ProviderCycleError when the
  // element is being built (a cycle).
  void ensureFresh();
  // Changes whenever the value (or error) changes.
  std::uint64_t version() const { return version_; }
  bool isBuilding() const { return building_; }
  bool hasBuilt() const { return built_; }
  // The error of the last build (plain and notifier providers); null otherwise.
  const std::exception_ptr& buildError() const { return error_; }

  // Marks the element for a rebuild: runs the clean-up of the current build at once and
  // marks dependents possibly stale. A no-op for an element already marked.
  void invalidate();

  // Dependency edges, recorded by Ref::watch while this element builds.
  void addDependency(ElementBase& dependency, std::unique_ptr<SelectionCheck> selection);

  // Listeners.
  void addListener(std::shared_ptr<ListenerBase> listener);
  void removeListener(const ListenerBase* listener) noexcept;
  // Runs every open listener's check (in a flush, or at once for a new subscription).
  void notifyListeners() noexcept;

  // Clean-up and keep-alive of the current build.
  void addDisposeCallback(std::function<void()> callback);
  void addBuildSubscription(std::function<void()> close);
  std::shared_ptr<KeepAliveState> addKeepAliveLink();
  void keepAliveClosed();

  // Schedules the auto-dispose check when nothing uses the element any more.
  void maybeScheduleDispose();
  bool isUsed() const;

  // Internal to the container: disposal.
  void runCleanup() noexcept;
  void unlinkDependencies() noexcept;
  void markDisposed() noexcept;

  std::uint64_t sequence() const { return sequence_; }

 protected:
  // Builds the value: calls the declaration and stores the result through setError or the
  // typed setter. Exceptions escaping it become the element's error.
  virtual void performBuild() = 0;
  // Records a changed value (or error): bumps the version and tells dependents and listeners.
  void valueChanged();
  void setBuildError(std::exception_ptr error);
  void clearBuildError() { error_ = nullptr; }
  Ref ref();

 private:
  friend class ui::Ref;
  struct Dependency {
    ElementBase* element;
    std::uint64_t version;
    std::unique_ptr<SelectionCheck> selection;
  };
  enum class Status { kClean, kCheck, kDirty };

  void rebuild();
  void markCheck();
  void enqueueIfListened();
  bool dependencyChanged(Dependency& dependency);
  [[noreturn]] void throwCycle();

  ProviderContainer* container_;
  std::shared_ptr<const ProviderCore> source_;
  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<char> alive_;
  std::uint64_t sequence_;
  std::uint64_t version_ = 0;
  Status status_ = Status::kDirty;
  bool built_ = false;
  bool building_ = false;
  std::exception_ptr error_;
  std::vector<Dependency> dependencies_;
  std::vector<ElementBase*> dependents_;
  std::vector<std::shared_ptr<ListenerBase>> listeners_;
  std::vector<std::function<void()>> disposeCallbacks_;
  std::vector<std::function<void()>> buildSubscriptions_;
  std::vector<std::shared_ptr<KeepAliveState>> keepAlive_;

 public:
  bool queued = false;  // in the scheduler's flush queue
};

// Batches flushes for a root container and its scopes.
class Scheduler {
 public:
  using FlushScheduler = std::function<void(std::function<void()> flush)>;

  void enqueue(ElementBase& element);
  void scheduleFlush();
  void flush();
  void setFlushScheduler(FlushScheduler scheduler);

  std::vector<ElementBase*> buildStack;

 private:
  struct Entry {
    std::weak_ptr<const void> alive;
    ElementBase* element;
  };
  std::vector<Entry> pending_;
  bool scheduled_ = false;
  bool flushing_ = false;
  FlushScheduler flushScheduler_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

std::shared_ptr<const ProviderOrigin> makeOrigin(
    std::string name, bool autoDispose,
    std::vector<std::shared_ptr<const ProviderOrigin>> dependencies);

}  // namespace detail

// A link that keeps an auto-dispose provider alive until closed (or until the provider
// rebuilds or is disposed). Destroying the link does not close it: a provider that should
// stay for good just ignores the link.
class KeepAliveLink {
 public:
  KeepAliveLink() = default;
  void close();

 private:
  friend class Ref;
  KeepAliveLink(std::shared_ptr<detail::KeepAliveState> state, detail::ElementBase* element)
      : state_(std::move(state)), element_(element) {}
  std::shared_ptr<detail::KeepAliveState> state_;
  detail::ElementBase* element_ = nullptr;
};

// Options of listen(): fireImmediately calls the listener at once with (null, current);
// onError receives build errors of the listened provider (without it they are reported as
// uncaught errors).
struct ListenOptions {
  bool fireImmediately = false;
  std::function<void(std::exception_ptr)> onError;
};

// Replaces a provider (or every member of a family) in one container. Made by the providers'
// overrideWith / overrideWithValue.
class Override {
 public:
  using Replace = std::function<std::shared_ptr<const detail::ProviderCore>(
      const std::shared_ptr<const detail::ProviderCore>& original)>;
  Override(detail::ProviderKey target, bool wholeFamily, Replace replace)
      : target_(std::move(target)), wholeFamily_(wholeFamily), replace_(std::move(replace)) {}

  const detail::ProviderKey& target() const { return target_; }
  bool wholeFamily() const { return wholeFamily_; }
  std::shared_ptr<const detail::ProviderCore> apply(
      const std::shared_ptr<const detail::ProviderCore>& original) const {
    return replace_(original);
  }

 private:
  detail::ProviderKey target_;
  bool wholeFamily_;
  Replace replace_;
};

// What a provider's build (and a notifier) uses to reach the container. A small copyable
// handle: after its provider is disposed, mounted() is false and every other call is a broken
// contract. Asynchronous continuations of a notifier keep a copy and check mounted() before
// touching the notifier.
class Ref {
 public:
  Ref() = default;

  // The value of `listenable` (a provider, provider.select(fn), provider.future() or
  // provider.notifier()); the calling provider is rebuilt when it changes. Only while building.
  template <class L>
  decltype(auto) watch(const L& listenable);
  // The value without a dependency.
  template <class L>
  decltype(auto) read(const L& listenable);
  // Calls fn(previous, next) after changes, for as long as the current build lasts.
  template <class L, class F>
  void listen(const L& listenable, F fn, ListenOptions options = {});
  // Invalidates a provider or every member of a family.
  template <class P>
  void invalidate(const P& provider);
  // Invalidates and reads again.
  template <class L>
  decltype(auto) refresh(const L& listenable);
  template <class P>
  bool exists(const P& provider);

  // Rebuilds the calling provider (lazily, like any invalidation). Not while it builds.
  void invalidateSelf();
  // Runs `callback` before the next rebuild and when the provider is disposed.
  void onDispose(std::function<void()> callback);
  // Keeps an auto-dispose provider alive until the link closes or the provider rebuilds.
  KeepAliveLink keepAlive();
  // False once the provider was disposed (its container gone, or auto-disposed).
  bool mounted() const;
  ProviderContainer& container() const;

 private:
  friend class detail::ElementBase;
  Ref(detail::ElementBase* element, std::weak_ptr<const void> alive)
      : element_(element), alive_(std::move(alive)) {}
  detail::ElementBase& self() const;

  detail::ElementBase* element_ = nullptr;
  std::weak_ptr<const void> alive_;
};

// Holds providers' elements. The app root owns the root container for the whole process;
// scopes create child containers with overrides. A child must be destroyed before its parent.
class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<Override> overrides = {});
  ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides);
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;
  // Disposes every element: clean-up callbacks run, then notifiers are destroyed.
  ~ProviderContainer();

  ProviderContainer* parent() const { return parent_; }

  template <class L>
  decltype(auto) read(const L& listenable);
  // Calls fn(const R* previous, const R& next) in flushes after the value changed; the
  // subscription's read() gives the current value. Keeps auto-dispose providers alive.
  template <class L, class F>
  [[nodiscard]] auto listen(const L& listenable, F fn, ListenOptions options = {});
  template <class P>
  void invalidate(const P& provider);
  template <class L>
  decltype(auto) refresh(const L& listenable);
  template <class P>
  bool exists(const P& provider);

  // Replaces the overrides given at construction (the same providers, new values). Elements
  // of changed overrides rebuild and their listeners hear about it.
  void updateOverrides(std::vector<Override> overrides);

  // Brings every listened provider up to date and notifies listeners now.
  void flush();
  // How flushes are scheduled (root container only); empty restores the default microtask.
  void setFlushScheduler(detail::Scheduler::FlushScheduler scheduler);

  // --- used by the typed layer and consumer elements ---
  // The element of `core` in the container that holds it, created when absent.
  detail::ElementBase& elementFor(const std::shared_ptr<const detail::ProviderCore>& core);
  detail::ElementBase* existingElementFor(const detail::ProviderCore& core);
  void invalidateProvider(const detail::ProviderCore& core);
  void invalidateFamily(const detail::ProviderOrigin& origin);
  void scheduleDisposeCheck(detail::ElementBase& element);
  const std::shared_ptr<detail::Scheduler>& scheduler() const { return scheduler_; }
  std::uint64_t nextSequence() { return ++sequence_; }

 private:
  ProviderContainer* holderFor(const detail::ProviderCore& core);
  const Override* overrideFor(const detail::ProviderKey& key) const;
  bool isScopedHere(const detail::ProviderOrigin& origin);
  void setOverrides(std::vector<Override> overrides);
  void runDisposeChecks();
  void disposeElement(detail::ElementBase& element);

  ProviderContainer* parent_ = nullptr;
  int children_ = 0;
  std::shared_ptr<detail::Scheduler> scheduler_;
  std::vector<Override> overrides_;
  std::unordered_map<detail::ProviderKey, const Override*, detail::ProviderKeyHash> memberOverrides_;
  std::unordered_map<const detail::ProviderOrigin*, const Override*> familyOverrides_;
  std::unordered_map<const detail::ProviderOrigin*, bool> scopedHere_;
  std::unordered_map<detail::ProviderKey, std::unique_ptr<detail::ElementBase>, detail::ProviderKeyHash>
      elements_;
  std::vector<std::pair<std::weak_ptr<const void>, detail::ElementBase*>> disposeChecks_;
  bool disposeCheckScheduled_ = false;
  std::uint64_t sequence_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace ui
