#include "toolkit/widgets/scroll_notification.h"

#include "toolkit/widgets/scrollable.h"

namespace ui {

void Notification::dispatch(BuildContext& target) {
  target.visitAncestorElements([this](Element& element) {
    if (auto* listener = dynamic_cast<const NotificationListenerBase*>(&element.widget())) {
      if (listener->handle(*this)) return false;
    }
    visitAncestor(element);
    return true;
  });
}

std::unique_ptr<Element> NotificationListenerBase::createElement() const {
  class NotificationListenerElement final : public ProxyElement {
   public:
    using ProxyElement::ProxyElement;
  };
  return std::make_unique<NotificationListenerElement>(shared_from_this());
}

void ScrollNotification::visitAncestor(Element& element) {
  if (dynamic_cast<const Scrollable*>(&element.widget())) ++depth;
}

}  // namespace ui
