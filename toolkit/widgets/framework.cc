#include "toolkit/widgets/framework.h"

#include <algorithm>
#include <sstream>

#include "toolkit/async/future.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/log.h"
#include "toolkit/rendering/object.h"

namespace ui {
namespace {

struct KeyPtrHash {
  std::size_t operator()(const Key* key) const { return key->hash(); }
};
struct KeyPtrEqual {
  bool operator()(const Key* a, const Key* b) const { return *a == *b; }
};

}  // namespace

KeyRef valueKey(std::string value) { return std::make_shared<ValueKey<std::string>>(std::move(value)); }

BuildContext* GlobalKey::currentContext() const { return element_; }
State* GlobalKey::currentState() const {
  auto* stateful = dynamic_cast<StatefulElement*>(element_);
  return stateful ? &stateful->state() : nullptr;
}
RenderObject* GlobalKey::currentRenderObject() const { return element_ ? element_->renderObject() : nullptr; }
std::size_t GlobalKey::hash() const { return std::hash<const void*>{}(this); }

bool Widget::canUpdate(const Widget& oldWidget, const Widget& newWidget) {
  return typeid(oldWidget) == typeid(newWidget) && keyEquals(oldWidget.key(), newWidget.key());
}

std::string Widget::typeName() const {
  std::string name = typeid(*this).name();
  return name;
}

// ---- Element ---------------------------------------------------------------------------------

Element::Element(WidgetRef widget) : widget_(std::move(widget)) { HF_DCHECK(widget_ != nullptr); }

Element::~Element() {
  if (inDirtyList_ && owner_) std::erase(owner_->dirty_, this);
  if (auto* key = dynamic_cast<const GlobalKey*>(widget_->key()); key && key->element_ == this) key->element_ = nullptr;
}

void Element::mount(Element* parent, Slot slot) {
  HF_DCHECK(lifecycle_ == ElementLifecycle::initial);
  parent_ = parent;
  slot_ = slot;
  lifecycle_ = ElementLifecycle::active;
  depth_ = parent ? parent->depth_ + 1 : 1;
  if (parent) owner_ = parent->owner_;
  HF_DCHECK(owner_ != nullptr);
  if (auto* key = dynamic_cast<const GlobalKey*>(widget_->key())) {
    // Two widgets with the same GlobalKey in one tree is a broken contract.
    HF_DCHECK(key->element_ == nullptr || key->element_ == this);
    key->element_ = this;
  }
  updateInheritance();
}

void Element::updateInheritance() {
  if (!parent_) {
    inheritedParent_ = nullptr;
  } else if (parent_->inheritedType()) {
    inheritedParent_ = static_cast<InheritedElement*>(parent_);
  } else {
    inheritedParent_ = parent_->inheritedParent_;
  }
}

void Element::update(WidgetRef newWidget) {
  HF_DCHECK(Widget::canUpdate(*widget_, *newWidget));
  widget_ = std::move(newWidget);
}

void Element::updateDepth(int parentDepth) {
  const int expected = parentDepth + 1;
  if (depth_ < expected) {
    depth_ = expected;
    visitChildren([this](Element& child) { child.updateDepth(depth_); });
  }
}

void Element::deactivate() {
  for (InheritedElement* dependency : dependencies_) dependency->removeDependent(*this);
  if (!dependencies_.empty()) hadDependencies_ = true;
  dependencies_.clear();
  lifecycle_ = ElementLifecycle::inactive;
}

void Element::activate() {
  lifecycle_ = ElementLifecycle::active;
  updateInheritance();
  if (hadDependencies_) {
    hadDependencies_ = false;
    didChangeDependencies();
  }
  if (dirty_ && owner_) owner_->scheduleBuildFor(*this);
}

void Element::unmount() {
  if (auto* key = dynamic_cast<const GlobalKey*>(widget_->key()); key && key->element_ == this) key->element_ = nullptr;
  for (InheritedElement* dependency : dependencies_) dependency->removeDependent(*this);
  dependencies_.clear();
  if (inDirtyList_ && owner_) {
    std::erase(owner_->dirty_, this);
    inDirtyList_ = false;
  }
  lifecycle_ = ElementLifecycle::defunct;
}

void Element::deactivateRecursively() {
  deactivate();
  visitChildren([](Element& child) { child.deactivateRecursively(); });
}

void Element::unmountRecursively() {
  visitChildren([](Element& child) { child.unmountRecursively(); });
  unmount();
}

void Element::activateWithParent(Element* parent, Slot slot) {
  parent_ = parent;
  updateDepth(parent->depth_);
  std::function<void(Element&)> activateAll = [&](Element& e) {
    e.activate();
    e.visitChildren(activateAll);
  };
  activateAll(*this);
  attachRenderObject(slot);
}

void Element::markNeedsBuild() {
  if (lifecycle_ != ElementLifecycle::active) {
    dirty_ = true;
    return;
  }
  if (dirty_) return;
  dirty_ = true;
  owner_->scheduleBuildFor(*this);
}

void Element::rebuild(bool force) {
  if (lifecycle_ != ElementLifecycle::active || (!dirty_ && !force)) return;
  if (owner_) ++owner_->buildCount_;
  performRebuild();
}

void Element::performRebuild() { dirty_ = false; }

void Element::didChangeDependencies() { markNeedsBuild(); }

void Element::visitChildren(const std::function<void(Element&)>&) const {}

std::unique_ptr<Element> Element::releaseChild(Element&) {
  HF_CHECK(false && "element has no children");
  return nullptr;
}

RenderObject* Element::renderObject() const {
  RenderObject* result = nullptr;
  visitChildren([&result](Element& child) {
    if (!result) result = child.renderObject();
  });
  return result;
}

void Element::attachRenderObject(Slot slot) {
  visitChildren([slot](Element& child) { child.attachRenderObject(slot); });
  slot_ = slot;
}

void Element::detachRenderObject() {
  visitChildren([](Element& child) { child.detachRenderObject(); });
}

void Element::updateSlotForChild(Element& child, Slot slot) {
  std::function<void(Element&)> visit = [&](Element& e) {
    e.updateSlot(slot);
    if (!dynamic_cast<RenderObjectElement*>(&e)) e.visitChildren(visit);
  };
  visit(child);
}

void Element::deactivateChild(std::unique_ptr<Element> child) {
  child->parent_ = nullptr;
  child->detachRenderObject();
  if (child->lifecycle_ == ElementLifecycle::active) child->deactivateRecursively();
  owner_->inactive_.push_back(std::move(child));
}

void Element::updateChild(std::unique_ptr<Element>& child, const WidgetRef& newWidget, Slot slot) {
  if (!newWidget) {
    if (child) deactivateChild(std::move(child));
    return;
  }
  if (child) {
    if (child->widget_ == newWidget) {
      if (!(child->slot_ == slot)) updateSlotForChild(*child, slot);
      return;
    }
    if (Widget::canUpdate(*child->widget_, *newWidget)) {
      if (!(child->slot_ == slot)) updateSlotForChild(*child, slot);
      child->update(newWidget);
      return;
    }
    deactivateChild(std::move(child));
  }
  child = inflateWidget(newWidget, slot);
}

std::unique_ptr<Element> Element::retakeInactiveElement(const GlobalKey& key, const WidgetRef& newWidget) {
  Element* element = key.element_;
  if (!element || !Widget::canUpdate(*element->widget_, *newWidget)) return nullptr;
  if (element->parent_) {
    // Still in the tree elsewhere (its old parent rebuilds later this frame): take it over.
    Element* oldParent = element->parent_;
    std::unique_ptr<Element> owned = oldParent->releaseChild(*element);
    HF_CHECK(owned != nullptr);
    owned->parent_ = nullptr;
    owned->detachRenderObject();
    // Inside a subtree deactivated earlier this frame it is inactive already.
    if (owned->lifecycle_ == ElementLifecycle::active) owned->deactivateRecursively();
    return owned;
  }
  auto& inactive = owner_->inactive_;
  for (auto it = inactive.begin(); it != inactive.end(); ++it) {
    if (it->get() == element) {
      std::unique_ptr<Element> owned = std::move(*it);
      inactive.erase(it);
      return owned;
    }
  }
  return nullptr;
}

std::unique_ptr<Element> Element::inflateWidget(const WidgetRef& widget, Slot slot) {
  if (auto* key = dynamic_cast<const GlobalKey*>(widget->key())) {
    if (auto retaken = retakeInactiveElement(*key, widget)) {
      retaken->activateWithParent(this, slot);
      updateChild(retaken, widget, slot);
      return retaken;
    }
  }
  std::unique_ptr<Element> element = widget->createElement();
  element->mount(this, slot);
  return element;
}

std::vector<std::unique_ptr<Element>> Element::updateChildren(std::vector<std::unique_ptr<Element>>& old,
                                                              const std::vector<WidgetRef>& newWidgets) {
  std::vector<std::unique_ptr<Element>> result(newWidgets.size());
  int newTop = 0, oldTop = 0;
  int newBottom = int(newWidgets.size()) - 1, oldBottom = int(old.size()) - 1;
  Element* previous = nullptr;
  auto slotFor = [&](int index) { return Slot{index, previous}; };

  // Matching heads.
  while (oldTop <= oldBottom && newTop <= newBottom) {
    auto& oldChild = old[std::size_t(oldTop)];
    if (!oldChild || !newWidgets[std::size_t(newTop)] ||
        !Widget::canUpdate(*oldChild->widget_, *newWidgets[std::size_t(newTop)])) {
      break;
    }
    updateChild(oldChild, newWidgets[std::size_t(newTop)], slotFor(newTop));
    result[std::size_t(newTop)] = std::move(oldChild);
    previous = result[std::size_t(newTop)].get();
    ++newTop;
    ++oldTop;
  }
  // Matching tails (updated last, so their slots see the final previous siblings).
  while (oldTop <= oldBottom && newTop <= newBottom) {
    auto& oldChild = old[std::size_t(oldBottom)];
    if (!oldChild || !newWidgets[std::size_t(newBottom)] ||
        !Widget::canUpdate(*oldChild->widget_, *newWidgets[std::size_t(newBottom)])) {
      break;
    }
    --oldBottom;
    --newBottom;
  }
  // The middle: keyed old children are matched by key; unkeyed ones go.
  std::unordered_map<const Key*, int, KeyPtrHash, KeyPtrEqual> keyed;
  const bool haveOld = oldTop <= oldBottom;
  if (haveOld) {
    for (int i = oldTop; i <= oldBottom; ++i) {
      auto& oldChild = old[std::size_t(i)];
      if (!oldChild) continue;
      if (const Key* key = oldChild->widget_->key()) {
        keyed[key] = i;
      } else {
        deactivateChild(std::move(oldChild));
      }
    }
  }
  oldTop = oldBottom + 1;
  while (newTop <= newBottom) {
    const WidgetRef& newWidget = newWidgets[std::size_t(newTop)];
    std::unique_ptr<Element> match;
    if (haveOld && newWidget && newWidget->key()) {
      auto found = keyed.find(newWidget->key());
      if (found != keyed.end()) {
        auto& candidate = old[std::size_t(found->second)];
        if (candidate && Widget::canUpdate(*candidate->widget_, *newWidget)) {
          match = std::move(candidate);
          keyed.erase(found);
        }
      }
    }
    updateChild(match, newWidget, slotFor(newTop));
    result[std::size_t(newTop)] = std::move(match);
    if (result[std::size_t(newTop)]) previous = result[std::size_t(newTop)].get();
    ++newTop;
  }
  // The tails.
  newBottom = int(newWidgets.size()) - 1;
  oldBottom = int(old.size()) - 1;
  while (oldTop <= oldBottom && newTop <= newBottom) {
    auto& oldChild = old[std::size_t(oldTop)];
    updateChild(oldChild, newWidgets[std::size_t(newTop)], slotFor(newTop));
    result[std::size_t(newTop)] = std::move(oldChild);
    previous = result[std::size_t(newTop)].get();
    ++newTop;
    ++oldTop;
  }
  // Keyed children that found no place.
  for (auto& child : old) {
    if (child) deactivateChild(std::move(child));
  }
  old.clear();
  std::erase(result, nullptr);
  return result;
}

const Widget* Element::dependOnInheritedOfType(std::type_index type, const int* aspect) {
  for (InheritedElement* e = inheritedParent_; e; e = e->inheritedParent_) {
    if (std::type_index(typeid(e->widget())) == type) {
      e->addDependent(*this, aspect);
      dependencies_.insert(e);
      return &e->widget();
    }
  }
  return nullptr;
}

const Widget* Element::findInheritedOfType(std::type_index type) const {
  for (InheritedElement* e = inheritedParent_; e; e = e->inheritedParent_) {
    if (std::type_index(typeid(e->widget())) == type) return &e->widget();
  }
  return nullptr;
}

State* Element::findAncestorStateWhere(const std::function<bool(State&)>& test) {
  for (Element* e = parent_; e; e = e->parent_) {
    if (auto* stateful = dynamic_cast<StatefulElement*>(e); stateful && test(stateful->state())) return &stateful->state();
  }
  return nullptr;
}

const Widget* Element::findAncestorWidgetWhere(const std::function<bool(const Widget&)>& test) {
  for (Element* e = parent_; e; e = e->parent_) {
    if (test(*e->widget_)) return e->widget_.get();
  }
  return nullptr;
}

void Element::visitAncestorElements(const std::function<bool(Element&)>& visitor) {
  for (Element* e = parent_; e; e = e->parent_) {
    if (!visitor(*e)) return;
  }
}

std::string Element::toStringDeep() const {
  std::ostringstream out;
  std::function<void(const Element&, int)> walk = [&](const Element& e, int indent) {
    out << std::string(indent * 2, ' ') << e.widget_->typeName();
    if (e.dirty_) out << " dirty";
    out << "\n";
    e.visitChildren([&](Element& child) { walk(child, indent + 1); });
  };
  walk(*this, 0);
  return out.str();
}

// ---- BuildOwner ------------------------------------------------------------------------------

BuildOwner::BuildOwner(std::function<void()> onBuildScheduled) : onBuildScheduled_(std::move(onBuildScheduled)) {}

BuildOwner::~BuildOwner() {
  for (Element* e : dirty_) e->inDirtyList_ = false;
  dirty_.clear();
}

void BuildOwner::scheduleBuildFor(Element& element) {
  if (element.inDirtyList_) {
    dirtyNeedsResort_ = true;
    return;
  }
  if (!building_ && dirty_.empty() && onBuildScheduled_) onBuildScheduled_();
  dirty_.push_back(&element);
  element.inDirtyList_ = true;
}

void BuildOwner::buildScope(Element* context, const std::function<void()>& callback) {
  (void)context;
  const bool wasBuilding = building_;
  building_ = true;
  if (callback) callback();
  auto byDepth = [](Element* a, Element* b) { return a->depth_ < b->depth_; };
  std::sort(dirty_.begin(), dirty_.end(), byDepth);
  dirtyNeedsResort_ = false;
  std::size_t count = dirty_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Element* element = dirty_[i];
    try {
      element->rebuild();
    } catch (...) {
      debugPrint("[widgets] an element failed to rebuild: " + describeException(std::current_exception()));
    }
    if (count < dirty_.size() || dirtyNeedsResort_) {
      std::sort(dirty_.begin() + std::ptrdiff_t(i) + 1, dirty_.end(), byDepth);
      dirtyNeedsResort_ = false;
      count = dirty_.size();
    }
  }
  if (!wasBuilding) {
    for (Element* e : dirty_) e->inDirtyList_ = false;
    dirty_.clear();
  }
  building_ = wasBuilding;
}

void BuildOwner::finalizeTree() {
  while (!inactive_.empty()) {
    auto elements = std::move(inactive_);
    inactive_.clear();
    for (auto& element : elements) element->unmountRecursively();
  }
}

// ---- Components ------------------------------------------------------------------------------

void ComponentElement::mount(Element* parent, Slot slot) {
  Element::mount(parent, slot);
  firstBuild();
}

void ComponentElement::performRebuild() {
  WidgetRef built;
  try {
    built = build();
  } catch (...) {
    // A failing build shows nothing in its place; the failure is reported.
    debugPrint("[widgets] build of " + widget().typeName() + " failed: " + describeException(std::current_exception()));
  }
  Element::performRebuild();
  updateChild(child_, built, slot());
}

void ComponentElement::visitChildren(const std::function<void(Element&)>& visitor) const {
  if (child_) visitor(*child_);
}

std::unique_ptr<Element> ComponentElement::releaseChild(Element& child) {
  HF_DCHECK(child_.get() == &child);
  (void)child;
  return std::move(child_);
}

RenderObject* ComponentElement::renderObject() const { return child_ ? child_->renderObject() : nullptr; }

std::unique_ptr<Element> StatelessWidget::createElement() const {
  return std::make_unique<StatelessElement>(shared_from_this());
}

void StatelessElement::update(WidgetRef newWidget) {
  Element::update(std::move(newWidget));
  rebuild(true);
}

WidgetRef StatelessElement::build() { return static_cast<const StatelessWidget&>(widget()).build(*this); }

std::unique_ptr<Element> StatefulWidget::createElement() const {
  return std::make_unique<StatefulElement>(shared_from_this());
}

BuildContext& State::context() const {
  HF_DCHECK(element_ != nullptr);
  return *element_;
}

const StatefulWidget& State::statefulWidget() const {
  HF_DCHECK(element_ != nullptr);
  return static_cast<const StatefulWidget&>(element_->widget());
}

void State::setState(const std::function<void()>& fn) {
  HF_DCHECK(element_ != nullptr);  // setState after dispose
  if (fn) fn();
  if (element_) element_->markNeedsBuild();
}

StatefulElement::StatefulElement(WidgetRef widget) : ComponentElement(std::move(widget)) {
  state_ = static_cast<const StatefulWidget&>(this->widget()).createState();
  state_->element_ = this;
}

StatefulElement::~StatefulElement() {
  if (state_) state_->element_ = nullptr;
}

void StatefulElement::firstBuild() {
  state_->initState();
  state_->frameworkDidChangeDependencies();
  state_->didChangeDependencies();
  ComponentElement::firstBuild();
}

WidgetRef StatefulElement::build() { return state_->build(*this); }

void StatefulElement::performRebuild() {
  if (didChangeDependencies_) {
    didChangeDependencies_ = false;
    state_->frameworkDidChangeDependencies();
    state_->didChangeDependencies();
  }
  ComponentElement::performRebuild();
}

void StatefulElement::update(WidgetRef newWidget) {
  WidgetRef old = widgetRef();
  Element::update(std::move(newWidget));
  state_->didUpdateWidgetUntyped(static_cast<const StatefulWidget&>(*old));
  rebuild(true);
}

void StatefulElement::deactivate() {
  state_->deactivate();
  ComponentElement::deactivate();
}

void StatefulElement::activate() {
  ComponentElement::activate();
  state_->activate();
  markNeedsBuild();
}

void StatefulElement::unmount() {
  ComponentElement::unmount();
  state_->dispose();
  state_->frameworkDispose();
  state_->element_ = nullptr;
}

void StatefulElement::didChangeDependencies() {
  ComponentElement::didChangeDependencies();
  didChangeDependencies_ = true;
}

// ---- Proxies and inherited -------------------------------------------------------------------

void ProxyElement::update(WidgetRef newWidget) {
  WidgetRef old = widgetRef();
  Element::update(std::move(newWidget));
  updated(static_cast<const ProxyWidget&>(*old));
  rebuild(true);
}

std::unique_ptr<Element> InheritedWidget::createElement() const {
  return std::make_unique<InheritedElement>(shared_from_this());
}

std::unique_ptr<Element> InheritedModelBase::createElement() const {
  return std::make_unique<InheritedModelElement>(shared_from_this());
}

InheritedElement::~InheritedElement() {
  for (auto& [dependent, aspects] : dependents_) dependent->dependencies_.erase(this);
}

void InheritedElement::mount(Element* parent, Slot slot) { ProxyElement::mount(parent, slot); }

void InheritedElement::activate() { ProxyElement::activate(); }

void InheritedElement::unmount() {
  for (auto& [dependent, aspects] : dependents_) dependent->dependencies_.erase(this);
  dependents_.clear();
  ProxyElement::unmount();
}

void InheritedElement::addDependent(Element& dependent, const int* aspect) {
  auto found = dependents_.find(&dependent);
  if (!aspect) {
    dependents_[&dependent] = std::nullopt;
    return;
  }
  if (found == dependents_.end()) {
    dependents_[&dependent] = std::set<int>{*aspect};
  } else if (found->second) {
    found->second->insert(*aspect);
  }
}

void InheritedElement::removeDependent(Element& dependent) { dependents_.erase(&dependent); }

void InheritedElement::updated(const ProxyWidget& oldWidget) {
  const auto& newWidget = static_cast<const InheritedWidget&>(widget());
  if (newWidget.updateShouldNotify(static_cast<const InheritedWidget&>(oldWidget))) {
    notifyClients(static_cast<const InheritedWidget&>(oldWidget));
  }
}

bool InheritedElement::shouldNotifyDependent(Element&, const InheritedWidget&) const { return true; }

void InheritedElement::notifyClients(const InheritedWidget& oldWidget) {
  std::vector<Element*> dependents;
  dependents.reserve(dependents_.size());
  for (auto& [dependent, aspects] : dependents_) dependents.push_back(dependent);
  for (Element* dependent : dependents) {
    if (!dependents_.count(dependent)) continue;
    if (shouldNotifyDependent(*dependent, oldWidget)) dependent->didChangeDependencies();
  }
}

bool InheritedModelElement::shouldNotifyDependent(Element& dependent, const InheritedWidget& oldWidget) const {
  auto found = dependents_.find(&dependent);
  if (found == dependents_.end() || !found->second) return true;
  return static_cast<const InheritedModelBase&>(widget()).updateShouldNotifyDependent(oldWidget, *found->second);
}

std::unique_ptr<Element> ParentDataWidget::createElement() const {
  return std::make_unique<ParentDataElement>(shared_from_this());
}

void ParentDataElement::applyParentData(const ParentDataWidget& widget) {
  std::function<void(Element&)> visit = [&](Element& e) {
    if (auto* renderElement = dynamic_cast<RenderObjectElement*>(&e)) {
      if (RenderObject* ro = renderElement->renderObject(); ro && ro->parentData()) widget.applyParentData(*ro);
      return;
    }
    e.visitChildren(visit);
  };
  visitChildren(visit);
}

void ParentDataElement::updated(const ProxyWidget&) { applyParentData(static_cast<const ParentDataWidget&>(widget())); }

// ---- Render-object elements ------------------------------------------------------------------

std::unique_ptr<Element> LeafRenderObjectWidget::createElement() const {
  return std::make_unique<LeafRenderObjectElement>(shared_from_this());
}
std::unique_ptr<Element> SingleChildRenderObjectWidget::createElement() const {
  return std::make_unique<SingleChildRenderObjectElement>(
      shared_from_this());
}
std::unique_ptr<Element> MultiChildRenderObjectWidget::createElement() const {
  return std::make_unique<MultiChildRenderObjectElement>(
      shared_from_this());
}

RenderObjectElement::RenderObjectElement(WidgetRef widget) : Element(std::move(widget)) {}
RenderObjectElement::~RenderObjectElement() = default;

RenderObjectElement* RenderObjectElement::findAncestorRenderObjectElement() const {
  for (Element* e = parent(); e; e = e->parent()) {
    if (auto* r = dynamic_cast<RenderObjectElement*>(e)) return r;
  }
  return nullptr;
}

void RenderObjectElement::mount(Element* parent, Slot slot) {
  Element::mount(parent, slot);
  if (adoptedRenderObject_) {
    renderObject_ = adoptedRenderObject_;
  } else {
    owned_ = static_cast<const RenderObjectWidget&>(widget()).createRenderObject(*this);
    renderObject_ = owned_.get();
  }
  attachRenderObject(slot);
  Element::performRebuild();  // clean
}

void RenderObjectElement::update(WidgetRef newWidget) {
  Element::update(std::move(newWidget));
  performRebuild();
}

void RenderObjectElement::performRebuild() {
  static_cast<const RenderObjectWidget&>(widget()).updateRenderObject(*this, *renderObject_);
  Element::performRebuild();
}

void RenderObjectElement::unmount() {
  Element::unmount();
  static_cast<const RenderObjectWidget&>(widget()).didUnmountRenderObject(*renderObject_);
  owned_.reset();
  renderObject_ = nullptr;
}

void RenderObjectElement::attachRenderObject(Slot slot) {
  updateSlot(slot);
  ancestorRenderObjectElement_ = findAncestorRenderObjectElement();
  if (ancestorRenderObjectElement_ && owned_) {
    ancestorRenderObjectElement_->insertRenderObjectChild(std::move(owned_), slot);
  }
  applyAncestorParentData();
}

void RenderObjectElement::detachRenderObject() {
  if (ancestorRenderObjectElement_) {
    owned_ = ancestorRenderObjectElement_->removeRenderObjectChild(*renderObject_, slot());
    ancestorRenderObjectElement_ = nullptr;
  }
}

void RenderObjectElement::updateSlot(Slot slot) {
  const Slot old = this->slot();
  Element::updateSlot(slot);
  if (ancestorRenderObjectElement_ && !(old == slot)) {
    ancestorRenderObjectElement_->moveRenderObjectChild(*renderObject_, old, slot);
  }
}

void RenderObjectElement::applyAncestorParentData() {
  for (Element* e = parent(); e; e = e->parent()) {
    if (dynamic_cast<RenderObjectElement*>(e)) return;
    if (auto* data = dynamic_cast<ParentDataElement*>(e)) {
      if (renderObject_->parentData()) static_cast<const ParentDataWidget&>(data->widget()).applyParentData(*renderObject_);
      return;
    }
  }
}

void RenderObjectElement::insertRenderObjectChild(std::unique_ptr<RenderObject> child, Slot slot) {
  RenderObject* after = slot.previous ? slot.previous->renderObject() : nullptr;
  renderObject_->insertChild(std::move(child), after);
}

void RenderObjectElement::moveRenderObjectChild(RenderObject& child, Slot, Slot newSlot) {
  RenderObject* after = newSlot.previous ? newSlot.previous->renderObject() : nullptr;
  renderObject_->moveChild(child, after);
}

std::unique_ptr<RenderObject> RenderObjectElement::removeRenderObjectChild(RenderObject& child, Slot) {
  return renderObject_->removeChild(child);
}

void SingleChildRenderObjectElement::mount(Element* parent, Slot slot) {
  RenderObjectElement::mount(parent, slot);
  updateChild(child_, childWidget(), Slot{});
}

void SingleChildRenderObjectElement::update(WidgetRef newWidget) {
  RenderObjectElement::update(std::move(newWidget));
  updateChild(child_, childWidget(), Slot{});
}

void SingleChildRenderObjectElement::visitChildren(const std::function<void(Element&)>& visitor) const {
  if (child_) visitor(*child_);
}

std::unique_ptr<Element> SingleChildRenderObjectElement::releaseChild(Element& child) {
  HF_DCHECK(child_.get() == &child);
  (void)child;
  return std::move(child_);
}

void MultiChildRenderObjectElement::mount(Element* parent, Slot slot) {
  RenderObjectElement::mount(parent, slot);
  const auto& widgets = static_cast<const MultiChildRenderObjectWidget&>(widget()).children();
  children_.reserve(widgets.size());
  Element* previous = nullptr;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    if (!widgets[i]) continue;
    children_.push_back(inflateWidget(widgets[i], Slot{int(i), previous}));
    previous = children_.back().get();
  }
}

void MultiChildRenderObjectElement::update(WidgetRef newWidget) {
  RenderObjectElement::update(std::move(newWidget));
  auto old = std::move(children_);
  children_.clear();
  updating_ = &old;
  auto updated = updateChildren(old, static_cast<const MultiChildRenderObjectWidget&>(widget()).children());
  updating_ = nullptr;
  children_ = std::move(updated);
}

void MultiChildRenderObjectElement::visitChildren(const std::function<void(Element&)>& visitor) const {
  for (const auto& child : children_) {
    if (child) visitor(*child);
  }
}

std::unique_ptr<Element> MultiChildRenderObjectElement::releaseChild(Element& child) {
  auto take = [&](std::vector<std::unique_ptr<Element>>& list) -> std::unique_ptr<Element> {
    for (auto& entry : list) {
      if (entry.get() == &child) return std::move(entry);
    }
    return nullptr;
  };
  if (auto owned = take(children_)) {
    std::erase(children_, nullptr);
    return owned;
  }
  if (updating_) return take(*updating_);
  return nullptr;
}

}  // namespace ui
