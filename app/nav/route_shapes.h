// Route shapes of the hub screens: flat forms (a single route whose params name the inner
// screen with "screen"/"sub"/"section" and carry its params) become nested forms (a hub route
// with a nested level holding the inner route). Pure functions over immutable records.
#pragma once

#include <optional>
#include <string>

#include "app/nav/nav_state.h"

namespace hf {

HfRoute parsePlayerRouteState(const ui::Json& flat);
std::string playerScreenForSub(const ui::Json& sub);
// `hub` is "Training" or "Tactics".
HfRoute parseRouteState(const std::string& hub, const ui::Json& flat);
HfRoute parseCommunityRouteState(const ui::Json& flat);
HfRoute parseEconomyRouteState(const ui::Json& flat);

// {"screen": name, "params": params} ("GlobalChat" opens the global messages workspace).
ui::Json screenRouteParams(const std::string& screen, const ui::Json* params = nullptr);

// A "Community" route in flat form for a community screen name, else nothing.
std::optional<HfRoute> communityRouteFor(const std::string& name, const ui::Json& params);

HfNavState normalizePlayerRoutes(const HfNavState& state);
HfNavState nestHubSubScreens(const HfNavState& state);
HfNavState nestCommunitySubScreens(const HfNavState& state);
HfNavState nestEconomySubScreens(const HfNavState& state);
HfNavState liftPlayersTabs(const HfNavState& state);

// The chains applied after parsing a path and before building one.
HfNavState shapeForParse(const HfNavState& state);
HfNavState shapeForPath(const HfNavState& state);

}  // namespace hf
