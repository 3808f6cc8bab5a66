// Conversions between location paths ("/team/5/roster?season=12") and navigation states,
// through a link configuration. Pure functions; they never fail on user input: a path that
// matches nothing gives no state, and building a path never fails for lack of configuration.
// A malformed link configuration throws from the first conversion (a fault of the table).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/nav/nav_state.h"

namespace hf {

class HfRouteTable;
class LinkingOptions;

// Paths longer than this resolve to nothing (they never reach the matchers).
inline constexpr std::size_t kMaxLocationPathLength = 8192;

std::optional<HfNavState> stateFromPath(std::string_view path, const LinkingOptions& options);
std::string pathFromState(const HfNavState& state, const LinkingOptions& options);

// The app's entry point: rewrites special paths (forum post anchors, registration,
// bookmarks, draft scouting), parses with the table's options and shapes the hub routes.
std::optional<HfNavState> stateFromLocationPath(const HfRouteTable& table, std::string_view path);
// Shapes the state for path building, then builds the path with the table's options.
std::string pathForNavState(const HfRouteTable& table, const HfNavState& state);
// The path of a state of the main navigation (the level below "Main").
std::string pathForMainState(const HfRouteTable& table, const HfNavState& mainState);

// The path of a full state, reusing the focused route's own path when parsing that path still
// gives the same screen and params.
std::string locationPathForState(const HfRouteTable& table, const HfNavState& fullState);

}  // namespace hf
