// Routes pointer events to the recognizers tracking them. A recognizer adds a route for a
// pointer when it starts tracking it (at the down) and removes it when done; global routes see
// every event. Routes added or removed during routing take effect for the next event.
// Loop thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "toolkit/rendering/hit_test.h"

namespace ui {

class PointerRouter {
 public:
  using Route = std::function<void(const PointerEvent&)>;

  // One route per (pointer, owner); adding again replaces it.
  void addRoute(int pointer, const void* owner, Route route);
  void removeRoute(int pointer, const void* owner);
  void addGlobalRoute(const void* owner, Route route);
  void removeGlobalRoute(const void* owner);
  // Removes every route of `owner`.
  void removeAllRoutes(const void* owner);
  bool hasRoute(int pointer, const void* owner) const;

  // Per-pointer routes first (in the order added), then global ones.
  void route(const PointerEvent& event);

 private:
  struct Entry {
    const void* owner;
    Route route;
    unsigned generation;
  };
  std::map<int, std::vector<Entry>> routes_;
  std::vector<Entry> global_;
  unsigned generation_ = 0;
};

// Picks one receiver for each pointer signal (a scroll): every target that could react
// registers during the dispatch; the first registration (the deepest target) is called when
// the dispatch ends, the others are ignored.
class PointerSignalResolver {
 public:
  using Callback = std::function<void(const PointerEvent&)>;
  // Registers for the signal being dispatched; ignored when another registration came first.
  void registerCallback(const PointerEvent& event, Callback callback);
  // Calls the chosen receiver (if any) and forgets it.
  void resolve(const PointerEvent& event);
  bool hasPending() const { return static_cast<bool>(callback_); }

 private:
  Callback callback_;
};

}  // namespace ui
