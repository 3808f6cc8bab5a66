#include "toolkit/widgets/focus_scope.h"

namespace ui {
namespace {

// Makes a node reachable from the subtree and rebuilds dependents when it notifies.
class FocusMarker final : public InheritedNotifierBase {
 public:
  FocusMarker(FocusNode* node, WidgetRef child) : InheritedNotifierBase(nullptr, node, std::move(child)), node_(node) {}
  FocusNode* node() const { return node_; }

 private:
  FocusNode* node_;
};

struct NodeSettings {
  FocusNode* external;
  bool autofocus;
  FocusNode::KeyHandler onKeyEvent;
  std::function<void(bool)> onFocusChange;
  std::optional<bool> canRequestFocus;
  std::optional<bool> skipTraversal;
  std::optional<bool> descendantsAreFocusable;
  std::optional<double> traversalOrder;
  std::string debugLabel;
  WidgetRef child;
};

// The state shared by Focus and FocusScope.
template <class W, class N>
class FocusStateBase : public StateOf<W> {
 public:
  void initState() override {
    useNode(settings().external);
    applySettings();
  }
  void didChangeDependencies() override {
    attach();
    if (settings().autofocus && !autofocusDone_) {
      autofocusDone_ = true;
      FocusScopeNode* scope = node_->enclosingScope();
      // The first autofocus of a scope that has had no focus wins (over a pending request for
      // one of its ancestors, which would pass the focus down anyway).
      FocusNode* pending = FocusManager::instance().pendingFocusRequest();
      bool pendingIsAncestor = false;
      for (FocusNode* n = node_->parent(); n && pending; n = n->parent()) pendingIsAncestor |= n == pending;
      if (scope && !scope->focusedChild() && (!pending || pendingIsAncestor)) node_->requestFocus();
    }
  }
  void didUpdateWidget(const W& oldWidget) override {
    (void)oldWidget;
    if (settings().external != node_ && (settings().external || !owned_)) {
      if (node_->context() == &this->context()) {
        node_->reparent(nullptr);
        node_->setContext(nullptr);
      }
      useNode(settings().external);
    }
    applySettings();
    attach();
  }
  void dispose() noexcept override {
    subscription_.reset();
    // A node handed over to another Focus widget in the same frame stays where that one put it.
    if (owned_ || node_->context() == &this->context()) {
      node_->reparent(nullptr);
      node_->setContext(nullptr);
    }
    owned_.reset();
  }
  WidgetRef build(BuildContext&) override {
    attach();
    return std::make_shared<FocusMarker>(node_, settings().child);
  }

 protected:
  virtual NodeSettings settings() const = 0;

 private:
  void useNode(FocusNode* external) {
    if (external) {
      node_ = external;
      owned_.reset();
    } else {
      if (!owned_) owned_ = std::make_unique<N>(settings().debugLabel);
      node_ = owned_.get();
    }
    node_->setContext(&this->context());
    hadFocus_ = node_->hasFocus();
    subscription_ = node_->addListener([this] {
      const bool has = node_->hasFocus();
      if (has == hadFocus_) return;
      hadFocus_ = has;
      if (auto callback = settings().onFocusChange) callback(has);
    });
  }
  void applySettings() {
    const NodeSettings s = settings();
    if (s.onKeyEvent || owned_) node_->onKeyEvent = s.onKeyEvent;
    if (s.canRequestFocus) node_->setCanRequestFocus(*s.canRequestFocus);
    if (s.skipTraversal) node_->setSkipTraversal(*s.skipTraversal);
    if (s.descendantsAreFocusable) node_->setDescendantsAreFocusable(*s.descendantsAreFocusable);
    if (s.traversalOrder || owned_) node_->traversalOrder = s.traversalOrder;
  }
  void attach() {
    FocusNode* parent = nullptr;
    if (auto* marker = this->context().template dependOnInherited<FocusMarker>()) parent = marker->node();
    if (!parent) parent = &FocusManager::instance().rootScope();
    if (parent != node_) node_->reparent(parent);
  }

  FocusNode* node_ = nullptr;
  std::unique_ptr<FocusNode> owned_;
  Subscription subscription_;
  bool hadFocus_ = false;
  bool autofocusDone_ = false;
};

class FocusState final : public FocusStateBase<Focus, FocusNode> {
 protected:
  NodeSettings settings() const override {
    const auto& p = widget().props();
    return {p.focusNode, p.autofocus, p.onKeyEvent, p.onFocusChange, p.canRequestFocus, p.skipTraversal,
            p.descendantsAreFocusable, p.traversalOrder, p.debugLabel, p.child};
  }
};

class FocusScopeState final : public FocusStateBase<FocusScope, FocusScopeNode> {
 protected:
  NodeSettings settings() const override {
    const auto& p = widget().props();
    return {p.node, p.autofocus, p.onKeyEvent, p.onFocusChange, p.canRequestFocus, std::nullopt,
            std::nullopt, std::nullopt, p.debugLabel, p.child};
  }
};

class FocusHighlightBuilderState final : public StateOf<FocusHighlightBuilder> {
 public:
  void initState() override {
    subscription_ = FocusManager::instance().addHighlightModeListener([this](FocusHighlightMode) { setState(); });
  }
  void dispose() noexcept override { subscription_.reset(); }
  WidgetRef build(BuildContext& context) override {
    return widget().props().builder(context, FocusManager::instance().highlightMode() == FocusHighlightMode::traditional);
  }

 private:
  Subscription subscription_;
};

}  // namespace

std::unique_ptr<State> Focus::createState() const { return std::make_unique<FocusState>(); }
std::unique_ptr<State> FocusScope::createState() const { return std::make_unique<FocusScopeState>(); }
std::unique_ptr<State> FocusHighlightBuilder::createState() const { return std::make_unique<FocusHighlightBuilderState>(); }

FocusNode* Focus::maybeOf(BuildContext& context) {
  auto* marker = context.dependOnInherited<FocusMarker>();
  return marker ? marker->node() : nullptr;
}

FocusNode& Focus::of(BuildContext& context) {
  FocusNode* node = maybeOf(context);
  return node ? *node : FocusManager::instance().rootScope();
}

FocusScopeNode& FocusScope::of(BuildContext& context) {
  FocusNode* node = Focus::maybeOf(context);
  FocusScopeNode* scope = node ? node->nearestScope() : nullptr;
  return scope ? *scope : FocusManager::instance().rootScope();
}

}  // namespace ui
