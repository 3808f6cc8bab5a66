#include "app/api/account_restriction_events.h"

#include "app/api/listener_list.h"

namespace hf {

namespace {
ListenerList<>& listeners() {
  static ListenerList<> list;
  return list;
}
}  // namespace

ui::Subscription addAccountRestrictionListener(std::function<void()> listener) {
  return listeners().add(std::move(listener));
}

void emitAccountRestriction() { listeners().emit(); }

}  // namespace hf
