#include "toolkit/widgets/shortcuts.h"

#include "toolkit/widgets/focus_scope.h"

namespace ui {

bool SingleActivator::accepts(const KeyEvent& event) const {
  if (event.type == KeyEvent::Type::up) return false;
  if (event.type == KeyEvent::Type::repeat && !includeRepeats) return false;
  if (event.logical != trigger) return false;
  const std::uint32_t m = event.modifiers;
  return control == bool(m & kModifierControl) && shift == bool(m & kModifierShift) && alt == bool(m & kModifierAlt) &&
         meta == bool(m & kModifierMeta);
}

KeyEventResult Shortcuts::handleKeyEvent(BuildContext& context, const KeyEvent& event) const {
  for (const auto& [activator, intent] : props_.shortcuts) {
    if (!activator.accepts(event) || !intent) continue;
    FocusNode* primary = FocusManager::instance().primaryFocus();
    BuildContext* target = primary && primary->context() && primary->context()->mounted() ? primary->context() : &context;
    switch (Actions::maybeInvoke(*target, *intent)) {
      case Actions::Outcome::consumed: return KeyEventResult::handled;
      case Actions::Outcome::notConsumed: return KeyEventResult::skipRemainingHandlers;
      case Actions::Outcome::none: return KeyEventResult::ignored;
    }
  }
  return KeyEventResult::ignored;
}

WidgetRef Shortcuts::build(BuildContext& context) const {
  auto self = std::static_pointer_cast<const Shortcuts>(shared_from_this());
  BuildContext* ctx = &context;
  return make<Focus>({
      .onKeyEvent = [self, ctx](FocusNode&, const KeyEvent& event) { return self->handleKeyEvent(*ctx, event); },
      .canRequestFocus = false,
      .skipTraversal = true,
      .debugLabel = props_.debugLabel.empty() ? "Shortcuts" : props_.debugLabel,
      .child = props_.child,
  });
}

ShortcutMap defaultShortcuts() {
  auto intent = [](auto value) -> IntentRef { return std::make_shared<const decltype(value)>(value); };
  return {
      {{.trigger = LogicalKey::tab}, intent(NextFocusIntent{})},
      {{.trigger = LogicalKey::tab, .shift = true}, intent(PreviousFocusIntent{})},
      {{.trigger = LogicalKey::arrowLeft}, intent(DirectionalFocusIntent(TraversalDirection::left))},
      {{.trigger = LogicalKey::arrowRight}, intent(DirectionalFocusIntent(TraversalDirection::right))},
      {{.trigger = LogicalKey::arrowUp}, intent(DirectionalFocusIntent(TraversalDirection::up))},
      {{.trigger = LogicalKey::arrowDown}, intent(DirectionalFocusIntent(TraversalDirection::down))},
      {{.trigger = LogicalKey::enter}, intent(ActivateIntent{})},
      {{.trigger = LogicalKey::space}, intent(ActivateIntent{})},
      {{.trigger = LogicalKey::escape}, intent(DismissIntent{})},
      {{.trigger = LogicalKey::pageUp}, intent(ScrollIntent(TraversalDirection::up, ScrollIncrementType::page))},
      {{.trigger = LogicalKey::pageDown}, intent(ScrollIntent(TraversalDirection::down, ScrollIncrementType::page))},
      {{.trigger = LogicalKey::home, .control = true}, intent(ScrollIntent(TraversalDirection::up, ScrollIncrementType::page, true))},
      {{.trigger = LogicalKey::end, .control = true}, intent(ScrollIntent(TraversalDirection::down, ScrollIncrementType::page, true))},
  };
}

WidgetRef DefaultKeyboardBindings::build(BuildContext&) const {
  return make<Shortcuts>({
      .shortcuts = defaultShortcuts(),
      .debugLabel = "default shortcuts",
      // The app's top scope takes the focus, so keys reach these shortcuts before anything else
      // is focused.
      .child = make<Actions>({
          .actions = defaultFocusActions(),
          .child = make<FocusScope>({.autofocus = true, .debugLabel = "app scope", .child = props_.child}),
      }),
  });
}

}  // namespace ui
