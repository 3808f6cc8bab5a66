// The route table: the catalogue of the screens the app's main stack may hold (flags, hub
// tabs, legacy redirects) and the link configuration through which navigation states become
// paths and back. Fixed data and pure functions; one shared instance per process, created on
// first use, immutable afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/nav/linking_options.h"
#include "app/nav/nav_state.h"

namespace hf {

struct HfRedirect {
  std::string name;
  NavParams params;
  // "HfRedirect(Players, {screen: TeamInfo, params: {}})".
  std::string toString() const;
};

struct RedirectContext {
  bool desktop = true;
};

using RouteRedirect =
    std::function<std::optional<HfRedirect>(const ui::Json& params, const RedirectContext&)>;

struct HfRouteDef {
  std::string name;
  RouteRedirect redirect;  // empty: no redirect
  bool clubOnly = false;
  bool transparent = false;
  bool ownsReveal = false;
  std::vector<std::string> tabs;
  std::optional<std::string> defaultTab;
};

class HfRouteTable {
 public:
  // The process-wide table.
  static const HfRouteTable& shared();

  HfRouteTable();
  HfRouteTable(const HfRouteTable&) = delete;
  HfRouteTable& operator=(const HfRouteTable&) = delete;

  // The definition of `name`, or null.
  const HfRouteDef* operator[](const std::string& name) const;
  const std::vector<HfRouteDef>& routeDefs() const { return routeDefs_; }
  // Every definition's name in table order: the screens the main stack serves.
  std::vector<std::string> routeNames() const;
  const std::vector<NamedPathConfig>& mainLinkingScreens() const;
  const LinkingOptions& linking() const { return *linking_; }

  // The nested state a hub screen starts with when none is recorded: `chain` names the
  // hosting screens from the top-level stack down to the screen.
  std::optional<HfNavState> synthesizeNestedState(const std::vector<std::string>& chain,
                                                  const ui::Json& params) const;

 private:
  std::vector<HfRouteDef> routeDefs_;
  std::map<std::string, std::size_t> byName_;
  std::unique_ptr<LinkingOptions> linking_;
};

// AppContent (> Main > `main`) and TeamCreate.
std::unique_ptr<LinkingOptions> buildLinkingOptions(std::vector<NamedPathConfig> main);

// True for a hub screen that is not released yet (only when the switch is off).
bool isUnreleasedHubScreen(const std::string& hub, const std::string& screen,
                           bool unreleasedHubsEnabled = false);

}  // namespace hf
