#include "toolkit/widgets/focus_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/check.h"
#include "toolkit/gestures/gesture_binding.h"
#include "toolkit/rendering/box.h"
#include "toolkit/widgets/framework.h"

namespace ui {
namespace {

bool isDescendantOf(const FocusNode* node, const FocusNode& ancestor) {
  for (const FocusNode* n = node; n; n = n->parent()) {
    if (n == &ancestor) return true;
  }
  return false;
}

void collectTraversable(const FocusNode& node, std::vector<FocusNode*>& out) {
  for (FocusNode* child : node.children()) {
    if (!child->isScope() && child->canRequestFocus() && !child->skipTraversal() && child->context()) {
      out.push_back(child);
    }
    if (child->descendantsAreFocusable()) collectTraversable(*child, out);
  }
}

// Explicitly ordered nodes first (by order), then the rest in reading order: rows top to bottom
// (a node joins the row while it starts above the row's bottom), left to right in a row.
std::vector<FocusNode*> sortedForTraversal(std::vector<FocusNode*> nodes) {
  std::vector<FocusNode*> ordered, unordered;
  for (FocusNode* n : nodes) (n->traversalOrder ? ordered : unordered).push_back(n);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](FocusNode* a, FocusNode* b) { return *a->traversalOrder < *b->traversalOrder; });
  std::vector<std::pair<Rect, FocusNode*>> items;
  for (FocusNode* n : unordered) items.emplace_back(n->rect(), n);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first.top < b.first.top; });
  std::vector<FocusNode*> result = ordered;
  std::size_t i = 0;
  while (i < items.size()) {
    double rowBottom = items[i].first.bottom;
    std::size_t j = i + 1;
    while (j < items.size() && items[j].first.top < rowBottom) {
      rowBottom = std::max(rowBottom, items[j].first.bottom);
      ++j;
    }
    std::stable_sort(items.begin() + long(i), items.begin() + long(j),
                     [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
    for (std::size_t k = i; k < j; ++k) result.push_back(items[k].second);
    i = j;
  }
  return result;
}

}  // namespace

// ---- HardwareKeyboard ------------------------------------------------------------------------

bool HardwareKeyboard::update(const KeyEvent& event) {
  modifiers_ = event.modifiers;
  auto mapping = std::find_if(physical_to_logical_.begin(), physical_to_logical_.end(),
                              [&](const auto& p) { return p.first == event.physical; });
  switch (event.type) {
    case KeyEvent::Type::down:
    case KeyEvent::Type::repeat:
      physical_.insert(event.physical);
      if (mapping == physical_to_logical_.end()) {
        physical_to_logical_.emplace_back(event.physical, event.logical);
      } else {
        mapping->second = event.logical;
      }
      return true;
    case KeyEvent::Type::up:
      if (mapping != physical_to_logical_.end()) physical_to_logical_.erase(mapping);
      return physical_.erase(event.physical) != 0;
  }
  return true;
}

bool HardwareKeyboard::isLogicalKeyPressed(std::uint64_t logical) const {
  return std::any_of(physical_to_logical_.begin(), physical_to_logical_.end(),
                     [&](const auto& p) { return p.second == logical; });
}

std::set<std::uint64_t> HardwareKeyboard::logicalKeysPressed() const {
  std::set<std::uint64_t> out;
  for (const auto& [physical, logical] : physical_to_logical_) out.insert(logical);
  return out;
}

void HardwareKeyboard::clearState() {
  physical_.clear();
  physical_to_logical_.clear();
  modifiers_ = 0;
}

// ---- FocusNode -------------------------------------------------------------------------------

FocusNode::FocusNode(std::string debugLabel) : debugLabel_(std::move(debugLabel)) {}

FocusNode::~FocusNode() {
  for (FocusNode* child : std::vector<FocusNode*>(children_)) child->reparent(nullptr);
  reparent(nullptr);
  auto& manager = FocusManager::instance();
  if (manager.primary_ == this) manager.primary_ = nullptr;
  if (manager.requested_ == this) manager.requested_ = nullptr;
}

FocusScopeNode::~FocusScopeNode() { history_.clear(); }

void FocusNode::setCanRequestFocus(bool value) {
  if (value == canRequestFocus_) return;
  canRequestFocus_ = value;
  if (!value && hasPrimaryFocus()) unfocus();
}

void FocusNode::setDescendantsAreFocusable(bool value) {
  if (value == descendantsAreFocusable_) return;
  descendantsAreFocusable_ = value;
  FocusNode* primary = FocusManager::instance().primary_;
  if (!value && primary && primary != this && isDescendantOf(primary, *this)) unfocus();
}

bool FocusNode::ancestorsAllowDescendantFocus() const {
  for (const FocusNode* n = parent_; n; n = n->parent_) {
    if (!n->descendantsAreFocusable_) return false;
  }
  return true;
}

FocusScopeNode* FocusNode::enclosingScope() const {
  for (FocusNode* n = parent_; n; n = n->parent_) {
    if (n->isScope()) return static_cast<FocusScopeNode*>(n);
  }
  return nullptr;
}

FocusScopeNode* FocusNode::nearestScope() { return isScope() ? static_cast<FocusScopeNode*>(this) : enclosingScope(); }

bool FocusNode::attached() const {
  const FocusNode* n = this;
  while (n->parent_) n = n->parent_;
  return n == &FocusManager::instance().root_;
}

bool FocusNode::hasPrimaryFocus() const { return FocusManager::instance().primary_ == this; }

bool FocusNode::hasFocus() const {
  const FocusNode* primary = FocusManager::instance().primary_;
  return primary && isDescendantOf(primary, *this);
}

Rect FocusNode::rect() const {
  if (!context_ || !context_->mounted()) return {};
  auto* box = dynamic_cast<RenderBox*>(context_->findRenderObject());
  if (!box || !box->hasSize() || !box->attached()) return {};
  return box->getTransformTo(nullptr).transformRect(Rect::fromOffsetSize({}, box->size()));
}

void FocusNode::requestFocus() { FocusManager::instance().markNeedsUpdate(this); }

void FocusNode::unfocus() {
  if (!hasFocus()) return;
  FocusScopeNode* scope = enclosingScope();
  if (!scope) scope = &FocusManager::instance().root_;
  // The scope forgets this subtree, then takes the focus itself.
  std::erase_if(scope->history_, [this](FocusNode* n) { return isDescendantOf(n, *this); });
  FocusManager& manager = FocusManager::instance();
  manager.requested_ = nullptr;
  manager.setPrimary(scope);
}

bool FocusNode::nextFocus() {
  FocusManager& manager = FocusManager::instance();
  FocusNode* primary = manager.primary_ ? manager.primary_ : &manager.root_;
  FocusScopeNode* scope = primary->nearestScope();
  if (primary->isScope() || !scope) scope = primary->isScope() ? static_cast<FocusScopeNode*>(primary) : &manager.root_;
  std::vector<FocusNode*> nodes;
  collectTraversable(*scope, nodes);
  nodes = sortedForTraversal(std::move(nodes));
  if (nodes.empty()) return false;
  auto it = std::find(nodes.begin(), nodes.end(), primary);
  FocusNode* next = it == nodes.end() || std::next(it) == nodes.end() ? nodes.front() : *std::next(it);
  next->requestFocus();
  return true;
}

bool FocusNode::previousFocus() {
  FocusManager& manager = FocusManager::instance();
  FocusNode* primary = manager.primary_ ? manager.primary_ : &manager.root_;
  FocusScopeNode* scope = primary->isScope() ? static_cast<FocusScopeNode*>(primary) : primary->enclosingScope();
  if (!scope) scope = &manager.root_;
  std::vector<FocusNode*> nodes;
  collectTraversable(*scope, nodes);
  nodes = sortedForTraversal(std::move(nodes));
  if (nodes.empty()) return false;
  auto it = std::find(nodes.begin(), nodes.end(), primary);
  FocusNode* previous = it == nodes.end() || it == nodes.begin() ? nodes.back() : *std::prev(it);
  previous->requestFocus();
  return true;
}

bool FocusNode::focusInDirection(TraversalDirection direction) {
  FocusManager& manager = FocusManager::instance();
  FocusNode* primary = manager.primary_;
  if (!primary || primary->isScope()) return nextFocus();
  FocusScopeNode* scope = primary->enclosingScope();
  if (!scope) scope = &manager.root_;
  const Rect current = primary->rect();
  std::vector<FocusNode*> nodes;
  collectTraversable(*scope, nodes);
  constexpr double kEpsilon = 0.5;
  FocusNode* best = nullptr;
  std::tuple<bool, double, double> bestScore{true, 0, 0};
  for (FocusNode* n : nodes) {
    if (n == primary) continue;
    const Rect r = n->rect();
    bool inDirection = false;
    bool overlap = false;
    double distance = 0;
    double cross = 0;
    switch (direction) {
      case TraversalDirection::down:
        inDirection = r.top >= current.bottom - kEpsilon;
        distance = r.top - current.bottom;
        break;
      case TraversalDirection::up:
        inDirection = r.bottom <= current.top + kEpsilon;
        distance = current.top - r.bottom;
        break;
      case TraversalDirection::right:
        inDirection = r.left >= current.right - kEpsilon;
        distance = r.left - current.right;
        break;
      case TraversalDirection::left:
        inDirection = r.right <= current.left + kEpsilon;
        distance = current.left - r.right;
        break;
    }
    if (!inDirection) continue;
    if (direction == TraversalDirection::up || direction == TraversalDirection::down) {
      overlap = r.left < current.right && r.right > current.left;
      cross = std::abs(r.center().dx - current.center().dx);
    } else {
      overlap = r.top < current.bottom && r.bottom > current.top;
      cross = std::abs(r.center().dy - current.center().dy);
    }
    // Candidates in the current row/column first, then the nearest, then the best aligned.
    const std::tuple<bool, double, double> score{!overlap, distance, cross};
    if (!best || score < bestScore) {
      best = n;
      bestScore = score;
    }
  }
  if (!best) return false;
  best->requestFocus();
  return true;
}

void FocusNode::reparent(FocusNode* parent) {
  if (parent == parent_) return;
  HF_DCHECK(parent != this);
  FocusManager& manager = FocusManager::instance();
  if (parent_) {
    FocusScopeNode* formerScope = enclosingScope();
    // Scopes above forget this subtree.
    for (FocusNode* n = parent_; n; n = n->parent_) {
      if (n->isScope()) {
        std::erase_if(static_cast<FocusScopeNode*>(n)->history_, [this](FocusNode* h) { return isDescendantOf(h, *this); });
      }
    }
    std::erase(parent_->children_, this);
    const bool hadFocus = hasFocus();
    parent_ = nullptr;
    if (hadFocus) manager.nodeDetached(*this, formerScope);
  }
  if (manager.requested_ && !parent && isDescendantOf(manager.requested_, *this) && manager.requested_->parent_ == nullptr &&
      manager.requested_ != this) {
    manager.requested_ = nullptr;
  }
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  }
}

std::string FocusNode::toStringDeep(int indent) const {
  std::ostringstream out;
  out << std::string(std::size_t(indent) * 2, ' ') << (isScope() ? "FocusScopeNode" : "FocusNode");
  if (!debugLabel_.empty()) out << " " << debugLabel_;
  if (hasPrimaryFocus()) out << " [PRIMARY]";
  out << "\n";
  for (const FocusNode* child : children_) out << child->toStringDeep(indent + 1);
  return out.str();
}

FocusNode* FocusScopeNode::focusedChild() const {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    if (isDescendantOf(*it, *this) && (*it)->canRequestFocus()) return *it;
  }
  return nullptr;
}

// ---- FocusManager ----------------------------------------------------------------------------

FocusManager& FocusManager::instance() {
  static FocusManager* manager = new FocusManager();  // lives for the process
  return *manager;
}

FocusManager::FocusManager() {
  GestureBinding::instance().pointerRouter().addGlobalRoute(this, [this](const PointerEvent& event) {
    if (event.type == PointerEvent::Type::down) setHighlightMode(FocusHighlightMode::touch);
  });
}

bool FocusManager::handleKeyEvent(const KeyEvent& event) {
  keyboard_.update(event);
  if (event.type != KeyEvent::Type::up) setHighlightMode(FocusHighlightMode::traditional);
  applyFocusChangesIfNeeded();
  for (FocusNode* node = primary_; node; node = node->parent_) {
    if (!node->onKeyEvent) continue;
    auto handler = node->onKeyEvent;  // the handler may change the tree
    switch (handler(*node, event)) {
      case KeyEventResult::handled: return true;
      case KeyEventResult::skipRemainingHandlers: return false;
      case KeyEventResult::ignored: break;
    }
    if (primary_ == nullptr) break;
  }
  return false;
}

void FocusManager::handleWindowFocus(bool focused) {
  if (!focused) keyboard_.clearState();
}

Subscription FocusManager::addHighlightModeListener(std::function<void(FocusHighlightMode)> listener) {
  return highlightNotifier_.addListener([this, listener = std::move(listener)] { listener(highlightMode_); });
}

void FocusManager::setHighlightMode(FocusHighlightMode mode) {
  if (mode == highlightMode_) return;
  highlightMode_ = mode;
  highlightNotifier_.notifyListeners();
}

void FocusManager::markNeedsUpdate(FocusNode* requested) {
  requested_ = requested;
  if (auto* loop = EventLoop::currentOrNull()) {
    loop->scheduleMicrotask([] { FocusManager::instance().applyFocusChangesIfNeeded(); });
  }
}

void FocusManager::applyFocusChangesIfNeeded() {
  FocusNode* requested = std::exchange(requested_, nullptr);
  if (!requested || !requested->attached() || !requested->canRequestFocus()) return;
  // A scope hands the focus to the descendant it remembers.
  while (requested->isScope()) {
    FocusNode* child = static_cast<FocusScopeNode*>(requested)->focusedChild();
    if (!child) break;
    requested = child;
  }
  setPrimary(requested);
}

void FocusManager::nodeDetached(FocusNode& node, FocusScopeNode* formerScope) {
  (void)node;
  primary_ = nullptr;
  if (formerScope && formerScope->attached() && !requested_) markNeedsUpdate(formerScope);
}

void FocusManager::setPrimary(FocusNode* next) {
  if (next == primary_) return;
  std::vector<FocusNode*> before, after;
  for (FocusNode* n = primary_; n; n = n->parent_) before.push_back(n);
  for (FocusNode* n = next; n; n = n->parent_) after.push_back(n);
  primary_ = next;
  // Each scope above remembers the path to the new focus.
  FocusNode* path = next;
  for (FocusNode* n = next ? next->parent_ : nullptr; n; n = n->parent_) {
    if (!n->isScope()) continue;
    auto& history = static_cast<FocusScopeNode*>(n)->history_;
    std::erase(history, path);
    history.push_back(path);
    path = n;
  }
  std::vector<FocusNode*> changed;
  for (FocusNode* n : before) {
    if (std::find(after.begin(), after.end(), n) == after.end()) changed.push_back(n);
  }
  for (FocusNode* n : after) {
    if (std::find(before.begin(), before.end(), n) == before.end()) changed.push_back(n);
  }
  if (!before.empty()) changed.push_back(before.front());  // primary-focus flag changed
  if (!after.empty()) changed.push_back(after.front());
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (FocusNode* n : changed) n->notifyListeners();
}

}  // namespace ui
