#include "app/api/manager_name_events.h"

#include "app/api/listener_list.h"

namespace hf {

namespace {
ListenerList<>& listeners() {
  static ListenerList<> list;
  return list;
}
}  // namespace

ui::Subscription addManagerNameListener(std::function<void()> listener) {
  return listeners().add(std::move(listener));
}

void emitManagerNameRequired() { listeners().emit(); }

}  // namespace hf
