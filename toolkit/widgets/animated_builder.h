// Rebuilds a subtree whenever a Listenable (an animation, a notifier) notifies.
#pragma once

#include <functional>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// `builder(context, child)` runs on every notification; `child` is built once and passed
// through (the part that does not depend on the listenable).
class ListenableBuilder : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    Listenable* listenable = nullptr;  // not owned; must outlive the widget's use
    std::function<WidgetRef(BuildContext&, const WidgetRef& child)> builder;
    WidgetRef child;
  };
  explicit ListenableBuilder(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

// The same, named for animations.
class AnimatedBuilder final : public ListenableBuilder {
 public:
  struct Props {
    KeyRef key;
    Listenable* animation = nullptr;
    std::function<WidgetRef(BuildContext&, const WidgetRef& child)> builder;
    WidgetRef child;
  };
  explicit AnimatedBuilder(Props p)
      : ListenableBuilder({.key = p.key, .listenable = p.animation, .builder = std::move(p.builder), .child = p.child}) {}
};

}  // namespace ui
