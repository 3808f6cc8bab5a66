// Keyboard focus: the tree of FocusNodes, the one primary focus, key-event dispatch, the
// hardware keyboard's state and the focus-highlight mode.
//
// FocusNodes form a tree that mirrors the Focus widgets (each Focus widget attaches its node
// below the nearest enclosing one). A FocusScopeNode remembers which of its descendants had
// focus last and gives it back when the scope is focused again. Focus changes requested with
// requestFocus()/unfocus() are applied in a microtask, so they can be asked for during a build;
// listeners of every node whose hasFocus changed are then notified.
//
// Key events go to the primary focus first and bubble to the root until a handler answers
// handled (or skipRemainingHandlers). The highlight mode turns to `traditional` (focus
// highlights shown) on any key press and to `touch` (hidden) on any pointer down, so focus
// rings appear only for keyboard users.
//
// Ownership: nodes belong to whoever created them (a Focus widget's state, or app code that
// passes them in) and detach themselves when destroyed. FocusManager is process-wide. Loop
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/painting/geometry.h"

namespace ui {

class BuildContext;
class FocusScopeNode;

// ---- Keys -----------------------------------------------------------------------------------

// Logical key values as the embedder sends them: a code point for keys that type a character
// (lower case), kNamedKeyPlane | name for the others.
namespace LogicalKey {
inline constexpr std::uint64_t kNamedKeyPlane = 0x0100000000ull;
inline constexpr std::uint64_t backspace = kNamedKeyPlane | 0x08;
inline constexpr std::uint64_t tab = kNamedKeyPlane | 0x09;
inline constexpr std::uint64_t enter = kNamedKeyPlane | 0x0d;
inline constexpr std::uint64_t escape = kNamedKeyPlane | 0x1b;
inline constexpr std::uint64_t del = kNamedKeyPlane | 0x7f;
inline constexpr std::uint64_t arrowLeft = kNamedKeyPlane | 0x101;
inline constexpr std::uint64_t arrowRight = kNamedKeyPlane | 0x102;
inline constexpr std::uint64_t arrowUp = kNamedKeyPlane | 0x103;
inline constexpr std::uint64_t arrowDown = kNamedKeyPlane | 0x104;
inline constexpr std::uint64_t home = kNamedKeyPlane | 0x105;
inline constexpr std::uint64_t end = kNamedKeyPlane | 0x106;
inline constexpr std::uint64_t pageUp = kNamedKeyPlane | 0x107;
inline constexpr std::uint64_t pageDown = kNamedKeyPlane | 0x108;
inline constexpr std::uint64_t shiftLeft = kNamedKeyPlane | 0x301;
inline constexpr std::uint64_t shiftRight = kNamedKeyPlane | 0x302;
inline constexpr std::uint64_t controlLeft = kNamedKeyPlane | 0x303;
inline constexpr std::uint64_t controlRight = kNamedKeyPlane | 0x304;
inline constexpr std::uint64_t altLeft = kNamedKeyPlane | 0x305;
inline constexpr std::uint64_t altRight = kNamedKeyPlane | 0x306;
inline constexpr std::uint64_t metaLeft = kNamedKeyPlane | 0x307;
inline constexpr std::uint64_t metaRight = kNamedKeyPlane | 0x308;
inline constexpr std::uint64_t space = 0x20;
// F1..F24: f(1)..f(24).
constexpr std::uint64_t f(int n) { return kNamedKeyPlane | (0x400 + std::uint64_t(n)); }
}  // namespace LogicalKey

// Modifier bits of KeyEvent::modifiers (the embedder's values).
inline constexpr std::uint32_t kModifierShift = 1u << 0;
inline constexpr std::uint32_t kModifierControl = 1u << 1;
inline constexpr std::uint32_t kModifierAlt = 1u << 2;
inline constexpr std::uint32_t kModifierMeta = 1u << 3;

struct KeyEvent {
  enum class Type { down, up, repeat };
  Type type = Type::down;
  std::uint64_t physical = 0;   // USB HID usage (0x00070000 | usage) or a native code
  std::uint64_t logical = 0;    // LogicalKey values or a code point
  std::string character;        // what the key types, if anything (informative)
  std::uint32_t modifiers = 0;  // after this event
  Duration timeStamp{0};
};

enum class KeyEventResult { handled, ignored, skipRemainingHandlers };

// Which keys are down. Updated by FocusManager::handleKeyEvent before dispatch; an up for a key
// that is not down and a down for a key that is already down are tolerated (focus loss can
// swallow events), the latter counting as a repeat.
class HardwareKeyboard {
 public:
  // Applies `event`; returns false for an up of a key that was not down.
  bool update(const KeyEvent& event);
  bool isPhysicalKeyPressed(std::uint64_t physical) const { return physical_.count(physical) != 0; }
  bool isLogicalKeyPressed(std::uint64_t logical) const;
  std::set<std::uint64_t> logicalKeysPressed() const;
  std::uint32_t modifiers() const { return modifiers_; }
  bool isShiftPressed() const { return modifiers_ & kModifierShift; }
  bool isControlPressed() const { return modifiers_ & kModifierControl; }
  bool isAltPressed() const { return modifiers_ & kModifierAlt; }
  bool isMetaPressed() const { return modifiers_ & kModifierMeta; }
  // Forgets every key (the window lost focus: ups will not arrive).
  void clearState();

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> physical_to_logical_;
  std::set<std::uint64_t> physical_;
  std::uint32_t modifiers_ = 0;
};

// ---- Nodes ----------------------------------------------------------------------------------

enum class TraversalDirection { up, right, down, left };

class FocusNode : public ChangeNotifier {
 public:
  using KeyHandler = std::function<KeyEventResult(FocusNode&, const KeyEvent&)>;

  explicit FocusNode(std::string debugLabel = {});
  ~FocusNode() override;

  const std::string& debugLabel() const { return debugLabel_; }
  // Whether this node can take the primary focus (a node that cannot and has it loses it).
  bool canRequestFocus() const { return canRequestFocus_ && ancestorsAllowDescendantFocus(); }
  void setCanRequestFocus(bool value);
  // Skipped by next/previous traversal but still focusable by requestFocus.
  bool skipTraversal() const { return skipTraversal_; }
  void setSkipTraversal(bool value) { skipTraversal_ = value; }
  bool descendantsAreFocusable() const { return descendantsAreFocusable_; }
  void setDescendantsAreFocusable(bool value);
  // Explicit traversal order among siblings of a scope; nodes without one follow those with one
  // in reading order.
  std::optional<double> traversalOrder;
  KeyHandler onKeyEvent;

  FocusNode* parent() const { return parent_; }
  const std::vector<FocusNode*>& children() const { return children_; }
  virtual bool isScope() const { return false; }
  // The nearest scope above this node (not this node).
  FocusScopeNode* enclosingScope() const;
  // This node if it is a scope, else the enclosing scope.
  FocusScopeNode* nearestScope();
  bool attached() const;
  bool hasPrimaryFocus() const;
  // This node or one of its descendants has the primary focus.
  bool hasFocus() const;

  // The widget that shows this node (set by the Focus widget); gives its rectangle.
  BuildContext* context() const { return context_; }
  void setContext(BuildContext* context) { context_ = context; }
  // The node's global rectangle (empty when it has no laid-out box).
  Rect rect() const;

  // Asks for the primary focus (applied in a microtask). A scope passes it to the descendant it
  // remembers, if any.
  void requestFocus();
  // Gives the focus up: the enclosing scope takes it.
  void unfocus();
  // Moves the focus in traversal order within the primary focus's scope (wrapping around).
  bool nextFocus();
  bool previousFocus();
  bool focusInDirection(TraversalDirection direction);

  // ---- Tree (the Focus widgets call these) ----
  // Moves this node under `parent` (null: detaches), keeping its subtree.
  void reparent(FocusNode* parent);
  std::string toStringDeep(int indent = 0) const;

 private:
  friend class FocusManager;
  friend class FocusScopeNode;
  bool ancestorsAllowDescendantFocus() const;
  std::string debugLabel_;
  bool canRequestFocus_ = true;
  bool skipTraversal_ = false;
  bool descendantsAreFocusable_ = true;
  FocusNode* parent_ = nullptr;
  std::vector<FocusNode*> children_;
  BuildContext* context_ = nullptr;
};

class FocusScopeNode : public FocusNode {
 public:
  explicit FocusScopeNode(std::string debugLabel = {}) : FocusNode(std::move(debugLabel)) {}
  ~FocusScopeNode() override;
  bool isScope() const override { return true; }
  // The descendant that had the focus most recently (still attached below this scope).
  FocusNode* focusedChild() const;

 private:
  friend class FocusManager;
  friend class FocusNode;
  std::vector<FocusNode*> history_;  // most recent last
};

enum class FocusHighlightMode { touch, traditional };

class FocusManager {
 public:
  static FocusManager& instance();

  FocusScopeNode& rootScope() { return root_; }
  FocusNode* primaryFocus() const { return primary_; }
  HardwareKeyboard& keyboard() { return keyboard_; }

  // Updates the keyboard state and dispatches `event` from the primary focus up. True when a
  // handler consumed it.
  bool handleKeyEvent(const KeyEvent& event);
  // The window gained or lost the input focus: losing it forgets the pressed keys.
  void handleWindowFocus(bool focused);

  FocusHighlightMode highlightMode() const { return highlightMode_; }
  [[nodiscard]] Subscription addHighlightModeListener(std::function<void(FocusHighlightMode)> listener);

  FocusNode* pendingFocusRequest() const { return requested_; }
  // Applies a pending focus change now (otherwise a microtask does it).
  void applyFocusChangesIfNeeded();

 private:
  friend class FocusNode;
  FocusManager();
  void setHighlightMode(FocusHighlightMode mode);
  void markNeedsUpdate(FocusNode* requested);
  void nodeDetached(FocusNode& node, FocusScopeNode* formerScope);
  void setPrimary(FocusNode* next);

  FocusScopeNode root_{"root scope"};
  FocusNode* primary_ = nullptr;
  FocusNode* requested_ = nullptr;
  bool updateScheduled_ = false;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
  HardwareKeyboard keyboard_;
  FocusHighlightMode highlightMode_ = FocusHighlightMode::touch;
  ChangeNotifier highlightNotifier_;
};

}  // namespace ui
