// Typed providers for the reactive container (see provider_container.h for the model).
//
// Declaring (globals, usually `inline const` in a header):
//   inline const auto tokenProvider = ui::Provider([](ui::Ref&) { return std::string("t"); });
//   inline const auto userIdProvider = ui::Provider<std::optional<std::string>>(
//       [](ui::Ref& ref) { return ref.watch(authProvider.select(&userIdOf)); },
//       {.name = "userId"});
//   inline const auto authProvider = ui::NotifierProvider<AuthNotifier, AuthState>({.name = "auth"});
//   inline const auto seasonsProvider = ui::AsyncNotifierProvider<SeasonsNotifier>();
//   inline const auto profileProvider = ui::FutureProviderFamily<Profile, std::string>(
//       [](ui::Ref& ref, const std::string& id) -> ui::Future<Profile> { ... },
//       {.name = "profile", .autoDispose = true});
//   inline const auto scopeProvider = ui::Provider<TeamState>(..., {.dependencies = {}});
//
// Using (in a build, a notifier, or through a container):
//   ref.watch(provider)                      const T& (AsyncValue<T> for asynchronous kinds)
//   ref.watch(provider.select(fn))           fn's result; rebuilds only when it changes (==)
//   ref.read(authProvider.notifier())        AuthNotifier&
//   co_await ref.watch(seasonsProvider.future())
//   ref.watch(profileProvider(teamId))       a family member, keyed by its argument
//   ref.listen(p, [](const T* previous, const T& next) {...}, {.fireImmediately = true})
//   ref.invalidate(p) / ref.invalidate(family) / ref.invalidateSelf() / ref.refresh(p)
//   ref.onDispose(fn) / ref.keepAlive() / ref.exists(p) / ref.mounted()
//
// Values returned by reference stay valid until the provider's value next changes: copy what
// must outlive that. Capture `ref` by value in callbacks (it is a small handle).
//
// Family keys: texts, numbers, enums, pairs, tuples and optionals of those, or records with
// == and either a `std::size_t hash() const` member or a std::hash specialisation.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/state/async_value.h"
#include "toolkit/state/provider_container.h"

namespace ui {

// Something a provider can declare as a dependency: a provider or a family.
class ProviderDependency {
 public:
  template <class P>
    requires requires(const P& p) { p.origin(); }
  ProviderDependency(const P& provider) : origin_(provider.origin()) {}  // NOLINT: implicit
  const std::shared_ptr<const detail::ProviderOrigin>& origin() const { return origin_; }

 private:
  std::shared_ptr<const detail::ProviderOrigin> origin_;
};

struct ProviderOptions {
  // Shown in diagnostics (cycle reports).
  std::string name;
  // Dispose the provider once nothing listens to it, watches it or keeps it alive.
  bool autoDispose = false;
  // Makes the provider scoped: a scope that overrides one of these holds its own copy.
  std::vector<ProviderDependency> dependencies;
};

namespace detail {

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsTuple : std::false_type {};
template <class... A>
struct IsTuple<std::tuple<A...>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class>
inline constexpr bool kAlwaysFalse = false;

inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class K>
std::size_t hashKey(const K& key) {
  if constexpr (requires { { key.hash() } -> std::convertible_to<std::size_t>; }) {
    return key.hash();
  } else if constexpr (IsPair<K>::value) {
    return hashCombine(hashKey(key.first), hashKey(key.second));
  } else if constexpr (IsTuple<K>::value) {
    return std::apply(
        [](const auto&... part) {
          std::size_t seed = 0;
          ((seed = hashCombine(seed, hashKey(part))), ...);
          return seed;
        },
        key);
  } else if constexpr (IsOptional<K>::value) {
    return key ? hashCombine(1, hashKey(*key)) : 0;
  } else if constexpr (requires { std::hash<K>{}(key); }) {
    return std::hash<K>{}(key);
  } else {
    static_assert(kAlwaysFalse<K>,
                  "a family key needs std::hash, a hash() member, or to be a pair, tuple or "
                  "optional of such");
    return 0;
  }
}

template <class K>
std::string describeKey(const K& key) {
  if constexpr (std::is_convertible_v<const K&, std::string_view>) {
    return "\"" + std::string(std::string_view(key)) + "\"";
  } else if constexpr (std::is_arithmetic_v<K>) {
    return std::to_string(key);
  } else if constexpr (IsOptional<K>::value) {
    return key ? describeKey(*key) : std::string("none");
  } else if constexpr (IsPair<K>::value) {
    return describeKey(key.first) + ", " + describeKey(key.second);
  } else {
    return "...";
  }
}

template <class K>
class FamilyArgOf final : public FamilyArg {
 public:
  explicit FamilyArgOf(K key) : key(std::move(key)) {}
  std::size_t hash() const override { return hashKey(key); }
  bool equals(const FamilyArg& other) const override {
    const auto* typed = dynamic_cast<const FamilyArgOf*>(&other);
    return typed && typed->key == key;
  }
  std::string describe() const override { return describeKey(key); }

  const K key;
};

// ---- Elements ----------------------------------------------------------------------------

template <class T>
class ValueElement : public ElementBase {
 public:
  using ElementBase::ElementBase;

  // The up-to-date value; rethrows the build error.
  const T& get() {
    ensureFresh();
    if (buildError()) std::rethrow_exception(buildError());
    HF_DCHECK(value_.has_value());
    return *value_;
  }
  // The stored value without bringing it up to date (null before the first value).
  const T* current() const { return value_ ? &*value_ : nullptr; }

  // Stores a value; dependents and listeners hear about it when `changed`.
  void setValue(T value, bool changed) {
    changed = changed || !value_ || buildError();
    value_.emplace(std::move(value));
    clearBuildError();
    if (changed) valueChanged();
  }
  bool differs(const T& next) const { return !value_ || !valuesEqual(*value_, next); }

 private:
  std::optional<T> value_;
};

template <class Element, class Payload>
class ProviderDef final : public ProviderCore {
 public:
  ProviderDef(std::shared_ptr<const ProviderOrigin> origin, std::shared_ptr<const FamilyArg> arg,
              Payload payload)
      : ProviderCore(std::move(origin), std::move(arg)), payload(std::move(payload)) {}

  std::unique_ptr<ElementBase> createElement(
      ProviderContainer& container, std::shared_ptr<const ProviderCore> self) const override {
    return std::make_unique<Element>(container, std::move(self));
  }

  const Payload payload;
};

template <class Element, class Payload>
const Payload& payloadOf(const ElementBase& element) {
  return static_cast<const ProviderDef<Element, Payload>&>(element.source()).payload;
}

template <class T>
class ProviderElement final : public ValueElement<T> {
 public:
  using Payload = std::function<T(Ref&)>;
  using ValueElement<T>::ValueElement;

 protected:
  void performBuild() override {
    Ref ref = this->ref();
    T value = payloadOf<ProviderElement, Payload>(*this)(ref);
    const bool changed = this->differs(value);
    this->setValue(std::move(value), changed);
  }
};

// Future providers and asynchronous notifiers: the value is an AsyncValue<T>; future() is the
// result of the current build (awaiters of a build that a newer build replaced get the newer
// result).
template <class T>
class AsyncElement : public ValueElement<AsyncValue<T>> {
 public:
  using ValueElement<AsyncValue<T>>::ValueElement;

  Future<T> future() {
    this->ensureFresh();
    return future_;
  }

  // Sets the state; a data or error state completes a pending future().
  void setAsync(AsyncValue<T> next) {
    if (!next.isLoading() && pending_) {
      Completer<T> completer = *pending_;
      pending_.reset();
      if (next.hasError()) {
        completer.completeError(next.error());
      } else {
        completer.complete(next.requireValue());
      }
    }
    const bool changed = this->differs(next);
    this->setValue(std::move(next), changed);
  }

 protected:
  virtual Future<T> startBuild() = 0;

  void performBuild() override {
    const std::uint64_t generation = ++generation_;
    const AsyncValue<T> previous =
        this->current() ? *this->current() : AsyncValue<T>::loading();
    Future<T> result;
    try {
      result = startBuild();
    } catch (...) {
      result = Future<T>::error(std::current_exception());
    }
    if (result.isCompleted() && !pending_) {
      future_ = result;
      future_.ignore();
    } else if (!pending_) {
      pending_.emplace();
      future_ = pending_->future();
      future_.ignore();
    }
    if (result.isCompleted()) {
      result.ignore();
      settle(result, previous);
      return;
    }
    setAsync(AsyncValue<T>::loading().copyWithPrevious(previous));
    std::weak_ptr<const void> alive = this->aliveToken();
    result.onComplete([this, alive, generation](const Future<T>& done) {
      if (alive.expired() || generation != generation_) return;
      settle(done, this->current() ? *this->current() : AsyncValue<T>::loading());
    });
  }

 private:
  void settle(const Future<T>& done, const AsyncValue<T>& previous) {
    if (auto error = done.errorOrNull()) {
      setAsync(AsyncValue<T>::error(error).copyWithPrevious(previous));
    } else {
      setAsync(AsyncValue<T>::data(done.peek()));
    }
  }

  std::uint64_t generation_ = 0;
  std::optional<Completer<T>> pending_;
  Future<T> future_;
};

template <class T>
class FutureElement final : public AsyncElement<T> {
 public:
  using Payload = std::function<Future<T>(Ref&)>;
  using AsyncElement<T>::AsyncElement;

 protected:
  Future<T> startBuild() override {
    Ref ref = this->ref();
    return payloadOf<FutureElement, Payload>(*this)(ref);
  }
};

struct NotifierAccess;

template <class N, class S>
class NotifierElement final : public ValueElement<S> {
 public:
  using Payload = std::function<std::unique_ptr<N>()>;
  using ValueElement<S>::ValueElement;

  N& notifier() {
    this->ensureFresh();
    if (!notifier_) std::rethrow_exception(this->buildError());
    return *notifier_;
  }

 protected:
  void performBuild() override;

 private:
  std::unique_ptr<N> notifier_;
};

template <class N, class T>
class AsyncNotifierElement final : public AsyncElement<T> {
 public:
  using Payload = std::function<std::unique_ptr<N>()>;
  using AsyncElement<T>::AsyncElement;

  N& notifier() {
    this->ensureFresh();
    if (!notifier_) std::rethrow_exception(this->buildError());
    return *notifier_;
  }

 protected:
  Future<T> startBuild() override;

 private:
  std::unique_ptr<N> notifier_;
};

// ---- Views: select, notifier, future -----------------------------------------------------

template <class P, class F>
class Selection {
 public:
  Selection(P provider, F fn) : provider_(std::move(provider)), fn_(std::move(fn)) {}
  const std::shared_ptr<const ProviderCore>& core() const { return provider_.core(); }
  auto snapshot(ElementBase& element) const {
    return std::decay_t<std::invoke_result_t<const F&, const typename P::Value&>>(
        std::invoke(fn_, provider_.project(element)));
  }
  auto project(ElementBase& element) const { return snapshot(element); }

 private:
  P provider_;
  F fn_;
};

template <class N, class Element>
class NotifierView {
 public:
  explicit NotifierView(std::shared_ptr<const ProviderCore> core) : core_(std::move(core)) {}
  const std::shared_ptr<const ProviderCore>& core() const { return core_; }
  N* snapshot(ElementBase& element) const { return &project(element); }
  N& project(ElementBase& element) const { return static_cast<Element&>(element).notifier(); }

 private:
  std::shared_ptr<const ProviderCore> core_;
};

template <class T>
class FutureView {
 public:
  explicit FutureView(std::shared_ptr<const ProviderCore> core) : core_(std::move(core)) {}
  const std::shared_ptr<const ProviderCore>& core() const { return core_; }
  Future<T> snapshot(ElementBase& element) const {
    return static_cast<AsyncElement<T>&>(element).future();
  }
  Future<T> project(ElementBase& element) const { return snapshot(element); }

 private:
  std::shared_ptr<const ProviderCore> core_;
};

template <class L>
concept Selective = requires(const L& l, ElementBase& e) { l.snapshot(e); };

template <class L>
using ResultOf = decltype(std::declval<const L&>().project(std::declval<ElementBase&>()));

template <class L>
class SnapshotCheck final : public SelectionCheck {
 public:
  using Snapshot = decltype(std::declval<const L&>().snapshot(std::declval<ElementBase&>()));
  SnapshotCheck(L listenable, Snapshot seen) : listenable_(std::move(listenable)), seen_(std::move(seen)) {}
  bool changed(ElementBase& dependency) override {
    return !valuesEqual(listenable_.snapshot(dependency), seen_);
  }

 private:
  L listenable_;
  Snapshot seen_;
};

template <class L, class R>
class ListenerImpl final : public ListenerBase {
 public:
  using Callback = std::function<void(const R* previous, const R& next)>;
  ListenerImpl(L listenable, Callback callback, std::function<void(std::exception_ptr)> onError)
      : listenable_(std::move(listenable)),
        callback_(std::move(callback)),
        onError_(std::move(onError)) {}

  // Takes the current value as the baseline; reports it at once when asked to.
  void prime(ElementBase& element, bool fireImmediately) {
    try {
      last_.emplace(listenable_.project(element));
    } catch (...) {
      lastError_ = std::current_exception();
    }
    version_ = element.version();
    if (!fireImmediately) return;
    if (lastError_) {
      reportError(lastError_);
    } else {
      call(nullptr, *last_);
    }
  }

  void check(ElementBase& element) noexcept override {
    if (element.version() == version_) return;
    version_ = element.version();
    std::optional<R> next;
    try {
      next.emplace(listenable_.project(element));
    } catch (...) {
      std::exception_ptr error = std::current_exception();
      if (error == lastError_) return;
      lastError_ = error;
      reportError(error);
      return;
    }
    if (last_ && !lastError_ && valuesEqual(*last_, *next)) return;
    lastError_ = nullptr;
    std::optional<R> previous = std::exchange(last_, std::move(next));
    call(previous ? &*previous : nullptr, *last_);
  }

 private:
  void call(const R* previous, const R& next) noexcept {
    try {
      callback_(previous, next);
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
  void reportError(std::exception_ptr error) noexcept {
    if (!onError_) return reportUncaughtError(error);
    try {
      onError_(error);
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }

  L listenable_;
  Callback callback_;
  std::function<void(std::exception_ptr)> onError_;
  std::optional<R> last_;
  std::exception_ptr lastError_;
  std::uint64_t version_ = 0;
};

template <class F>
auto bindKey(std::shared_ptr<const F> fn, std::shared_ptr<const FamilyArg> arg) {
  return [fn = std::move(fn), arg = std::move(arg)](auto&&... args) {
    return (*fn)(std::forward<decltype(args)>(args)..., *arg);
  };
}

inline std::shared_ptr<const ProviderOrigin> originFrom(ProviderOptions options) {
  std::vector<std::shared_ptr<const ProviderOrigin>> dependencies;
  for (const auto& d : options.dependencies) dependencies.push_back(d.origin());
  return makeOrigin(std::move(options.name), options.autoDispose, std::move(dependencies));
}

// The parts every provider kind shares. Derived is the user-facing class.
template <class Derived, class Element>
class ProviderBase {
 public:
  using Payload = typename Element::Payload;
  using Def = ProviderDef<Element, Payload>;

  ProviderBase(Payload payload, ProviderOptions options)
      : core_(std::make_shared<const Def>(originFrom(std::move(options)), nullptr,
                                          std::move(payload))) {}
  explicit ProviderBase(std::shared_ptr<const ProviderCore> core) : core_(std::move(core)) {}

  const std::shared_ptr<const ProviderCore>& core() const { return core_; }
  const std::shared_ptr<const ProviderOrigin>& origin() const { return core_->origin(); }

  // A view whose value is fn(value): watchers rebuild only when it changes (==).
  template <class F>
  Selection<Derived, F> select(F fn) const {
    return Selection<Derived, F>(static_cast<const Derived&>(*this), std::move(fn));
  }

 protected:
  Override overrideWithPayload(Payload payload) const {
    return Override(core_->key(), false,
                    [payload = std::move(payload)](const std::shared_ptr<const ProviderCore>& original)
                        -> std::shared_ptr<const ProviderCore> {
                      return std::make_shared<const Def>(original->origin(), original->arg(), payload);
                    });
  }

 private:
  std::shared_ptr<const ProviderCore> core_;
};

// The parts every family kind shares: family(key) makes the member provider.
template <class Member, class K, class FamilyPayload>
class FamilyBase {
 public:
  using Def = typename Member::Def;
  static constexpr bool kIsFamily = true;

  FamilyBase(FamilyPayload payload, ProviderOptions options)
      : origin_(originFrom(std::move(options))),
        payload_(std::make_shared<const FamilyPayload>(std::move(payload))) {}

  Member operator()(K key) const {
    std::shared_ptr<const FamilyArg> arg = std::make_shared<const FamilyArgOf<K>>(std::move(key));
    return Member(std::make_shared<const Def>(origin_, arg, bindKey(payload_, arg)));
  }
  const std::shared_ptr<const ProviderOrigin>& origin() const { return origin_; }

  // Replaces every member of the family.
  Override overrideWith(FamilyPayload payload) const {
    auto shared = std::make_shared<const FamilyPayload>(std::move(payload));
    return Override(ProviderKey{origin_.get(), nullptr}, true,
                    [shared](const std::shared_ptr<const ProviderCore>& original)
                        -> std::shared_ptr<const ProviderCore> {
                      return std::make_shared<const Def>(original->origin(), original->arg(),
                                                         bindKey(shared, original->arg()));
                    });
  }

 private:
  std::shared_ptr<const ProviderOrigin> origin_;
  std::shared_ptr<const FamilyPayload> payload_;
};

// bindKey hands the type-erased argument; these adapt it back to the typed key.
template <class K, class R>
std::function<R(Ref&, const FamilyArg&)> keyed(std::function<R(Ref&, const K&)> fn) {
  return [fn = std::move(fn)](Ref& ref, const FamilyArg& arg) {
    return fn(ref, static_cast<const FamilyArgOf<K>&>(arg).key);
  };
}
template <class K, class R>
std::function<R(const FamilyArg&)> keyed(std::function<R(const K&)> fn) {
  return [fn = std::move(fn)](const FamilyArg& arg) {
    return fn(static_cast<const FamilyArgOf<K>&>(arg).key);
  };
}

}  // namespace detail

// ---- Notifiers ---------------------------------------------------------------------------

// The logic behind a NotifierProvider: build() computes the initial state (watching other
// providers through `ref`), methods change it with setState. One instance per container
// element; it survives rebuilds and is destroyed when the provider is disposed.
template <class S>
class Notifier {
 public:
  using StateType = S;
  Notifier() = default;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;
  virtual ~Notifier() = default;

  virtual S build() = 0;
  // Whether listeners hear about `next`: by default when it differs (==; always for types
  // without ==).
  virtual bool updateShouldNotify(const S& previous, const S& next) const {
    return !detail::valuesEqual(previous, next);
  }

 protected:
  // The current state (during build: the previous state). Throws StateError before the
  // first state exists, and rethrows a failed build's error.
  const S& state() const {
    if (element_->isBuilding()) {
      if (const S* s = element_->current()) return *s;
      throw StateError("the notifier has no state before its first build");
    }
    return element_->get();
  }
  const S* stateOrNull() const { return element_->current(); }
  // Publishes a new state. Ignored once the provider is disposed; not during build.
  void setState(S next) {
    if (!ref.mounted()) return;
    HF_DCHECK(!element_->isBuilding());
    const S* current = element_->current();
    const bool changed = !current || updateShouldNotify(*current, next);
    element_->setValue(std::move(next), changed);
  }

  Ref ref;

 private:
  friend struct detail::NotifierAccess;
  detail::ValueElement<S>* element_ = nullptr;
};

// The logic behind an AsyncNotifierProvider: build() returns a future; the state is its
// AsyncValue (loading, then data or error, keeping the previous value across rebuilds).
template <class T>
class AsyncNotifier {
 public:
  using ValueType = T;
  AsyncNotifier() = default;
  AsyncNotifier(const AsyncNotifier&) = delete;
  AsyncNotifier& operator=(const AsyncNotifier&) = delete;
  virtual ~AsyncNotifier() = default;

  virtual Future<T> build() = 0;

 protected:
  const AsyncValue<T>& state() const {
    static const AsyncValue<T> kLoading;
    if (element_->isBuilding()) return element_->current() ? *element_->current() : kLoading;
    return element_->get();
  }
  // Publishes a new state (a data or error state also completes a pending future()).
  void setState(AsyncValue<T> next) {
    if (!ref.mounted()) return;
    HF_DCHECK(!element_->isBuilding());
    element_->setAsync(std::move(next));
  }
  // The result of the current build.
  Future<T> future() const { return element_->future(); }

  Ref ref;

 private:
  friend struct detail::NotifierAccess;
  detail::AsyncElement<T>* element_ = nullptr;
};

namespace detail {
struct NotifierAccess {
  template <class N, class E>
  static void attach(N& notifier, E* element, Ref ref) {
    notifier.element_ = element;
    notifier.ref = std::move(ref);
  }
};

template <class N, class S>
void NotifierElement<N, S>::performBuild() {
  if (!notifier_) {
    notifier_ = payloadOf<NotifierElement, Payload>(*this)();
    NotifierAccess::attach(static_cast<Notifier<S>&>(*notifier_), this, this->ref());
  }
  S value = notifier_->build();
  const S* current = this->current();
  const bool changed = !current || notifier_->updateShouldNotify(*current, value);
  this->setValue(std::move(value), changed);
}

template <class N, class T>
Future<T> AsyncNotifierElement<N, T>::startBuild() {
  if (!notifier_) {
    notifier_ = payloadOf<AsyncNotifierElement, Payload>(*this)();
    NotifierAccess::attach(static_cast<AsyncNotifier<T>&>(*notifier_), this, this->ref());
  }
  return notifier_->build();
}
}  // namespace detail

// ---- Provider kinds ----------------------------------------------------------------------

// A computed value: create(ref) runs on first use and again after a watched provider changed
// or the provider was invalidated. An exception becomes the error that reads rethrow.
template <class T>
class Provider : public detail::ProviderBase<Provider<T>, detail::ProviderElement<T>> {
  using Base = detail::ProviderBase<Provider<T>, detail::ProviderElement<T>>;

 public:
  using Value = T;
  using Create = std::function<T(Ref&)>;

  Provider(Create create, ProviderOptions options = {}) : Base(std::move(create), std::move(options)) {}
  explicit Provider(std::shared_ptr<const detail::ProviderCore> core) : Base(std::move(core)) {}

  const T& project(detail::ElementBase& element) const {
    return static_cast<detail::ValueElement<T>&>(element).get();
  }
  Override overrideWith(Create create) const { return this->overrideWithPayload(std::move(create)); }
  Override overrideWithValue(T value) const {
    return this->overrideWithPayload([value = std::move(value)](Ref&) { return value; });
  }
};

template <class F>
Provider(F) -> Provider<std::decay_t<std::invoke_result_t<F&, Ref&>>>;
template <class F>
Provider(F, ProviderOptions) -> Provider<std::decay_t<std::invoke_result_t<F&, Ref&>>>;

// An asynchronous value: create(ref) returns a future; the value is its AsyncValue.
template <class T>
class FutureProvider : public detail::ProviderBase<FutureProvider<T>, detail::FutureElement<T>> {
  using Base = detail::ProviderBase<FutureProvider<T>, detail::FutureElement<T>>;

 public:
  using Value = AsyncValue<T>;
  using Create = std::function<Future<T>(Ref&)>;

  FutureProvider(Create create, ProviderOptions options = {})
      : Base(std::move(create), std::move(options)) {}
  explicit FutureProvider(std::shared_ptr<const detail::ProviderCore> core) : Base(std::move(core)) {}

  const AsyncValue<T>& project(detail::ElementBase& element) const {
    return static_cast<detail::ValueElement<AsyncValue<T>>&>(element).get();
  }
  // The current build's result as a future.
  detail::FutureView<T> future() const { return detail::FutureView<T>(this->core()); }
  Override overrideWith(Create create) const { return this->overrideWithPayload(std::move(create)); }
  Override overrideWithValue(T value) const {
    return this->overrideWithPayload(
        [value = std::move(value)](Ref&) { return Future<T>::value(value); });
  }
};

template <class F>
FutureProvider(F) -> FutureProvider<typename std::invoke_result_t<F&, Ref&>::ValueType>;
template <class F>
FutureProvider(F, ProviderOptions) -> FutureProvider<typename std::invoke_result_t<F&, Ref&>::ValueType>;

// A state owned by a Notifier subclass N; the value is N's state.
template <class N, class S = typename N::StateType>
class NotifierProvider
    : public detail::ProviderBase<NotifierProvider<N, S>, detail::NotifierElement<N, S>> {
  using Element = detail::NotifierElement<N, S>;
  using Base = detail::ProviderBase<NotifierProvider<N, S>, Element>;

 public:
  using Value = S;
  using Factory = std::function<std::unique_ptr<N>()>;
  static_assert(std::is_base_of_v<Notifier<S>, N>, "N must derive from ui::Notifier<S>");

  explicit NotifierProvider(ProviderOptions options = {})
      : Base([] { return std::make_unique<N>(); }, std::move(options)) {}
  // A template, so a braced options list alone never tries to become a Factory.
  template <class F>
    requires std::is_invocable_v<F&>
  NotifierProvider(F factory, ProviderOptions options = {})
      : Base(Factory(std::move(factory)), std::move(options)) {}
  explicit NotifierProvider(std::shared_ptr<const detail::ProviderCore> core) : Base(std::move(core)) {}

  const S& project(detail::ElementBase& element) const {
    return static_cast<detail::ValueElement<S>&>(element).get();
  }
  // The notifier itself: ref.read(provider.notifier()).signOut().
  detail::NotifierView<N, Element> notifier() const {
    return detail::NotifierView<N, Element>(this->core());
  }
  Override overrideWith(Factory factory) const { return this->overrideWithPayload(std::move(factory)); }
};

// An asynchronous state owned by an AsyncNotifier subclass N; the value is AsyncValue<T>.
template <class N, class T = typename N::ValueType>
class AsyncNotifierProvider
    : public detail::ProviderBase<AsyncNotifierProvider<N, T>, detail::AsyncNotifierElement<N, T>> {
  using Element = detail::AsyncNotifierElement<N, T>;
  using Base = detail::ProviderBase<AsyncNotifierProvider<N, T>, Element>;

 public:
  using Value = AsyncValue<T>;
  using Factory = std::function<std::unique_ptr<N>()>;
  static_assert(std::is_base_of_v<AsyncNotifier<T>, N>, "N must derive from ui::AsyncNotifier<T>");

  explicit AsyncNotifierProvider(ProviderOptions options = {})
      : Base([] { return std::make_unique<N>(); }, std::move(options)) {}
  // A template, so a braced options list alone never tries to become a Factory.
  template <class F>
    requires std::is_invocable_v<F&>
  AsyncNotifierProvider(F factory, ProviderOptions options = {})
      : Base(Factory(std::move(factory)), std::move(options)) {}
  explicit AsyncNotifierProvider(std::shared_ptr<const detail::ProviderCore> core)
      : Base(std::move(core)) {}

  const AsyncValue<T>& project(detail::ElementBase& element) const {
    return static_cast<detail::ValueElement<AsyncValue<T>>&>(element).get();
  }
  detail::NotifierView<N, Element> notifier() const {
    return detail::NotifierView<N, Element>(this->core());
  }
  detail::FutureView<T> future() const { return detail::FutureView<T>(this->core()); }
  Override overrideWith(Factory factory) const { return this->overrideWithPayload(std::move(factory)); }
};

// ---- Families ----------------------------------------------------------------------------

// family(key) is the provider of that key; equal keys give the same provider.
template <class T, class K>
class ProviderFamily
    : public detail::FamilyBase<Provider<T>, K, std::function<T(Ref&, const detail::FamilyArg&)>> {
  using Base = detail::FamilyBase<Provider<T>, K, std::function<T(Ref&, const detail::FamilyArg&)>>;

 public:
  using Create = std::function<T(Ref&, const K&)>;
  ProviderFamily(Create create, ProviderOptions options = {})
      : Base(detail::keyed<K>(std::move(create)), std::move(options)) {}
  Override overrideWith(Create create) const {
    return Base::overrideWith(detail::keyed<K>(std::move(create)));
  }
};

template <class T, class K>
class FutureProviderFamily
    : public detail::FamilyBase<FutureProvider<T>, K,
                                std::function<Future<T>(Ref&, const detail::FamilyArg&)>> {
  using Base = detail::FamilyBase<FutureProvider<T>, K,
                                  std::function<Future<T>(Ref&, const detail::FamilyArg&)>>;

 public:
  using Create = std::function<Future<T>(Ref&, const K&)>;
  FutureProviderFamily(Create create, ProviderOptions options = {})
      : Base(detail::keyed<K>(std::move(create)), std::move(options)) {}
  Override overrideWith(Create create) const {
    return Base::overrideWith(detail::keyed<K>(std::move(create)));
  }
};

// The notifier is made from the key: by default N(key).
template <class N, class K, class S = typename N::StateType>
class NotifierProviderFamily
    : public detail::FamilyBase<NotifierProvider<N, S>, K,
                                std::function<std::unique_ptr<N>(const detail::FamilyArg&)>> {
  using Base = detail::FamilyBase<NotifierProvider<N, S>, K,
                                  std::function<std::unique_ptr<N>(const detail::FamilyArg&)>>;

 public:
  using Factory = std::function<std::unique_ptr<N>(const K&)>;
  explicit NotifierProviderFamily(ProviderOptions options = {})
      : NotifierProviderFamily([](const K& key) { return std::make_unique<N>(key); },
                               std::move(options)) {}
  template <class F>
    requires std::is_invocable_v<F&, const K&>
  NotifierProviderFamily(F factory, ProviderOptions options = {})
      : Base(detail::keyed<K>(Factory(std::move(factory))), std::move(options)) {}
  Override overrideWith(Factory factory) const {
    return Base::overrideWith(detail::keyed<K>(std::move(factory)));
  }
};

template <class N, class K, class T = typename N::ValueType>
class AsyncNotifierProviderFamily
    : public detail::FamilyBase<AsyncNotifierProvider<N, T>, K,
                                std::function<std::unique_ptr<N>(const detail::FamilyArg&)>> {
  using Base = detail::FamilyBase<AsyncNotifierProvider<N, T>, K,
                                  std::function<std::unique_ptr<N>(const detail::FamilyArg&)>>;

 public:
  using Factory = std::function<std::unique_ptr<N>(const K&)>;
  explicit AsyncNotifierProviderFamily(ProviderOptions options = {})
      : AsyncNotifierProviderFamily([](const K& key) { return std::make_unique<N>(key); },
                                    std::move(options)) {}
  template <class F>
    requires std::is_invocable_v<F&, const K&>
  AsyncNotifierProviderFamily(F factory, ProviderOptions options = {})
      : Base(detail::keyed<K>(Factory(std::move(factory))), std::move(options)) {}
  Override overrideWith(Factory factory) const {
    return Base::overrideWith(detail::keyed<K>(std::move(factory)));
  }
};

// ---- Subscriptions -----------------------------------------------------------------------

// A listener registered with ProviderContainer::listen; closing or destroying it removes the
// listener. read() gives the listened value, brought up to date (a consumer view reads its
// watched values through it). Safe to outlive the container (it then does nothing).
template <class L>
class [[nodiscard]] ProviderSubscription {
 public:
  ProviderSubscription() = default;
  ProviderSubscription(L listenable, detail::ElementBase& element,
                       std::shared_ptr<detail::ListenerBase> listener)
      : listenable_(std::move(listenable)),
        element_(&element),
        alive_(element.aliveToken()),
        listener_(std::move(listener)) {}
  ProviderSubscription(ProviderSubscription&& other) noexcept { *this = std::move(other); }
  ProviderSubscription& operator=(ProviderSubscription&& other) noexcept {
    if (this != &other) {
      close();
      listenable_.reset();
      if (other.listenable_) listenable_.emplace(std::move(*other.listenable_));
      element_ = std::exchange(other.element_, nullptr);
      alive_ = std::move(other.alive_);
      listener_ = std::move(other.listener_);
    }
    return *this;
  }
  ~ProviderSubscription() { close(); }

  // Precondition: open and the provider still exists.
  decltype(auto) read() const {
    HF_DCHECK(element_ && !alive_.expired());
    return listenable_->project(*element_);
  }
  void close() noexcept {
    if (!listener_) return;
    listener_->closed = true;
    if (!alive_.expired()) element_->removeListener(listener_.get());
    listener_.reset();
    element_ = nullptr;
  }
  explicit operator bool() const { return listener_ != nullptr; }

 private:
  std::optional<L> listenable_;
  detail::ElementBase* element_ = nullptr;
  std::weak_ptr<const void> alive_;
  std::shared_ptr<detail::ListenerBase> listener_;
};

// ---- Container and Ref templates ---------------------------------------------------------

template <class L>
decltype(auto) ProviderContainer::read(const L& listenable) {
  detail::ElementBase& element = elementFor(listenable.core());
  element.maybeScheduleDispose();
  return listenable.project(element);
}

template <class L, class F>
auto ProviderContainer::listen(const L& listenable, F fn, ListenOptions options) {
  using R = std::decay_t<detail::ResultOf<L>>;
  static_assert(std::is_copy_constructible_v<R>, "listen needs a copyable value");
  detail::ElementBase& element = elementFor(listenable.core());
  auto listener = std::make_shared<detail::ListenerImpl<L, R>>(
      listenable, typename detail::ListenerImpl<L, R>::Callback(std::move(fn)),
      std::move(options.onError));
  element.addListener(listener);
  listener->prime(element, options.fireImmediately);
  return ProviderSubscription<L>(listenable, element, std::move(listener));
}

template <class P>
void ProviderContainer::invalidate(const P& provider) {
  if constexpr (requires { P::kIsFamily; }) {
    invalidateFamily(*provider.origin());
  } else {
    invalidateProvider(*provider.core());
  }
}

template <class L>
decltype(auto) ProviderContainer::refresh(const L& listenable) {
  invalidateProvider(*listenable.core());
  return read(listenable);
}

template <class P>
bool ProviderContainer::exists(const P& provider) {
  return existingElementFor(*provider.core()) != nullptr;
}

template <class L>
decltype(auto) Ref::watch(const L& listenable) {
  detail::ElementBase& element = self();
  HF_DCHECK(element.isBuilding());
  detail::ElementBase& dependency = element.container().elementFor(listenable.core());
  dependency.ensureFresh();  // a cycle throws here, before an edge exists
  if constexpr (detail::Selective<L>) {
    std::optional<decltype(listenable.snapshot(dependency))> seen;
    try {
      seen.emplace(listenable.snapshot(dependency));
    } catch (...) {
      element.addDependency(dependency, nullptr);
      throw;
    }
    element.addDependency(dependency,
                          std::make_unique<detail::SnapshotCheck<L>>(listenable, *seen));
    if constexpr (std::is_same_v<detail::ResultOf<L>, decltype(listenable.snapshot(dependency))>) {
      return decltype(listenable.snapshot(dependency))(std::move(*seen));
    } else {
      return listenable.project(dependency);
    }
  } else {
    element.addDependency(dependency, nullptr);
    return listenable.project(dependency);
  }
}

template <class L>
decltype(auto) Ref::read(const L& listenable) {
  return self().container().read(listenable);
}

template <class L, class F>
void Ref::listen(const L& listenable, F fn, ListenOptions options) {
  auto subscription = std::make_shared<ProviderSubscription<L>>(
      self().container().listen(listenable, std::move(fn), std::move(options)));
  self().addBuildSubscription([subscription] { subscription->close(); });
}

template <class P>
void Ref::invalidate(const P& provider) {
  self().container().invalidate(provider);
}

template <class L>
decltype(auto) Ref::refresh(const L& listenable) {
  return self().container().refresh(listenable);
}

template <class P>
bool Ref::exists(const P& provider) {
  return self().container().exists(provider);
}

}  // namespace ui
