// The widget framework: immutable Widgets describe the UI; Elements are their live instances
// in a tree that persists across rebuilds; States hold what survives rebuilds; render-object
// widgets configure the render tree.
//
// Reconciliation: a child element is kept for a new widget when both widgets have the same
// dynamic type and equal keys (Widget::canUpdate); otherwise the old element is deactivated and
// a new one inflated. Lists are matched from the top, the bottom, then by key in the middle. An
// element whose widget carries a GlobalKey moves (with its State and render objects) to wherever
// a widget with that key appears in the same frame.
//
// Ownership: elements own their children (std::unique_ptr); deactivated elements are owned by
// the BuildOwner until the end of the frame, when they are unmounted (States disposed) unless
// reactivated by a GlobalKey. Widgets are shared immutable values (WidgetRef). Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "toolkit/foundation/key.h"

namespace ui {

class BuildContext;
class BuildOwner;
class Element;
class InheritedElement;
class RenderObject;
class RenderObjectElement;
class State;
class Widget;

using WidgetRef = std::shared_ptr<const Widget>;
using KeyRef = std::shared_ptr<const Key>;

// Builds a widget from its props: `ui::make<ui::Padding>({.padding = ..., .child = ...})`.
template <class W>
WidgetRef make(typename W::Props props) {
  return std::make_shared<const W>(std::move(props));
}

// A ValueKey<std::string>, the usual way to key a widget in a list.
KeyRef valueKey(std::string value);

// A key that is unique in the whole tree and lets its element move between parents. Held by
// shared pointer (usually by a State); equal only to itself.
class GlobalKey : public Key {
 public:
  GlobalKey() = default;
  GlobalKey(const GlobalKey&) = delete;
  GlobalKey& operator=(const GlobalKey&) = delete;
  static std::shared_ptr<GlobalKey> create() { return std::make_shared<GlobalKey>(); }

  Element* currentElement() const { return element_; }
  BuildContext* currentContext() const;
  State* currentState() const;
  template <class S>
  S* currentStateAs() const {
    return dynamic_cast<S*>(currentState());
  }
  RenderObject* currentRenderObject() const;
  std::size_t hash() const override;

 protected:
  bool equals(const Key& other) const override { return this == &other; }

 private:
  friend class Element;
  mutable Element* element_ = nullptr;
};

class Widget : public std::enable_shared_from_this<Widget> {
 public:
  explicit Widget(KeyRef key = nullptr) : key_(std::move(key)) {}
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget() = default;

  const Key* key() const { return key_.get(); }
  const KeyRef& keyRef() const { return key_; }
  virtual std::unique_ptr<Element> createElement() const = 0;
  // Whether an element showing `oldWidget` can be updated to `newWidget`.
  static bool canUpdate(const Widget& oldWidget, const Widget& newWidget);
  virtual std::string typeName() const;

 private:
  KeyRef key_;
};

// A position of a child in its parent: an index and the previous sibling (for lists).
struct Slot {
  int index = 0;
  Element* previous = nullptr;
  bool operator==(const Slot&) const = default;
};

// What build methods see of their place in the tree. Every Element is one.
class BuildContext {
 public:
  virtual ~BuildContext() = default;
  virtual const Widget& widget() const = 0;
  virtual bool mounted() const = 0;
  // The nearest InheritedWidget of type T above, registering a dependency: this context
  // rebuilds when it changes (as its updateShouldNotify says). Null when there is none.
  template <class T>
  const T* dependOnInherited() {
    return static_cast<const T*>(dependOnInheritedOfType(typeid(T), nullptr));
  }
  // The same for an InheritedModel, depending on `aspect` only.
  template <class T>
  const T* dependOnInheritedModel(int aspect) {
    return static_cast<const T*>(dependOnInheritedOfType(typeid(T), &aspect));
  }
  // The nearest InheritedWidget of type T without a dependency.
  template <class T>
  const T* findInherited() const {
    return static_cast<const T*>(findInheritedOfType(typeid(T)));
  }
  template <class S>
  S* findAncestorState() {
    return dynamic_cast<S*>(findAncestorStateWhere([](State& s) { return dynamic_cast<S*>(&s) != nullptr; }));
  }
  template <class W>
  const W* findAncestorWidget() {
    const Widget* found = findAncestorWidgetWhere([](const Widget& w) { return dynamic_cast<const W*>(&w) != nullptr; });
    return static_cast<const W*>(found);
  }
  // The nearest render object at or below this element.
  virtual RenderObject* findRenderObject() = 0;

  virtual const Widget* dependOnInheritedOfType(std::type_index type, const int* aspect) = 0;
  virtual const Widget* findInheritedOfType(std::type_index type) const = 0;
  virtual State* findAncestorStateWhere(const std::function<bool(State&)>& test) = 0;
  virtual const Widget* findAncestorWidgetWhere(const std::function<bool(const Widget&)>& test) = 0;
  virtual void visitAncestorElements(const std::function<bool(Element&)>& visitor) = 0;
};

enum class ElementLifecycle { initial, active, inactive, defunct };

class Element : public BuildContext {
 public:
  explicit Element(WidgetRef widget);
  ~Element() override;

  const Widget& widget() const override { return *widget_; }
  const WidgetRef& widgetRef() const { return widget_; }
  bool mounted() const override { return lifecycle_ == ElementLifecycle::active; }
  ElementLifecycle lifecycle() const { return lifecycle_; }
  Element* parent() const { return parent_; }
  int depth() const { return depth_; }
  const Slot& slot() const { return slot_; }
  BuildOwner* owner() const { return owner_; }
  bool dirty() const { return dirty_; }

  // ---- Lifecycle (the framework calls these) ----
  // The root element is given its owner before it is mounted; others inherit it.
  void setOwner(BuildOwner& owner) { owner_ = &owner; }
  virtual void mount(Element* parent, Slot slot);
  virtual void update(WidgetRef newWidget);
  virtual void deactivate();
  virtual void activate();
  virtual void unmount();
  // Schedules a rebuild in the next frame.
  void markNeedsBuild();
  // Rebuilds now when dirty (or `force`).
  void rebuild(bool force = false);
  // An inherited widget this element depends on changed.
  virtual void didChangeDependencies();

  // ---- Children ----
  virtual void visitChildren(const std::function<void(Element&)>& visitor) const;
  // Gives up ownership of a child that a GlobalKey moves elsewhere.
  virtual std::unique_ptr<Element> releaseChild(Element& child);
  // The element shown for a child: kept and updated, replaced, removed or created.
  void updateChild(std::unique_ptr<Element>& child, const WidgetRef& newWidget, Slot slot);
  // Multi-child reconciliation (see the file comment).
  // `oldChildren` stays valid during the call (a GlobalKey may release from it) and is
  // emptied; the result is the new list.
  std::vector<std::unique_ptr<Element>> updateChildren(std::vector<std::unique_ptr<Element>>& oldChildren,
                                                       const std::vector<WidgetRef>& newWidgets);
  std::unique_ptr<Element> inflateWidget(const WidgetRef& widget, Slot slot);
  void deactivateChild(std::unique_ptr<Element> child);

  // ---- Render objects ----
  RenderObject* findRenderObject() override { return renderObject(); }
  // The nearest render object at or below this element.
  virtual RenderObject* renderObject() const;
  virtual void attachRenderObject(Slot slot);
  virtual void detachRenderObject();
  virtual void updateSlot(Slot slot) { slot_ = slot; }
  void updateSlotForChild(Element& child, Slot slot);

  // ---- BuildContext ----
  const Widget* dependOnInheritedOfType(std::type_index type, const int* aspect) override;
  const Widget* findInheritedOfType(std::type_index type) const override;
  State* findAncestorStateWhere(const std::function<bool(State&)>& test) override;
  const Widget* findAncestorWidgetWhere(const std::function<bool(const Widget&)>& test) override;
  void visitAncestorElements(const std::function<bool(Element&)>& visitor) override;

  std::string toStringDeep() const;

 protected:
  virtual void performRebuild();
  // Subclasses that are InheritedElements answer their widget type (null otherwise).
  virtual std::optional<std::type_index> inheritedType() const { return std::nullopt; }
  void setWidget(WidgetRef widget) { widget_ = std::move(widget); }
  bool hadDependencies() const { return !dependencies_.empty(); }

 private:
  friend class BuildOwner;
  friend class InheritedElement;
  void activateWithParent(Element* parent, Slot slot);
  void updateDepth(int parentDepth);
  void deactivateRecursively();
  void unmountRecursively();
  std::unique_ptr<Element> retakeInactiveElement(const GlobalKey& key, const WidgetRef& newWidget);
  void updateInheritance();

  WidgetRef widget_;
  Element* parent_ = nullptr;
  Slot slot_;
  int depth_ = 0;
  BuildOwner* owner_ = nullptr;
  ElementLifecycle lifecycle_ = ElementLifecycle::initial;
  bool dirty_ = true;
  bool inDirtyList_ = false;
  bool hadDependencies_ = false;
  InheritedElement* inheritedParent_ = nullptr;  // nearest InheritedElement above (or this)
  std::set<InheritedElement*> dependencies_;
};

// Keeps the dirty elements of a frame and the elements deactivated during it.
class BuildOwner {
 public:
  explicit BuildOwner(std::function<void()> onBuildScheduled = {});
  ~BuildOwner();
  BuildOwner(const BuildOwner&) = delete;
  BuildOwner& operator=(const BuildOwner&) = delete;

  void scheduleBuildFor(Element& element);
  // Rebuilds dirty elements (shallowest first), after running `callback` with `context` (if
  // given) as the element in charge.
  void buildScope(Element* context = nullptr, const std::function<void()>& callback = {});
  // Unmounts every element deactivated during the frame and not reactivated.
  void finalizeTree();
  bool hasDirtyElements() const { return !dirty_.empty(); }
  int buildCount() const { return buildCount_; }
  void resetBuildCount() { buildCount_ = 0; }

 private:
  friend class Element;
  std::function<void()> onBuildScheduled_;
  std::vector<Element*> dirty_;
  bool dirtyNeedsResort_ = false;
  bool building_ = false;
  std::vector<std::unique_ptr<Element>> inactive_;
  int buildCount_ = 0;
};

// ---- Components ------------------------------------------------------------------------------

// An element that builds one child widget.
class ComponentElement : public Element {
 public:
  using Element::Element;
  void mount(Element* parent, Slot slot) override;
  void visitChildren(const std::function<void(Element&)>& visitor) const override;
  std::unique_ptr<Element> releaseChild(Element& child) override;
  RenderObject* renderObject() const override;
  Element* child() const { return child_.get(); }

 protected:
  virtual WidgetRef build() = 0;
  virtual void firstBuild() { rebuild(); }
  void performRebuild() override;

 private:
  std::unique_ptr<Element> child_;
};

class StatelessWidget : public Widget {
 public:
  using Widget::Widget;
  virtual WidgetRef build(BuildContext& context) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class StatefulWidget : public Widget {
 public:
  using Widget::Widget;
  virtual std::unique_ptr<State> createState() const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class StatefulElement;

// What lives across rebuilds of a StatefulWidget. Lifecycle: initState, didChangeDependencies,
// build (many times; didUpdateWidget when the parent rebuilds), deactivate/activate when moved,
// dispose once. setState after dispose is a broken contract.
class State {
 public:
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  virtual ~State() = default;

  bool mounted() const { return element_ != nullptr; }
  BuildContext& context() const;
  const StatefulWidget& statefulWidget() const;

  virtual void initState() {}
  virtual void didChangeDependencies() {}
  virtual WidgetRef build(BuildContext& context) = 0;
  virtual void deactivate() {}
  virtual void activate() {}
  virtual void dispose() noexcept {}

  // Runs `fn` and schedules a rebuild.
  void setState(const std::function<void()>& fn = {});

 protected:
  virtual void didUpdateWidgetUntyped(const StatefulWidget& oldWidget) { (void)oldWidget; }
  // Framework hooks for helpers mixed into states (ticker providers): run around the user's
  // overrides and need no super calls.
  virtual void frameworkDidChangeDependencies() {}
  virtual void frameworkDispose() noexcept {}

 private:
  friend class StatefulElement;
  StatefulElement* element_ = nullptr;
};

// The State base app code derives from: widget() is typed.
template <class W>
class StateOf : public State {
 public:
  const W& widget() const { return static_cast<const W&>(statefulWidget()); }
  virtual void didUpdateWidget(const W& oldWidget) { (void)oldWidget; }

 protected:
  void didUpdateWidgetUntyped(const StatefulWidget& oldWidget) final {
    didUpdateWidget(static_cast<const W&>(oldWidget));
  }
};

class StatelessElement final : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;
  void update(WidgetRef newWidget) override;

 protected:
  WidgetRef build() override;
};

class StatefulElement final : public ComponentElement {
 public:
  explicit StatefulElement(WidgetRef widget);
  ~StatefulElement() override;
  State& state() const { return *state_; }
  void update(WidgetRef newWidget) override;
  void deactivate() override;
  void activate() override;
  void unmount() override;
  void didChangeDependencies() override;

 protected:
  WidgetRef build() override;
  void firstBuild() override;
  void performRebuild() override;

 private:
  std::unique_ptr<State> state_;
  bool didChangeDependencies_ = false;
};

// ---- Proxies and inherited widgets -----------------------------------------------------------

class ProxyWidget : public Widget {
 public:
  ProxyWidget(KeyRef key, WidgetRef child) : Widget(std::move(key)), child_(std::move(child)) {}
  const WidgetRef& child() const { return child_; }

 private:
  WidgetRef child_;
};

class ProxyElement : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;
  void update(WidgetRef newWidget) override;

 protected:
  WidgetRef build() override { return static_cast<const ProxyWidget&>(widget()).child(); }
  // Called before the child is rebuilt with the new widget.
  virtual void updated(const ProxyWidget& oldWidget) { (void)oldWidget; }
};

// Data for a subtree. Dependents rebuild when a new widget's updateShouldNotify(old) is true.
class InheritedWidget : public ProxyWidget {
 public:
  using ProxyWidget::ProxyWidget;
  virtual bool updateShouldNotify(const InheritedWidget& oldWidget) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

// An inherited widget whose dependents may depend on parts (aspects) only; a dependent
// rebuilds when updateShouldNotifyDependent(old, its aspects) is true. A dependent that asked
// without an aspect depends on everything.
class InheritedModelBase : public InheritedWidget {
 public:
  using InheritedWidget::InheritedWidget;
  virtual bool updateShouldNotifyDependent(const InheritedWidget& oldWidget, const std::set<int>& aspects) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class InheritedElement : public ProxyElement {
 public:
  using ProxyElement::ProxyElement;
  ~InheritedElement() override;
  void mount(Element* parent, Slot slot) override;
  void activate() override;
  void unmount() override;
  // Records `dependent` (with `aspect`, or everything when null).
  void addDependent(Element& dependent, const int* aspect);
  void removeDependent(Element& dependent);
  // Tells every dependent that the data changed (InheritedNotifier uses it directly).
  void notifyClients(const InheritedWidget& oldWidget);

 protected:
  void updated(const ProxyWidget& oldWidget) override;
  std::optional<std::type_index> inheritedType() const override { return std::type_index(typeid(widget())); }
  virtual bool shouldNotifyDependent(Element& dependent, const InheritedWidget& oldWidget) const;

 private:
  friend class InheritedModelElement;
  // Aspects per dependent; an empty optional is "everything".
  std::unordered_map<Element*, std::optional<std::set<int>>> dependents_;
};

class InheritedModelElement final : public InheritedElement {
 public:
  using InheritedElement::InheritedElement;

 protected:
  bool shouldNotifyDependent(Element& dependent, const InheritedWidget& oldWidget) const override;
};

// Applies parent data (a flex factor, a stack position) to the render object of its child.
class ParentDataWidget : public ProxyWidget {
 public:
  using ProxyWidget::ProxyWidget;
  // Writes this widget's data into `renderObject`'s parent data; marks its parent for layout
  // when something changed.
  virtual void applyParentData(RenderObject& renderObject) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class ParentDataElement final : public ProxyElement {
 public:
  using ProxyElement::ProxyElement;
  // Applies the data to the nearest render objects below.
  void applyParentData(const ParentDataWidget& widget);

 protected:
  void updated(const ProxyWidget& oldWidget) override;
};

// ---- Render-object widgets -------------------------------------------------------------------

class RenderObjectWidget : public Widget {
 public:
  using Widget::Widget;
  virtual std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const = 0;
  virtual void updateRenderObject(BuildContext& context, RenderObject& renderObject) const {
    (void)context;
    (void)renderObject;
  }
  virtual void didUnmountRenderObject(RenderObject& renderObject) const { (void)renderObject; }
};

class LeafRenderObjectWidget : public RenderObjectWidget {
 public:
  using RenderObjectWidget::RenderObjectWidget;
  std::unique_ptr<Element> createElement() const override;
};

class SingleChildRenderObjectWidget : public RenderObjectWidget {
 public:
  SingleChildRenderObjectWidget(KeyRef key, WidgetRef child) : RenderObjectWidget(std::move(key)), child_(std::move(child)) {}
  const WidgetRef& child() const { return child_; }
  std::unique_ptr<Element> createElement() const override;

 private:
  WidgetRef child_;
};

class MultiChildRenderObjectWidget : public RenderObjectWidget {
 public:
  MultiChildRenderObjectWidget(KeyRef key, std::vector<WidgetRef> children)
      : RenderObjectWidget(std::move(key)), children_(std::move(children)) {}
  const std::vector<WidgetRef>& children() const { return children_; }
  std::unique_ptr<Element> createElement() const override;

 private:
  std::vector<WidgetRef> children_;
};

// The element of a render-object widget: owns its render object until it is inserted into the
// render object of its nearest render-object ancestor, which then owns it.
class RenderObjectElement : public Element {
 public:
  explicit RenderObjectElement(WidgetRef widget);
  ~RenderObjectElement() override;
  RenderObject* renderObject() const override { return renderObject_; }
  void mount(Element* parent, Slot slot) override;
  void update(WidgetRef newWidget) override;
  void unmount() override;
  void attachRenderObject(Slot slot) override;
  void detachRenderObject() override;
  void updateSlot(Slot slot) override;

  // A child element's render object joins, moves in or leaves this one's children.
  virtual void insertRenderObjectChild(std::unique_ptr<RenderObject> child, Slot slot);
  virtual void moveRenderObjectChild(RenderObject& child, Slot oldSlot, Slot newSlot);
  virtual std::unique_ptr<RenderObject> removeRenderObjectChild(RenderObject& child, Slot slot);

 protected:
  void performRebuild() override;
  // For the root: adopt an existing render object instead of creating one.
  void adoptRenderObject(RenderObject* renderObject) { adoptedRenderObject_ = renderObject; }

 private:
  RenderObjectElement* findAncestorRenderObjectElement() const;
  void applyAncestorParentData();
  RenderObject* renderObject_ = nullptr;
  RenderObject* adoptedRenderObject_ = nullptr;
  std::unique_ptr<RenderObject> owned_;
  RenderObjectElement* ancestorRenderObjectElement_ = nullptr;
};

class LeafRenderObjectElement final : public RenderObjectElement {
 public:
  using RenderObjectElement::RenderObjectElement;
};

class SingleChildRenderObjectElement : public RenderObjectElement {
 public:
  using RenderObjectElement::RenderObjectElement;
  void mount(Element* parent, Slot slot) override;
  void update(WidgetRef newWidget) override;
  void visitChildren(const std::function<void(Element&)>& visitor) const override;
  std::unique_ptr<Element> releaseChild(Element& child) override;

 protected:
  virtual WidgetRef childWidget() const { return static_cast<const SingleChildRenderObjectWidget&>(widget()).child(); }
  std::unique_ptr<Element> child_;
};

class MultiChildRenderObjectElement final : public RenderObjectElement {
 public:
  using RenderObjectElement::RenderObjectElement;
  void mount(Element* parent, Slot slot) override;
  void update(WidgetRef newWidget) override;
  void visitChildren(const std::function<void(Element&)>& visitor) const override;
  std::unique_ptr<Element> releaseChild(Element& child) override;

 private:
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::unique_ptr<Element>>* updating_ = nullptr;  // old list during update()
};

}  // namespace ui
