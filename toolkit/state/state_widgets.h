// Providers in the widget tree: ProviderScope holds a ProviderContainer for its subtree (the
// root one, or a child container with overrides when nested), and consumers (ConsumerWidget,
// ConsumerState) reach it through a ConsumerRef.
//
// A consumer's watches are the providers it read with ref.watch during its last build: each
// one is a container listener that marks the consumer for a rebuild when its value (or
// selection) changes; the next build replaces the set. ref.listen in a build registers a
// listener that stays while the consumer keeps calling it (matched by call order and provider)
// and always calls the latest callback. Everything is closed when the consumer is disposed.
// Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "toolkit/state/provider.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// Holds a ProviderContainer for its subtree. Without a scope above it, the container is a root;
// below another scope it is that scope's child, with `overrides`. A rebuilt scope hands its new
// overrides (the same providers, new values) to its container. The container lives as long as
// the scope's element.
class ProviderScope final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::vector<Override> overrides;
    WidgetRef child;
  };
  explicit ProviderScope(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The container of the nearest scope above `context` (a dependency on it). A consumer with no
  // scope above it is a broken contract.
  static ProviderContainer& containerOf(BuildContext& context);
  // Null when there is no scope above `context` (no dependency).
  static ProviderContainer* maybeContainerOf(const BuildContext& context);

 private:
  Props props_;
};

// What a consumer reads providers through. Owned by the consumer's state.
class ConsumerRef {
 public:
  explicit ConsumerRef(State& state) : state_(state) {}
  ConsumerRef(const ConsumerRef&) = delete;
  ConsumerRef& operator=(const ConsumerRef&) = delete;
  ~ConsumerRef();

  // During a build: the value, rebuilding the consumer when it changes.
  template <class L>
  decltype(auto) watch(const L& listenable);
  // The current value, without listening.
  template <class L>
  decltype(auto) read(const L& listenable) {
    return container().read(listenable);
  }
  // During a build: fn(const R* previous, const R& next) after the value changed.
  template <class L, class F>
  void listen(const L& listenable, F fn, ListenOptions options = {});
  template <class P>
  void invalidate(const P& provider) {
    container().invalidate(provider);
  }
  template <class L>
  decltype(auto) refresh(const L& listenable) {
    return container().refresh(listenable);
  }

  // The container of the scope above the consumer.
  ProviderContainer& container();

  // ---- used by the consumer states ----
  // Runs `build` with this ref collecting the build's watches and listeners; the previous
  // build's are closed afterwards (also when the build throws).
  WidgetRef runBuild(const std::function<WidgetRef()>& build);
  // Closes every subscription (the consumer is disposed).
  void close() noexcept;

 private:
  struct Listened {
    std::type_index type;
    const void* core;
    std::shared_ptr<void> subscription;
    std::shared_ptr<void> callback;  // std::function slot the subscription calls
  };
  void rebuildConsumer();
  Listened* reusableListener(std::type_index type, const void* core);

  State& state_;
  ProviderContainer* container_ = nullptr;
  bool building_ = false;
  std::vector<std::shared_ptr<void>> watches_;
  std::vector<std::shared_ptr<void>> buildWatches_;
  std::vector<Listened> listeners_;
  std::vector<Listened> buildListeners_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// A State that reads providers: override build(context, ref); ref() is usable from initState on
// (read, listen outside builds through ref().container()).
template <class W>
class ConsumerState : public StateOf<W> {
 public:
  ConsumerRef& ref() { return ref_; }
  virtual WidgetRef build(BuildContext& context, ConsumerRef& ref) = 0;
  WidgetRef build(BuildContext& context) final {
    return ref_.runBuild([&] { return build(context, ref_); });
  }

 protected:
  void frameworkDispose() noexcept override { ref_.close(); }

 private:
  ConsumerRef ref_{*this};
};

// A stateful widget whose state is a ConsumerState.
class ConsumerStatefulWidget : public StatefulWidget {
 public:
  using StatefulWidget::StatefulWidget;
};

// A widget that builds from providers: override build(context, ref).
class ConsumerWidget : public StatefulWidget {
 public:
  using StatefulWidget::StatefulWidget;
  virtual WidgetRef build(BuildContext& context, ConsumerRef& ref) const = 0;
  std::unique_ptr<State> createState() const final;
};

// ---- templates ------------------------------------------------------------------------------

template <class L>
decltype(auto) ConsumerRef::watch(const L& listenable) {
  HF_DCHECK(building_);  // watch only while building
  std::weak_ptr<char> alive = alive_;
  using R = std::decay_t<detail::ResultOf<L>>;
  auto subscription = std::make_shared<ProviderSubscription<L>>(
      container().listen(listenable, [this, alive](const R*, const R&) {
        if (!alive.expired()) rebuildConsumer();
      }));
  buildWatches_.push_back(subscription);
  return subscription->read();
}

template <class L, class F>
void ConsumerRef::listen(const L& listenable, F fn, ListenOptions options) {
  HF_DCHECK(building_);  // listen here only while building; else use container().listen
  using R = std::decay_t<detail::ResultOf<L>>;
  using Callback = std::function<void(const R*, const R&)>;
  const void* core = listenable.core().get();
  if (Listened* kept = reusableListener(typeid(L), core)) {
    *std::static_pointer_cast<Callback>(kept->callback) = Callback(std::move(fn));
    buildListeners_.push_back(std::move(*kept));
    kept->subscription.reset();
    return;
  }
  auto slot = std::make_shared<Callback>(std::move(fn));
  auto subscription = std::make_shared<ProviderSubscription<L>>(
      container().listen(
          listenable, [slot](const R* previous, const R& next) { (*slot)(previous, next); }, std::move(options)));
  buildListeners_.push_back(Listened{typeid(L), core, std::move(subscription), std::move(slot)});
}

}  // namespace ui
