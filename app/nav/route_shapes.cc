#include "app/nav/route_shapes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace hf {
namespace {

using Strings = std::vector<std::string_view>;

const Strings kPlayerScreens = {"Overview", "Career", "History", "Training"};
const Strings kCommunityScreens = {
    "CommunityOverview", "MessagesWorkspace", "ChatRoom",     "LiveActivity",
    "BuddyListPanel",    "Forums",            "ForumBoard",   "ForumNewThread",
    "ForumThread",       "ForumSearch",       "ForumGuides",  "ForumGuide",
    "ForumCountries",    "ForumReports",      "ForumModerationLog", "ForumGuideQueue",
    "Federations",       "Federation"};
const Strings kMessageKeys = {"conversationId", "composeUserId", "chatType", "openUnread", "new"};
const Strings kEconomyScreens = {"EconomyOverview", "EconomyBreakdowns", "EconomyWeekly",
                                 "EconomySeasons"};
const Strings kEconomySubs = {"overview", "breakdowns", "weekly", "seasons"};

bool contains(const Strings& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool isTextIn(const ui::Json* value, const Strings& list) {
  return value && value->is_string() && contains(list, value->get_ref<const std::string&>());
}

const ui::Json* field(const ui::Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

const ui::Json& sourceOf(const ui::Json& flat) {
  const ui::Json* params = field(flat, "params");
  return params && params->is_object() ? *params : flat;
}

ui::Json without(const ui::Json& map, std::initializer_list<const char*> keys) {
  ui::Json out = ui::Json::object();
  if (!map.is_object()) return out;
  for (auto it = map.begin(); it != map.end(); ++it) {
    bool drop = false;
    for (const char* key : keys) drop = drop || it.key() == key;
    if (!drop) out[it.key()] = *it;
  }
  return out;
}

struct HubShape {
  std::vector<std::pair<std::string_view, std::string_view>> subs;
  Strings screens;
};

const HubShape* hubShape(const std::string& hub) {
  static const HubShape training{{{"week", "TrainingWeek"}, {"history", "TrainingHistory"}},
                                {"TrainingWeek", "TrainingHistory"}};
  static const HubShape tactics{
      {{"tactics", "TacticsLibrary"}, {"matches", "TacticsMatches"}, {"history", "TacticsHistory"}},
      {"TacticsLibrary", "TacticsMatches", "TacticsHistory"}};
  if (hub == "Training") return &training;
  if (hub == "Tactics") return &tactics;
  return nullptr;
}

std::shared_ptr<const HfNavState> single(HfRoute route) {
  return std::make_shared<const HfNavState>(std::vector<HfRoute>{std::move(route)}, 0);
}

// Applies `shape` to every route of a level, keeping the index.
HfNavState mapLevel(const HfNavState& state, const std::function<HfRoute(const HfRoute&)>& shape) {
  std::vector<HfRoute> routes;
  routes.reserve(state.routes().size());
  for (const HfRoute& route : state.routes()) routes.push_back(shape(route));
  return HfNavState(std::move(routes), state.index());
}

HfRoute recurse(const HfRoute& route, HfNavState (*op)(const HfNavState&)) {
  if (!route.state()) return route;
  return route.copyWith({.state = std::make_shared<const HfNavState>(op(*route.state()))});
}

std::string economyScreenForSub(const ui::Json* sub) {
  if (sub && sub->is_string()) {
    for (std::size_t i = 0; i < kEconomySubs.size(); ++i) {
      if (kEconomySubs[i] == sub->get_ref<const std::string&>()) {
        return std::string(kEconomyScreens[i]);
      }
    }
  }
  return std::string(kEconomyScreens[0]);
}

const HfRoute* focusedChild(const HfRoute& route) {
  return route.state() ? route.state()->focused() : nullptr;
}

}  // namespace

std::string playerScreenForSub(const ui::Json& sub) {
  static const std::vector<std::pair<std::string_view, std::string_view>> kSubs = {
      {"overview", "Overview"}, {"career", "Career"},     {"history", "History"},
      {"training", "Training"}, {"estimate", "Overview"}, {"seasons", "Career"},
      {"market", "Overview"}};
  if (sub.is_string()) {
    for (const auto& [s, screen] : kSubs) {
      if (s == sub.get_ref<const std::string&>()) return std::string(screen);
    }
  }
  return "Overview";
}

HfRoute parsePlayerRouteState(const ui::Json& flat) {
  const ui::Json& source = sourceOf(flat);
  const ui::Json* screen = field(flat, "screen");
  const ui::Json* sub = field(source, "sub");
  std::string name = isTextIn(screen, kPlayerScreens) ? screen->get<std::string>()
                                                      : playerScreenForSub(sub ? *sub : ui::Json());
  ui::Json params = without(source, {"playerId", "screen", "params", "sub"});
  if (const ui::Json* season = field(flat, "seasonId"); season && !season->is_null()) {
    params["seasonId"] = *season;
  }
  return HfRoute(std::move(name), navParams(std::move(params)));
}

HfRoute parseRouteState(const std::string& hub, const ui::Json& flat) {
  const HubShape* shape = hubShape(hub);
  const ui::Json& source = sourceOf(flat);
  std::string name = shape ? std::string(shape->screens.front()) : std::string();
  const ui::Json* sub = field(source, "sub");
  const ui::Json* screen = field(flat, "screen");
  bool decided = false;
  if (shape && sub && sub->is_string()) {
    for (const auto& [s, target] : shape->subs) {
      if (s == sub->get_ref<const std::string&>()) {
        name = std::string(target);
        decided = true;
      }
    }
  }
  if (!decided && shape && screen && screen->is_string() &&
      contains(shape->screens, screen->get_ref<const std::string&>())) {
    name = screen->get<std::string>();
  }
  return HfRoute(std::move(name), navParams(without(source, {"screen", "params", "sub"})));
}

ui::Json screenRouteParams(const std::string& screen, const ui::Json* params) {
  ui::Json inner = params && params->is_object() ? *params : ui::Json::object();
  if (screen == "GlobalChat") inner["chatType"] = "Global";
  return ui::Json{{"screen", screen == "GlobalChat" ? "MessagesWorkspace" : screen},
                  {"params", std::move(inner)}};
}

HfRoute parseCommunityRouteState(const ui::Json& flat) {
  const ui::Json& source = sourceOf(flat);
  const ui::Json* screen = field(flat, "screen");
  const ui::Json* section = field(source, "section");
  std::string name;
  if (isTextIn(screen, kCommunityScreens)) {
    name = screen->get<std::string>();
  } else if (section && *section == "buddies") {
    name = "BuddyListPanel";
  } else if (std::any_of(kMessageKeys.begin(), kMessageKeys.end(), [&](std::string_view key) {
               return source.is_object() && source.contains(std::string(key));
             })) {
    name = "MessagesWorkspace";
  } else if (section && *section == "messages") {
    name = "MessagesWorkspace";
  } else {
    name = "CommunityOverview";
  }
  return HfRoute(std::move(name), navParams(without(source, {"screen", "params", "section"})));
}

HfRoute parseEconomyRouteState(const ui::Json& flat) {
  const ui::Json* candidate = field(flat, "screen");
  const ui::Json& source = sourceOf(flat);
  std::string name = isTextIn(candidate, kEconomyScreens) ? candidate->get<std::string>()
                                                          : economyScreenForSub(field(source, "sub"));
  return HfRoute(std::move(name), navParams(without(source, {"screen", "params", "sub"})));
}

std::optional<HfRoute> communityRouteFor(const std::string& name, const ui::Json& params) {
  std::string innerName = name;
  ui::Json innerParams = params.is_object() ? params : ui::Json::object();
  if (name == "CommunityOverview") {
    HfRoute inner = parseCommunityRouteState(innerParams);
    innerName = inner.name();
    innerParams = inner.params();
  } else if (!contains(kCommunityScreens, name) && name != "GlobalChat") {
    return std::nullopt;
  }
  return HfRoute("Community", navParams(screenRouteParams(innerName, &innerParams)));
}

namespace {

HfRoute normalizedPlayer(const HfRoute& player) {
  const HfRoute* old = focusedChild(player);
  HfRoute child = old ? *old : parsePlayerRouteState(player.params());
  if (old && old->params().contains("sub")) {
    ui::Json flat = {{"params", old->params()}};
    if (old->name() != "Overview") flat["screen"] = old->name();
    child = parsePlayerRouteState(flat);
  }
  const ui::Json* season = field(child.params(), "seasonId");
  if (!season) season = field(player.params(), "seasonId");
  ui::Json seasonValue = season ? *season : ui::Json();
  const bool hasSeason = season != nullptr;
  ui::Json playerParams = without(player.params(), {"sub", "screen", "params", "seasonId"});
  ui::Json childParams = without(child.params(), {"playerId", "sub", "screen", "params", "seasonId"});
  if (hasSeason) {
    playerParams["seasonId"] = seasonValue;
    childParams["seasonId"] = seasonValue;
  }
  HfRoute newChild(child.name(), navParams(std::move(childParams)));
  std::shared_ptr<const HfNavState> nested;
  if (!player.state()) {
    nested = single(std::move(newChild));
  } else {
    std::vector<HfRoute> routes = player.state()->routes();
    if (old) {
      const std::size_t at = static_cast<std::size_t>(old - player.state()->routes().data());
      routes[at] = std::move(newChild);
    }
    nested = std::make_shared<const HfNavState>(std::move(routes), player.state()->index());
  }
  return player.copyWith({.params = navParams(std::move(playerParams)), .state = nested});
}

HfRoute nestHubRoute(const HfRoute& route) {
  if (!route.state()) {
    return route.copyWith({.state = single(parseRouteState(route.name(), route.params()))});
  }
  return route.copyWith({.state = std::make_shared<const HfNavState>(
                             mapLevel(*route.state(), [&](const HfRoute& child) {
                               if (!child.params().contains("sub")) return child;
                               return parseRouteState(
                                   route.name(),
                                   ui::Json{{"screen", child.name()}, {"params", child.params()}});
                             }))});
}

}  // namespace

HfNavState normalizePlayerRoutes(const HfNavState& state) {
  return mapLevel(state, [](const HfRoute& route) {
    if (route.name() == "Player") return normalizedPlayer(route);
    return recurse(route, &normalizePlayerRoutes);
  });
}

HfNavState nestHubSubScreens(const HfNavState& state) {
  return mapLevel(state, [](const HfRoute& route) {
    if (route.name() == "Player") return route;
    if (route.name() == "Training" || route.name() == "Tactics") return nestHubRoute(route);
    return recurse(route, &nestHubSubScreens);
  });
}

HfNavState nestCommunitySubScreens(const HfNavState& state) {
  return mapLevel(state, [](const HfRoute& route) {
    if (route.name() == "Community") {
      if (route.state()) return route;
      return HfRoute("Community", nullptr, single(parseCommunityRouteState(route.params())));
    }
    if (std::optional<HfRoute> c = communityRouteFor(route.name(), route.params())) {
      return HfRoute("Community", c->paramsPtr(), single(parseCommunityRouteState(c->params())));
    }
    return recurse(route, &nestCommunitySubScreens);
  });
}

HfNavState nestEconomySubScreens(const HfNavState& state) {
  return mapLevel(state, [](const HfRoute& route) {
    if (route.name() != "Economy") return recurse(route, &nestEconomySubScreens);
    if (!route.state()) {
      return route.copyWith({.state = single(parseEconomyRouteState(route.params()))});
    }
    return route.copyWith({.state = std::make_shared<const HfNavState>(
                               mapLevel(*route.state(), [](const HfRoute& child) {
                                 const ui::Json* sub = field(child.params(), "sub");
                                 if (!sub) return child;
                                 return parseEconomyRouteState(ui::Json{
                                     {"screen", economyScreenForSub(sub)},
                                     {"params", child.params()}});
                               }))});
  });
}

HfNavState liftPlayersTabs(const HfNavState& state) {
  return mapLevel(state, [](const HfRoute& route) {
    const std::string& name = route.name();
    if ((name == "Players" || name == "TeamStats" || name == "DraftScouting") && route.state()) {
      const HfRoute* child = focusedChild(route);
      if (child && child->name() == "TeamStatistics") return HfRoute("TeamStats", child->paramsPtr());
      if (child && child->name() == "DraftScouting") {
        return HfRoute("DraftScouting", child->paramsPtr());
      }
      if (name != "Players") return HfRoute("Players", nullptr, route.statePtr());
      return route;
    }
    return recurse(route, &liftPlayersTabs);
  });
}

HfNavState shapeForParse(const HfNavState& state) {
  return normalizePlayerRoutes(nestHubSubScreens(nestEconomySubScreens(state.stripLinkParams())));
}

HfNavState shapeForPath(const HfNavState& state) {
  return liftPlayersTabs(normalizePlayerRoutes(
      nestHubSubScreens(nestCommunitySubScreens(nestEconomySubScreens(state)))));
}

}  // namespace hf
