#include "toolkit/widgets/pop_scope.h"

#include "toolkit/widgets/routes.h"

namespace ui {

std::unique_ptr<State> PopScope::createState() const { return std::make_unique<PopScopeState>(); }

void PopScopeState::invoke(bool didPop, const std::any& result) {
  if (widget().props().onPopInvoked) widget().props().onPopInvoked(didPop, result);
}

void PopScopeState::didChangeDependencies() {
  ModalRoute* route = ModalRoute::of(context());
  if (route == route_) return;
  if (route_) route_->unregisterPopScope(*this);
  route_ = route;
  if (route_) route_->registerPopScope(*this);
}

void PopScopeState::dispose() noexcept {
  if (route_) route_->unregisterPopScope(*this);
  route_ = nullptr;
}

}  // namespace ui
