#include "toolkit/state/state_widgets.h"

#include "toolkit/foundation/check.h"

namespace ui {
namespace {

// Tells the subtree which container its scope holds.
class ProviderScopeMarker final : public InheritedWidget {
 public:
  ProviderScopeMarker(ProviderContainer* container, WidgetRef child)
      : InheritedWidget(nullptr, std::move(child)), container_(container) {}
  ProviderContainer* container() const { return container_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const ProviderScopeMarker&>(old).container_ != container_;
  }

 private:
  ProviderContainer* container_;
};

class ProviderScopeState final : public StateOf<ProviderScope> {
 public:
  WidgetRef build(BuildContext& context) override {
    if (!container_) {
      ProviderContainer* parent = ProviderScope::maybeContainerOf(context);
      container_ = parent ? std::make_unique<ProviderContainer>(*parent, widget().props().overrides)
                          : std::make_unique<ProviderContainer>(widget().props().overrides);
    }
    return std::make_shared<ProviderScopeMarker>(container_.get(), widget().props().child);
  }
  void didUpdateWidget(const ProviderScope& old) override {
    (void)old;
    if (container_) container_->updateOverrides(widget().props().overrides);
  }
  void dispose() noexcept override { container_.reset(); }

 private:
  std::unique_ptr<ProviderContainer> container_;
};

// The state behind a ConsumerWidget: builds through the widget.
class ConsumerWidgetState final : public ConsumerState<ConsumerWidget> {
 public:
  WidgetRef build(BuildContext& context, ConsumerRef& ref) override { return widget().build(context, ref); }
};

}  // namespace

std::unique_ptr<State> ProviderScope::createState() const { return std::make_unique<ProviderScopeState>(); }

ProviderContainer& ProviderScope::containerOf(BuildContext& context) {
  const auto* marker = context.dependOnInherited<ProviderScopeMarker>();
  HF_CHECK(marker != nullptr);  // no ProviderScope above this widget
  return *marker->container();
}

ProviderContainer* ProviderScope::maybeContainerOf(const BuildContext& context) {
  const auto* marker = context.findInherited<ProviderScopeMarker>();
  return marker ? marker->container() : nullptr;
}

std::unique_ptr<State> ConsumerWidget::createState() const { return std::make_unique<ConsumerWidgetState>(); }

ConsumerRef::~ConsumerRef() { close(); }

ProviderContainer& ConsumerRef::container() {
  if (!container_) {
    container_ = building_ ? &ProviderScope::containerOf(state_.context())
                           : ProviderScope::maybeContainerOf(state_.context());
    HF_CHECK(container_ != nullptr);  // no ProviderScope above this consumer
  }
  return *container_;
}

WidgetRef ConsumerRef::runBuild(const std::function<WidgetRef()>& build) {
  HF_DCHECK(!building_);
  building_ = true;
  // The scope above may differ after the consumer moved: look it up (with a dependency).
  container_ = &ProviderScope::containerOf(state_.context());
  struct Commit {
    ConsumerRef& ref;
    ~Commit() {
      // The new set is complete before the old one closes, so an auto-dispose provider
      // watched by both builds never loses its last listener in between.
      std::swap(ref.watches_, ref.buildWatches_);
      ref.buildWatches_.clear();
      std::swap(ref.listeners_, ref.buildListeners_);
      ref.buildListeners_.clear();
      ref.building_ = false;
    }
  } commit{*this};
  return build();
}

ConsumerRef::Listened* ConsumerRef::reusableListener(std::type_index type, const void* core) {
  const std::size_t index = buildListeners_.size();
  if (index >= listeners_.size()) return nullptr;
  Listened& candidate = listeners_[index];
  if (!candidate.subscription || candidate.type != type || candidate.core != core) return nullptr;
  return &candidate;
}

void ConsumerRef::rebuildConsumer() {
  if (state_.mounted()) state_.setState();
}

void ConsumerRef::close() noexcept {
  watches_.clear();
  buildWatches_.clear();
  listeners_.clear();
  buildListeners_.clear();
  container_ = nullptr;
}

}  // namespace ui
