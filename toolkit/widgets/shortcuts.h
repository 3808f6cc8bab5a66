// Shortcuts: maps key presses to Intents for its subtree. A key event bubbling up from the
// primary focus reaches each Shortcuts on the way; the first activator that accepts it names an
// intent, which is invoked through the Actions found from the primary focus. When no enabled
// action exists the key keeps bubbling (an outer Shortcuts may still match it).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/widgets/actions.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// A key with exactly these modifiers held (others must be up).
struct SingleActivator {
  std::uint64_t trigger = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
  bool includeRepeats = true;
  bool accepts(const KeyEvent& event) const;
};

using ShortcutMap = std::vector<std::pair<SingleActivator, IntentRef>>;

class Shortcuts final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    ShortcutMap shortcuts;
    std::string debugLabel;
    WidgetRef child;
  };
  explicit Shortcuts(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  WidgetRef build(BuildContext& context) const override;
  // What the shortcuts do with `event` (exposed for the key handler and tests).
  KeyEventResult handleKeyEvent(BuildContext& context, const KeyEvent& event) const;

 private:
  Props props_;
};

// Tab / Shift+Tab: next / previous focus; arrows: directional focus; Enter, numpad Enter and
// Space: activate; Escape: dismiss; Page Up/Down: scroll a page; Home/End (with Control):
// scroll to the ends.
ShortcutMap defaultShortcuts();

// The app-wide keyboard defaults: defaultShortcuts() with defaultFocusActions() around `child`,
// inside a focus scope that takes the focus so that keys arrive before anything is focused.
class DefaultKeyboardBindings final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    WidgetRef child;
  };
  explicit DefaultKeyboardBindings(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

}  // namespace ui
