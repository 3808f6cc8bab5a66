#include "app/api/api_notifications.h"

#include <exception>
#include <utility>

#include "app/api/listener_list.h"
#include "app/api/read_post.h"
#include "toolkit/foundation/log.h"

namespace hf {

namespace {

ListenerList<>& economyListeners() {
  static auto* list = new ListenerList<>();
  return *list;
}

ListenerList<const PlayerChange&>& playerChangeListeners() {
  static auto* list = new ListenerList<const PlayerChange&>();
  return *list;
}

std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void invalidateEconomy() {
  invalidateReads({"/economy/"});
  economyListeners().emit();
}

ui::Subscription addEconomyListener(std::function<void()> listener) {
  return economyListeners().add([listener = std::move(listener)] {
    try {
      listener();
    } catch (...) {
      ui::logTagged("economy",
                    "an invalidation listener failed: " + describe(std::current_exception()));
    }
  });
}

void notifyPlayerChange(std::string playerId, std::string kind, std::optional<double> number) {
  const PlayerChange change{std::move(playerId), std::move(kind), number};
  playerChangeListeners().emit(change);
}

ui::Subscription addPlayerChangeListener(std::function<void(const PlayerChange&)> listener) {
  return playerChangeListeners().add([listener = std::move(listener)](const PlayerChange& change) {
    try {
      listener(change);
    } catch (...) {
      // A failing listener must not keep the others from hearing of the change.
    }
  });
}

}  // namespace hf
