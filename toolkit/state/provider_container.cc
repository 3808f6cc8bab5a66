#include "toolkit/state/provider_container.h"

#include <algorithm>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/log.h"
#include "toolkit/state/async_value.h"

namespace ui {

namespace detail {

void throwAsyncValueLoading() { throw StateError("the asynchronous value is still loading"); }

bool operator==(const ProviderKey& a, const ProviderKey& b) {
  if (a.origin != b.origin) return false;
  if (!a.arg || !b.arg) return !a.arg && !b.arg;
  return a.arg == b.arg || a.arg->equals(*b.arg);
}

std::size_t ProviderKeyHash::operator()(const ProviderKey& key) const {
  const std::size_t h = std::hash<const void*>{}(key.origin);
  return key.arg ? h ^ (key.arg->hash() + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)) : h;
}

std::string ProviderCore::describe() const {
  std::string out = origin_->name.empty() ? std::string("provider") : origin_->name;
  if (arg_) out += "(" + arg_->describe() + ")";
  return out;
}

std::shared_ptr<const ProviderOrigin> makeOrigin(
    std::string name, bool autoDispose,
    std::vector<std::shared_ptr<const ProviderOrigin>> dependencies) {
  auto origin = std::make_shared<ProviderOrigin>();
  origin->name = std::move(name);
  origin->autoDispose = autoDispose;
  origin->dependencies = std::move(dependencies);
  return origin;
}

// ---- ElementBase -------------------------------------------------------------------------

ElementBase::ElementBase(ProviderContainer& container, std::shared_ptr<const ProviderCore> source)
    : container_(&container),
      source_(std::move(source)),
      scheduler_(container.scheduler()),
      alive_(std::make_shared<char>()),
      sequence_(container.nextSequence()) {}

ElementBase::~ElementBase() = default;

Ref ElementBase::ref() { return Ref(this, alive_); }

void ElementBase::replaceSource(std::shared_ptr<const ProviderCore> source) {
  source_ = std::move(source);
  invalidate();
}

void ElementBase::throwCycle() {
  std::string message = "dependency cycle: ";
  auto& stack = scheduler_->buildStack;
  auto it = std::find(stack.begin(), stack.end(), this);
  for (; it != stack.end(); ++it) message += (*it)->describe() + " -> ";
  message += describe();
  logTagged("state", message);
  throw ProviderCycleError(message);
}

bool ElementBase::dependencyChanged(Dependency& dependency) {
  ElementBase& element = *dependency.element;
  try {
    element.ensureFresh();
  } catch (...) {
    return true;
  }
  if (element.version_ == dependency.version) return false;
  if (!dependency.selection) return true;
  bool changed = true;
  try {
    changed = dependency.selection->changed(element);
  } catch (...) {
  }
  if (!changed) dependency.version = element.version_;
  return changed;
}

void ElementBase::ensureFresh() {
  if (building_) throwCycle();
  if (status_ == Status::kClean) return;
  if (status_ == Status::kCheck) {
    bool changed = false;
    for (std::size_t i = 0; i < dependencies_.size() && !changed; ++i) {
      changed = dependencyChanged(dependencies_[i]);
    }
    if (!changed) {
      status_ = Status::kClean;
      return;
    }
  }
  rebuild();
}

void ElementBase::rebuild() {
  runCleanup();
  std::vector<Dependency> previous = std::move(dependencies_);
  dependencies_.clear();
  status_ = Status::kClean;
  building_ = true;
  scheduler_->buildStack.push_back(this);
  try {
    performBuild();
  } catch (...) {
    setBuildError(std::current_exception());
  }
  scheduler_->buildStack.pop_back();
  building_ = false;
  built_ = true;
  for (const Dependency& old : previous) {
    const bool kept = std::any_of(dependencies_.begin(), dependencies_.end(),
                                  [&](const Dependency& d) { return d.element == old.element; });
    if (kept) continue;
    auto& dependents = old.element->dependents_;
    dependents.erase(std::remove(dependents.begin(), dependents.end(), this), dependents.end());
    old.element->maybeScheduleDispose();
  }
  maybeScheduleDispose();
}

void ElementBase::setBuildError(std::exception_ptr error) {
  error_ = std::move(error);
  valueChanged();
}

void ElementBase::valueChanged() {
  ++version_;
  for (ElementBase* dependent : dependents_) dependent->markCheck();
  enqueueIfListened();
}

void ElementBase::markCheck() {
  if (status_ != Status::kClean) return;
  status_ = Status::kCheck;
  enqueueIfListened();
  for (ElementBase* dependent : dependents_) dependent->markCheck();
}

void ElementBase::enqueueIfListened() {
  if (!listeners_.empty()) scheduler_->enqueue(*this);
}

void ElementBase::invalidate() {
  if (building_ || status_ == Status::kDirty) return;
  runCleanup();
  status_ = Status::kDirty;
  enqueueIfListened();
  for (ElementBase* dependent : dependents_) dependent->markCheck();
}

void ElementBase::addDependency(ElementBase& dependency, std::unique_ptr<SelectionCheck> selection) {
  HF_DCHECK(building_);
  if (!selection) {
    for (Dependency& d : dependencies_) {
      if (d.element == &dependency && !d.selection) {
        d.version = dependency.version_;
        return;
      }
    }
  }
  dependencies_.push_back({&dependency, dependency.version_, std::move(selection)});
  auto& dependents = dependency.dependents_;
  if (std::find(dependents.begin(), dependents.end(), this) == dependents.end()) {
    dependents.push_back(this);
  }
}

void ElementBase::addListener(std::shared_ptr<ListenerBase> listener) {
  listeners_.push_back(std::move(listener));
}

void ElementBase::removeListener(const ListenerBase* listener) noexcept {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const auto& l) { return l.get() == listener; }),
                   listeners_.end());
  maybeScheduleDispose();
}

void ElementBase::notifyListeners() noexcept {
  std::weak_ptr<const void> alive = alive_;
  const auto snapshot = listeners_;
  for (const auto& listener : snapshot) {
    if (alive.expired()) return;
    if (!listener->closed) listener->check(*this);
  }
}

void ElementBase::addDisposeCallback(std::function<void()> callback) {
  disposeCallbacks_.push_back(std::move(callback));
}

void ElementBase::addBuildSubscription(std::function<void()> close) {
  buildSubscriptions_.push_back(std::move(close));
}

std::shared_ptr<KeepAliveState> ElementBase::addKeepAliveLink() {
  keepAlive_.push_back(std::make_shared<KeepAliveState>());
  return keepAlive_.back();
}

void ElementBase::keepAliveClosed() {
  keepAlive_.erase(std::remove_if(keepAlive_.begin(), keepAlive_.end(),
                                  [](const auto& link) { return !link->open; }),
                   keepAlive_.end());
  maybeScheduleDispose();
}

bool ElementBase::isUsed() const {
  return !listeners_.empty() || !dependents_.empty() || !keepAlive_.empty();
}

void ElementBase::maybeScheduleDispose() {
  if (!alive_) return;  // already disposed
  if (source_->origin()->autoDispose && !isUsed()) container_->scheduleDisposeCheck(*this);
}

void ElementBase::runCleanup() noexcept {
  auto subscriptions = std::exchange(buildSubscriptions_, {});
  for (auto& close : subscriptions) close();
  for (auto& link : std::exchange(keepAlive_, {})) link->open = false;
  auto callbacks = std::exchange(disposeCallbacks_, {});
  for (auto& callback : callbacks) {
    try {
      callback();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
}

void ElementBase::unlinkDependencies() noexcept {
  for (const Dependency& d : dependencies_) {
    auto& dependents = d.element->dependents_;
    dependents.erase(std::remove(dependents.begin(), dependents.end(), this), dependents.end());
    d.element->maybeScheduleDispose();
  }
  dependencies_.clear();
}

void ElementBase::markDisposed() noexcept { alive_.reset(); }

// ---- Scheduler ---------------------------------------------------------------------------

void Scheduler::enqueue(ElementBase& element) {
  if (element.queued) return;
  element.queued = true;
  pending_.push_back({element.aliveToken(), &element});
  scheduleFlush();
}

void Scheduler::scheduleFlush() {
  if (scheduled_ || flushing_) return;
  scheduled_ = true;
  std::weak_ptr<char> alive = alive_;
  auto run = [alive, this] {
    if (!alive.expired()) flush();
  };
  if (flushScheduler_) {
    flushScheduler_(std::move(run));
  } else {
    EventLoop::current().scheduleMicrotask(std::move(run));
  }
}

void Scheduler::flush() {
  if (flushing_) return;
  flushing_ = true;
  scheduled_ = false;
  while (!pending_.empty()) {
    auto batch = std::exchange(pending_, {});
    for (const Entry& entry : batch) {
      if (entry.alive.expired()) continue;
      ElementBase* element = entry.element;
      element->queued = false;
      try {
        element->ensureFresh();
      } catch (...) {
        // A cycle error: it is the value now and listeners see it.
      }
      if (!entry.alive.expired()) element->notifyListeners();
    }
  }
  flushing_ = false;
}

void Scheduler::setFlushScheduler(FlushScheduler scheduler) {
  flushScheduler_ = std::move(scheduler);
}

}  // namespace detail

// ---- KeepAliveLink, Ref ------------------------------------------------------------------

void KeepAliveLink::close() {
  if (!state_ || !state_->open) return;
  state_->open = false;
  element_->keepAliveClosed();
}

detail::ElementBase& Ref::self() const {
  HF_DCHECK(mounted());
  return *element_;
}

bool Ref::mounted() const { return element_ && !alive_.expired(); }

ProviderContainer& Ref::container() const { return self().container(); }

void Ref::invalidateSelf() {
  if (!mounted()) return;  // a late timer or callback of a disposed provider
  HF_DCHECK(!element_->isBuilding());
  element_->invalidate();
}

void Ref::onDispose(std::function<void()> callback) {
  self().addDisposeCallback(std::move(callback));
}

KeepAliveLink Ref::keepAlive() {
  detail::ElementBase& element = self();
  return KeepAliveLink(element.addKeepAliveLink(), &element);
}

// ---- ProviderContainer -------------------------------------------------------------------

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : scheduler_(std::make_shared<detail::Scheduler>()) {
  setOverrides(std::move(overrides));
}

ProviderContainer::ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides)
    : parent_(&parent), scheduler_(parent.scheduler_) {
  ++parent.children_;
  setOverrides(std::move(overrides));
}

ProviderContainer::~ProviderContainer() {
  HF_DCHECK(children_ == 0);
  std::vector<detail::ElementBase*> order;
  order.reserve(elements_.size());
  for (auto& [key, element] : elements_) order.push_back(element.get());
  std::sort(order.begin(), order.end(),
            [](auto* a, auto* b) { return a->sequence() > b->sequence(); });
  for (auto* element : order) element->runCleanup();
  for (auto* element : order) element->markDisposed();
  for (auto* element : order) element->unlinkDependencies();
  elements_.clear();
  if (parent_) --parent_->children_;
}

void ProviderContainer::setOverrides(std::vector<Override> overrides) {
  overrides_ = std::move(overrides);
  memberOverrides_.clear();
  familyOverrides_.clear();
  scopedHere_.clear();
  for (const Override& o : overrides_) {
    if (o.wholeFamily()) {
      familyOverrides_[o.target().origin] = &o;
    } else {
      memberOverrides_[o.target()] = &o;
    }
  }
}

const Override* ProviderContainer::overrideFor(const detail::ProviderKey& key) const {
  if (auto it = memberOverrides_.find(key); it != memberOverrides_.end()) return it->second;
  if (key.arg) {
    if (auto it = familyOverrides_.find(key.origin); it != familyOverrides_.end()) return it->second;
  }
  return nullptr;
}

bool ProviderContainer::isScopedHere(const detail::ProviderOrigin& origin) {
  if (origin.dependencies.empty()) return false;
  if (auto it = scopedHere_.find(&origin); it != scopedHere_.end()) return it->second;
  scopedHere_[&origin] = false;  // guards against cycles in declared dependencies
  bool scoped = false;
  for (const auto& dependency : origin.dependencies) {
    for (const Override& o : overrides_) scoped = scoped || o.target().origin == dependency.get();
    scoped = scoped || isScopedHere(*dependency);
  }
  scopedHere_[&origin] = scoped;
  return scoped;
}

ProviderContainer* ProviderContainer::holderFor(const detail::ProviderCore& core) {
  const detail::ProviderKey key = core.key();
  ProviderContainer* c = this;
  for (; c->parent_; c = c->parent_) {
    if (c->overrideFor(key) || c->isScopedHere(*core.origin())) return c;
  }
  return c;
}

detail::ElementBase& ProviderContainer::elementFor(
    const std::shared_ptr<const detail::ProviderCore>& core) {
  ProviderContainer* holder = holderFor(*core);
  detail::ProviderKey key = core->key();
  if (auto it = holder->elements_.find(key); it != holder->elements_.end()) return *it->second;
  std::shared_ptr<const detail::ProviderCore> source = core;
  if (const Override* o = holder->overrideFor(key)) source = o->apply(core);
  auto element = source->createElement(*holder, source);
  detail::ElementBase& result = *element;
  holder->elements_.emplace(std::move(key), std::move(element));
  return result;
}

detail::ElementBase* ProviderContainer::existingElementFor(const detail::ProviderCore& core) {
  ProviderContainer* holder = holderFor(core);
  auto it = holder->elements_.find(core.key());
  return it == holder->elements_.end() ? nullptr : it->second.get();
}

void ProviderContainer::invalidateProvider(const detail::ProviderCore& core) {
  if (detail::ElementBase* element = existingElementFor(core)) element->invalidate();
}

void ProviderContainer::invalidateFamily(const detail::ProviderOrigin& origin) {
  for (ProviderContainer* c = this; c; c = c->parent_) {
    std::vector<detail::ElementBase*> members;
    for (auto& [key, element] : c->elements_) {
      if (key.origin == &origin) members.push_back(element.get());
    }
    for (auto* element : members) element->invalidate();
  }
}

void ProviderContainer::updateOverrides(std::vector<Override> overrides) {
  setOverrides(std::move(overrides));
  for (auto& [key, element] : elements_) {
    if (const Override* o = overrideFor(key)) element->replaceSource(o->apply(element->sourceCore()));
  }
}

void ProviderContainer::flush() { scheduler_->flush(); }

void ProviderContainer::setFlushScheduler(detail::Scheduler::FlushScheduler scheduler) {
  HF_DCHECK(!parent_);
  scheduler_->setFlushScheduler(std::move(scheduler));
}

void ProviderContainer::scheduleDisposeCheck(detail::ElementBase& element) {
  disposeChecks_.emplace_back(element.aliveToken(), &element);
  if (disposeCheckScheduled_) return;
  disposeCheckScheduled_ = true;
  std::weak_ptr<char> alive = alive_;
  EventLoop::current().scheduleMicrotask([alive, this] {
    if (!alive.expired()) runDisposeChecks();
  });
}

void ProviderContainer::runDisposeChecks() {
  disposeCheckScheduled_ = false;
  auto checks = std::exchange(disposeChecks_, {});
  for (auto& [alive, element] : checks) {
    if (alive.expired() || element->isUsed()) continue;
    disposeElement(*element);
  }
}

void ProviderContainer::disposeElement(detail::ElementBase& element) {
  element.runCleanup();
  if (element.isUsed()) return;  // a clean-up callback started using it again
  element.markDisposed();
  element.unlinkDependencies();
  auto it = elements_.find(element.source().key());
  HF_DCHECK(it != elements_.end() && it->second.get() == &element);
  if (it != elements_.end()) {
    auto owned = std::move(it->second);
    elements_.erase(it);
  }
}

}  // namespace ui
