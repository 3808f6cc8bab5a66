#include "toolkit/widgets/actions.h"

namespace ui {

namespace {

Action* findWhere(BuildContext& context, std::type_index type, const std::function<bool(Action&)>& accept) {
  Action* found = nullptr;
  auto look = [&](const Widget& widget) {
    if (auto* actions = dynamic_cast<const Actions*>(&widget)) {
      for (const ActionRef& action : actions->props().actions) {
        if (action->intentType() == type && accept(*action)) {
          found = action.get();
          return true;
        }
      }
    }
    return false;
  };
  if (look(context.widget())) return found;
  context.visitAncestorElements([&](Element& element) { return !look(element.widget()); });
  return found;
}

}  // namespace

Action* Actions::find(BuildContext& context, std::type_index type) {
  return findWhere(context, type, [](Action&) { return true; });
}

Actions::Outcome Actions::maybeInvoke(BuildContext& context, const Intent& intent) {
  // Disabled actions are passed over: an outer one may still handle the intent.
  Action* action = findWhere(context, typeid(intent), [&](Action& a) { return a.isEnabled(intent); });
  if (!action) return Outcome::none;
  const bool consumes = action->consumesKey(intent);
  action->invoke(intent, &context);
  return consumes ? Outcome::consumed : Outcome::notConsumed;
}

std::vector<ActionRef> defaultFocusActions() {
  auto primary = [] {
    FocusNode* node = FocusManager::instance().primaryFocus();
    return node ? node : &FocusManager::instance().rootScope();
  };
  return {
      makeCallbackAction<NextFocusIntent>([primary](const NextFocusIntent&) { primary()->nextFocus(); }),
      makeCallbackAction<PreviousFocusIntent>([primary](const PreviousFocusIntent&) { primary()->previousFocus(); }),
      makeCallbackAction<DirectionalFocusIntent>(
          [primary](const DirectionalFocusIntent& i) { primary()->focusInDirection(i.direction); }),
  };
}

}  // namespace ui
