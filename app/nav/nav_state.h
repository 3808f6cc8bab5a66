// The immutable navigation state tree: an HfNavState is one level of routes, an HfRoute a
// screen name with its parameters and, for hub screens, the nested level of the hub.
// Values share their parameter maps and nested states, so copies are cheap. Any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

class HfNavState;

// An immutable JSON object of screen parameters; never null once made by navParams().
using NavParams = std::shared_ptr<const ui::Json>;

// `params` must be an object or null (null gives the empty map).
NavParams navParams(ui::Json params);
NavParams navParams(const ui::Json* params);
const NavParams& emptyNavParams();

class HfRoute {
 public:
  explicit HfRoute(std::string name, NavParams params = nullptr,
                   std::shared_ptr<const HfNavState> state = nullptr,
                   std::optional<std::string> path = std::nullopt);

  const std::string& name() const { return name_; }
  const ui::Json& params() const { return *params_; }
  const NavParams& paramsPtr() const { return params_; }
  // The nested state, or null.
  const HfNavState* state() const { return state_.get(); }
  const std::shared_ptr<const HfNavState>& statePtr() const { return state_; }
  // The location path this route was parsed from (focused route only).
  const std::optional<std::string>& path() const { return path_; }

  struct CopyWith {
    NavParams params;                          // null keeps the old params
    std::shared_ptr<const HfNavState> state;   // null keeps the old state
    bool clearState = false;
    bool clearPath = false;
  };
  HfRoute copyWith(CopyWith changes) const;

  // "HfRoute(Team {teamId: 5} > HfNavState(0: [HfRoute(Overview)]))".
  std::string toString() const;

  friend bool operator==(const HfRoute& a, const HfRoute& b);

 private:
  std::string name_;
  NavParams params_;
  std::shared_ptr<const HfNavState> state_;
  std::optional<std::string> path_;
};

class HfNavState {
 public:
  explicit HfNavState(std::vector<HfRoute> routes = {}, std::optional<int> index = std::nullopt);

  const std::vector<HfRoute>& routes() const { return routes_; }
  const std::optional<int>& index() const { return index_; }
  // The route at `index`, else the last route; null when there are no routes or the index is
  // out of range.
  const HfRoute* focused() const;
  // The route at `index`, else the first route (the path builder's choice); null when none.
  const HfRoute* indexedOrFirst() const;

  // The same tree without the parameters "lang" and "app" at any level.
  HfNavState stripLinkParams() const;

  // AppContent > Main > `level`, both wrapper levels with index 0.
  static HfNavState initial(HfNavState level);

  // "HfNavState(0: [HfRoute(Home)])" ("-" for an absent index).
  std::string toString() const;

  friend bool operator==(const HfNavState& a, const HfNavState& b);

 private:
  std::vector<HfRoute> routes_;
  std::optional<int> index_;
};

// The deepest focused route: the route at the index (else the last), descending into nested
// states that have routes; null when `state` has no route at its index.
const HfRoute* focusedRouteOf(const HfNavState& state);

// The location exchanged with the platform router.
struct HfNavLocation {
  std::string path;
  std::optional<std::string> navId;
  std::shared_ptr<const HfNavState> state;
};

// Text form of a parameter value as the records print it: strings bare, maps "{k: v}".
std::string navValueText(const ui::Json& value);

}  // namespace hf
