// PopScope: a guard on the route that shows it. While any PopScope of a route has canPop
// false, pop requests (back button, maybePop) leave the route in place; every PopScope hears
// each request through onPopInvoked with whether the route left.
#pragma once

#include <any>
#include <functional>

#include "toolkit/widgets/framework.h"

namespace ui {

class ModalRoute;

class PopScope final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    bool canPop = true;
    std::function<void(bool didPop, const std::any& result)> onPopInvoked;
    WidgetRef child;
  };
  explicit PopScope(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

class PopScopeState final : public StateOf<PopScope> {
 public:
  bool canPop() const { return widget().props().canPop; }
  void invoke(bool didPop, const std::any& result);
  void didChangeDependencies() override;
  void dispose() noexcept override;
  WidgetRef build(BuildContext& context) override { (void)context; return widget().props().child; }

 private:
  friend class ModalRoute;
  ModalRoute* route_ = nullptr;
};

}  // namespace ui
