#include "app/api/change_events.h"

#include <map>
#include <utility>

#include "app/api/listener_list.h"

namespace hf {

namespace {

// A listener whose exception is swallowed, so the rest of the pass goes on.
template <class... Args>
std::function<void(Args...)> guarded(std::function<void(Args...)> listener) {
  return [listener = std::move(listener)](Args... args) {
    try {
      listener(args...);
    } catch (...) {
    }
  };
}

ListenerList<>& tacticListeners() {
  static ListenerList<> list;
  return list;
}
ListenerList<>& nationalTeamAdListeners() {
  static ListenerList<> list;
  return list;
}
ListenerList<>& jerseyListeners() {
  static ListenerList<> list;
  return list;
}
std::map<std::string, std::int64_t>& jerseyRevisions() {
  static std::map<std::string, std::int64_t> revisions;
  return revisions;
}

}  // namespace

ui::Subscription addTacticListener(std::function<void()> listener) {
  return tacticListeners().add(guarded(std::move(listener)));
}
void notifyTacticChanged() { tacticListeners().emit(); }

ui::Subscription addNationalTeamAdListener(std::function<void()> listener) {
  return nationalTeamAdListeners().add(guarded(std::move(listener)));
}
void notifyNationalTeamAdChanged() { nationalTeamAdListeners().emit(); }

ui::Subscription addJerseyListener(std::function<void()> listener) {
  return jerseyListeners().add(std::move(listener));
}
std::int64_t jerseyRevision(const std::string& teamId) {
  const auto it = jerseyRevisions().find(teamId);
  return it == jerseyRevisions().end() ? 0 : it->second;
}
void notifyJerseyChanged(const std::string& teamId) {
  ++jerseyRevisions()[teamId];
  jerseyListeners().emit();
}

}  // namespace hf
