// Intents and Actions: an Intent names what the user asked for (activate, dismiss, move the
// focus, scroll); an Action does it. Actions widgets map intent types to actions for their
// subtree; the nearest Actions above a context that has an action for the intent's type wins,
// so inner widgets override outer defaults (a scroll view turns arrow keys into scrolling).
// Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class Intent {
 public:
  virtual ~Intent() = default;
};
using IntentRef = std::shared_ptr<const Intent>;

// Press the focused control (Enter, Space).
class ActivateIntent : public Intent {};
// Close what is open: a menu, a dialog, a popup (Escape).
class DismissIntent : public Intent {};
class NextFocusIntent : public Intent {};
class PreviousFocusIntent : public Intent {};
class DirectionalFocusIntent : public Intent {
 public:
  explicit DirectionalFocusIntent(TraversalDirection direction) : direction(direction) {}
  TraversalDirection direction;
};
enum class ScrollIncrementType { line, page };
// Scroll the nearest scroll view around the focus (arrow keys without a focus move, Page
// Up/Down); `extent` scrolls to the start or end (Home/End).
class ScrollIntent : public Intent {
 public:
  ScrollIntent(TraversalDirection direction, ScrollIncrementType type = ScrollIncrementType::line, bool extent = false)
      : direction(direction), type(type), extent(extent) {}
  TraversalDirection direction;
  ScrollIncrementType type;
  bool extent;
};

class Action {
 public:
  virtual ~Action() = default;
  virtual std::type_index intentType() const = 0;
  virtual bool isEnabled(const Intent& intent) const {
    (void)intent;
    return true;
  }
  // Whether the key that triggered this action stops there (false: it keeps bubbling).
  virtual bool consumesKey(const Intent& intent) const {
    (void)intent;
    return true;
  }
  // `context` is where the lookup started (usually the primary focus).
  virtual void invoke(const Intent& intent, BuildContext* context) = 0;
};
using ActionRef = std::shared_ptr<Action>;

// An action from callbacks.
template <class I>
class CallbackAction final : public Action {
 public:
  explicit CallbackAction(std::function<void(const I&)> onInvoke, std::function<bool(const I&)> enabled = {})
      : onInvoke_(std::move(onInvoke)), enabled_(std::move(enabled)) {}
  std::type_index intentType() const override { return typeid(I); }
  bool isEnabled(const Intent& intent) const override { return !enabled_ || enabled_(static_cast<const I&>(intent)); }
  void invoke(const Intent& intent, BuildContext*) override { onInvoke_(static_cast<const I&>(intent)); }

 private:
  std::function<void(const I&)> onInvoke_;
  std::function<bool(const I&)> enabled_;
};

template <class I>
ActionRef makeCallbackAction(std::function<void(const I&)> onInvoke, std::function<bool(const I&)> enabled = {}) {
  return std::make_shared<CallbackAction<I>>(std::move(onInvoke), std::move(enabled));
}

class Actions final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    std::vector<ActionRef> actions;
    WidgetRef child;
  };
  explicit Actions(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  WidgetRef build(BuildContext& context) const override { (void)context; return props_.child; }

  // The nearest action for `type` at or above `context` (null when none).
  static Action* find(BuildContext& context, std::type_index type);
  // Invokes the nearest enabled action for `intent` (disabled ones are passed over); the result says whether one ran and
  // whether it consumed the key.
  enum class Outcome { none, consumed, notConsumed };
  static Outcome maybeInvoke(BuildContext& context, const Intent& intent);

 private:
  Props props_;
};

// The focus traversal actions (Tab, Shift+Tab, arrows) on the primary focus.
std::vector<ActionRef> defaultFocusActions();

}  // namespace ui
