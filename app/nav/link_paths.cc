#include "app/nav/link_paths.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/nav/js_compat.h"
#include "app/nav/linking_options.h"
#include "app/nav/route_shapes.h"
#include "app/nav/routes.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

// ---- Mutable linking state used while a path is parsed ----

struct MState;

struct MRoute {
  std::string name;
  ui::Json params = ui::Json::object();
  std::unique_ptr<MState> state;
  std::optional<std::string> path;
};

struct MState {
  std::vector<MRoute> routes;
  std::optional<int> index;
};

HfNavState freeze(const MState& state) {
  std::vector<HfRoute> routes;
  routes.reserve(state.routes.size());
  for (const MRoute& route : state.routes) {
    routes.emplace_back(route.name, navParams(route.params),
                        route.state ? std::make_shared<const HfNavState>(freeze(*route.state))
                                    : nullptr,
                        route.path);
  }
  return HfNavState(std::move(routes), state.index);
}

MRoute* focusedOf(MState& state) {
  if (state.routes.empty()) return nullptr;
  if (!state.index) return &state.routes.back();
  const int i = *state.index;
  if (i < 0 || i >= static_cast<int>(state.routes.size())) return nullptr;
  return &state.routes[static_cast<std::size_t>(i)];
}

std::optional<std::string> initialRouteFor(const ConfigResources& resources,
                                           const std::string& name,
                                           const std::vector<std::string>& parents) {
  for (const InitialRouteConfig& config : resources.initialRoutes) {
    if (config.parentScreens == parents) {
      if (config.initialRouteName == name) return std::nullopt;
      return config.initialRouteName;
    }
  }
  return std::nullopt;
}

std::unique_ptr<MState> makeLevel(const std::optional<std::string>& initial, MRoute route,
                                  bool last) {
  if (!last) route.state = std::make_unique<MState>();
  auto level = std::make_unique<MState>();
  if (initial) {
    level->routes.push_back(MRoute{*initial});
    level->routes.push_back(std::move(route));
    level->index = 1;
  } else {
    level->routes.push_back(std::move(route));
  }
  return level;
}

bool segmentsStartWith(const std::vector<std::string>& a, const std::vector<std::string>& prefix) {
  return prefix.size() <= a.size() && std::equal(prefix.begin(), prefix.end(), a.begin());
}

ui::Json paramsFor(const std::string& routeName, const RouteConfig& matched,
                   const ui::RegExpMatch& match, const ConfigResources& resources) {
  ui::Json params = ui::Json::object();
  const RouteConfig* source = nullptr;
  for (const RouteConfig& config : resources.configs) {
    if (config.screen == routeName && segmentsStartWith(matched.segments, config.segments)) {
      source = &config;
      break;
    }
  }
  if (!source) return params;
  for (const auto& [groupName, groupIndex] : match.groupNames) {
    if (groupName.rfind("param_", 0) != 0) continue;
    const std::size_t j = std::strtoul(groupName.c_str() + 6, nullptr, 10);
    const RouteConfig::Param* param = nullptr;
    for (const RouteConfig::Param& p : source->params) {
      if (p.index == j) param = &p;
    }
    if (!param || param->screen != routeName || param->name.empty()) continue;
    const std::optional<std::string>& text = match.groups[groupIndex];
    if (!text) continue;
    const std::string decoded = safeDecodeComponent(*text);
    ui::Json value(decoded);
    if (source->parse) {
      auto fn = source->parse->find(param->name);
      if (fn != source->parse->end() && fn->second) value = fn->second(decoded);
    }
    if (!value.is_null()) params[param->name] = std::move(value);
  }
  return params;
}

// ---- URI references ----

struct UriRef {
  std::string prefix;  // scheme and authority, as given
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  static UriRef parse(std::string_view text) {
    UriRef ref;
    std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) {
      ref.fragment = std::string(text.substr(hash + 1));
      text = text.substr(0, hash);
    }
    std::size_t question = text.find('?');
    if (question != std::string_view::npos) {
      ref.query = std::string(text.substr(question + 1));
      text = text.substr(0, question);
    }
    static const ui::RegExp scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    std::size_t start = 0;
    if (auto m = scheme.firstMatch(text)) start = m->end;
    if (text.substr(start, 2) == "//") {
      const std::size_t slash = text.find('/', start + 2);
      start = slash == std::string_view::npos ? text.size() : slash;
    }
    ref.prefix = std::string(text.substr(0, start));
    ref.path = std::string(text.substr(start));
    return ref;
  }

  std::string toString() const {
    std::string out = prefix + path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
  }
};

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

std::string decodeQueryPart(std::string text) {
  for (char& c : text) {
    if (c == '+') c = ' ';
  }
  return safeDecodeComponent(text);
}

// Every name=value pair of a query, in order (repeated names kept).
QueryPairs queryPairs(const std::optional<std::string>& query) {
  QueryPairs pairs;
  if (!query) return pairs;
  std::size_t start = 0;
  while (start <= query->size()) {
    std::size_t amp = query->find('&', start);
    if (amp == std::string::npos) amp = query->size();
    const std::string item = query->substr(start, amp - start);
    start = amp + 1;
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    if (eq == 0) continue;
    if (eq == std::string::npos) {
      pairs.emplace_back(decodeQueryPart(item), "");
    } else {
      pairs.emplace_back(decodeQueryPart(item.substr(0, eq)), decodeQueryPart(item.substr(eq + 1)));
    }
  }
  return pairs;
}

// One value per name: a later pair replaces the value, the name keeps its first place.
QueryPairs uniqueQueryPairs(const std::optional<std::string>& query) {
  QueryPairs unique;
  for (auto& [key, value] : queryPairs(query)) {
    auto it = std::find_if(unique.begin(), unique.end(), [&](const auto& p) { return p.first == key; });
    if (it == unique.end()) {
      unique.emplace_back(key, value);
    } else {
      it->second = value;
    }
  }
  return unique;
}

std::optional<std::string> writeQuery(const QueryPairs& pairs) {
  if (pairs.empty()) return std::nullopt;
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    out += encodeQueryComponent(key) + "=" + encodeQueryComponent(value);
  }
  return out;
}

bool hasQueryName(const QueryPairs& pairs, const std::string& name) {
  return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
}

// ---- Path building helpers ----

const PathConfigItem* findItem(const PathConfigItems& items, const std::string& name) {
  for (const auto& [key, item] : items) {
    if (key == name) return &item;
  }
  return nullptr;
}

bool isPathSafe(char32_t cp) {
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) return true;
  return cp < 128 && std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(cp)) !=
                         std::string_view::npos;
}

std::string encodePathSegmentValue(const std::string& text) {
  std::string out;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const char32_t cp = ui::nextCodePoint(text, offset);
    if (isPathSafe(cp)) {
      out += static_cast<char>(cp);
    } else {
      std::string one;
      ui::appendUtf8(one, cp);
      out += encodeUriComponent(one);
    }
  }
  return out;
}

std::string collapseSlashes(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<HfNavState> stateFromPath(std::string_view path, const LinkingOptions& options) {
  const ConfigResources& resources = configResourcesFor(options);
  std::string remaining = collapseSlashes(std::string(path));
  if (!remaining.empty() && remaining[0] == '/') remaining.erase(0, 1);
  if (std::size_t q = remaining.find('?'); q != std::string::npos) remaining.erase(q);
  if (remaining.empty() || remaining.back() != '/') remaining += '/';

  const RouteConfig* matched = nullptr;
  std::optional<ui::RegExpMatch> match;
  if (remaining == "/") {
    for (const RouteConfig& config : resources.configs) {
      if (config.segments.empty()) {
        matched = &config;
        break;
      }
    }
  } else {
    for (const RouteConfig& config : resources.configs) {
      if (!config.regex) continue;
      if ((match = config.regex->firstMatch(remaining))) {
        matched = &config;
        break;
      }
    }
  }
  if (!matched) return std::nullopt;

  std::vector<MRoute> routes;
  for (const std::string& name : matched->routeNames) {
    MRoute route{name};
    if (match) route.params = paramsFor(name, *matched, *match, resources);
    routes.push_back(std::move(route));
  }

  // Nested state assembly.
  std::vector<std::string> parents;
  std::unique_ptr<MState> top;
  MState* current = nullptr;
  for (std::size_t k = 0; k < routes.size(); ++k) {
    const bool last = k + 1 == routes.size();
    const std::string name = routes[k].name;
    const std::optional<std::string> initial = initialRouteFor(resources, name, parents);
    if (k == 0) {
      top = makeLevel(initial, std::move(routes[k]), last);
      current = top.get();
    } else {
      const std::size_t slot = current->index && *current->index != 0
                                   ? static_cast<std::size_t>(*current->index)
                                   : current->routes.size() - 1;
      current->routes[slot].state = makeLevel(initial, std::move(routes[k]), last);
      if (!last) current = current->routes[slot].state.get();
    }
    parents.push_back(name);
  }

  // The focused route gets the path and the query.
  MRoute* focused = focusedOf(*top);
  while (focused && focused->state && !focused->state->routes.empty()) {
    MRoute* inner = focusedOf(*focused->state);
    if (!inner) break;
    focused = inner;
  }
  if (focused) {
    std::string own(path);
    if (!own.empty() && own.back() == '/') own.pop_back();
    focused->path = own;
    const std::map<std::string, ParamParse>* parse = nullptr;
    for (const RouteConfig& config : resources.configs) {
      if (!config.routeNames.empty() && config.routeNames.back() == focused->name) {
        parse = config.parse;
        break;
      }
    }
    std::optional<std::string> query;
    if (std::size_t q = path.find('?'); q != std::string_view::npos) {
      const std::size_t next = path.find('?', q + 1);
      query = std::string(path.substr(q + 1, next == std::string_view::npos ? std::string_view::npos
                                                                            : next - q - 1));
    }
    ui::Json entries = parseQueryString(query);
    if (parse) {
      for (const auto& [name, fn] : *parse) {
        auto it = entries.find(name);
        if (it == entries.end() || !it->is_string() || !fn) continue;
        ui::Json value = fn(it->get<std::string>());
        if (value.is_null()) {
          entries.erase(name);
        } else {
          *it = std::move(value);
        }
      }
    }
    if (!entries.empty()) {
      for (auto it = entries.begin(); it != entries.end(); ++it) focused->params[it.key()] = *it;
    }
  }
  return freeze(*top);
}

std::string pathFromState(const HfNavState& state, const LinkingOptions& options) {
  const PathConfigItems& configs = pathConfigsFor(options);
  ui::Json collected = ui::Json::object();
  const HfRoute* focusedRoute = focusedRouteOf(state);
  std::string path = "/";
  const HfNavState* level = &state;
  while (level) {
    const HfRoute* route = level->indexedOrFirst();
    if (!route) break;
    std::optional<ui::Json> focusParams;
    const PathConfigItems* configMap = &configs;
    const PathConfigItem* item = nullptr;
    while (const PathConfigItem* entry = findItem(*configMap, route->name())) {
      item = entry;
      if (!route->params().empty()) {
        ui::Json texts = ui::Json::object();
        for (auto it = route->params().begin(); it != route->params().end(); ++it) {
          const ParamStringify* fn = nullptr;
          if (item->stringify) {
            auto found = item->stringify->find(it.key());
            if (found != item->stringify->end() && found->second) fn = &found->second;
          }
          texts[it.key()] = fn ? (*fn)(*it) : jsPathString(*it);
        }
        if (!item->parts.empty()) {
          for (auto it = texts.begin(); it != texts.end(); ++it) collected[it.key()] = *it;
        }
        if (route == focusedRoute) {
          ui::Json own = texts;
          for (const PatternPart& part : item->parts) {
            if (part.param) own.erase(*part.param);
          }
          focusParams = std::move(own);
        }
      }
      const HfNavState* nested = route->state();
      if (item->hasScreens && nested && !nested->routes().empty()) {
        const HfRoute* candidate = nested->focused();
        if (candidate && item->find(candidate->name())) {
          route = candidate;
          configMap = &item->screens;
          continue;
        }
      }
      break;
    }
    std::string segment;
    if (!findItem(*configMap, route->name())) {
      segment = encodeUriComponent(route->name());
    } else {
      bool first = true;
      for (const PatternPart& part : item ? item->parts : std::vector<PatternPart>{}) {
        if (!first) segment += '/';
        first = false;
        if (part.segment == "*") {
          segment += route->name();
        } else if (!part.param) {
          segment += encodeUriComponent(part.segment);
        } else {
          auto value = collected.find(*part.param);
          std::string text = value != collected.end() ? value->get<std::string>()
                                                      : (part.optional ? "" : "undefined");
          segment += encodePathSegmentValue(text);
        }
      }
    }
    path += segment;
    if (!focusParams && focusedRoute && !focusedRoute->params().empty()) {
      ui::Json all = ui::Json::object();
      for (auto it = focusedRoute->params().begin(); it != focusedRoute->params().end(); ++it) {
        all[it.key()] = jsPathString(*it);
      }
      focusParams = std::move(all);
    }
    const HfNavState* nested = route->state();
    if (nested && !nested->routes().empty()) {
      path += '/';
    } else if (focusParams) {
      ui::Json query = ui::Json::object();
      for (auto it = focusParams->begin(); it != focusParams->end(); ++it) {
        if (*it != "undefined") query[it.key()] = *it;
      }
      const std::string text = stringifyQuery(query);
      if (!text.empty()) path += "?" + text;
    }
    level = nested && !nested->routes().empty() ? nested : nullptr;
  }
  path = collapseSlashes(path);
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  return path;
}

std::optional<HfNavState> stateFromLocationPath(const HfRouteTable& table, std::string_view path) {
  if (path.size() > kMaxLocationPathLength) return std::nullopt;
  UriRef ref = UriRef::parse(path);
  std::string text(path);

  static const ui::RegExp forumThread("^/(?:community/)?forum/thread/[^/]+/?$");
  static const ui::RegExp postAnchor("^post-([1-9]\\d{0,9})$");
  if (ref.fragment && forumThread.test(ref.path)) {
    QueryPairs pairs = uniqueQueryPairs(ref.query);
    if (!hasQueryName(queryPairs(ref.query), "post")) {
      if (auto m = postAnchor.firstMatch(*ref.fragment)) {
        const long long n = std::stoll(*m->group(1));
        if (n <= 2147483647LL) {
          pairs.emplace_back("post", std::to_string(n));
          ref.query = writeQuery(pairs);
          ref.fragment = "";
        }
      }
    }
  }
  if (ref.fragment) {
    ref.fragment.reset();
    text = ref.toString();
  }
  std::string trimmed = ref.path;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  static const ui::RegExp bookmarks("^/profile(?:/[^/]+)?/bookmarks/?$");
  static const ui::RegExp teamDraft("^/team/[^/]+/draft-scouting/?$");
  if (trimmed == "/registration") {
    QueryPairs pairs;
    for (auto& pair : queryPairs(ref.query)) {
      if (pair.first != "authMode") pairs.push_back(std::move(pair));
    }
    pairs.emplace_back("authMode", "register");
    ref.path = "/login";
    ref.query = writeQuery(pairs);
    text = ref.toString();
  } else if (bookmarks.test(ref.path)) {
    text = "/bookmarks";
  } else if (ref.path == "/players/draft-scouting" || teamDraft.test(ref.path)) {
    ref.path = "/draft-scouting";
    text = ref.toString();
  }
  std::optional<HfNavState> state = stateFromPath(text, table.linking());
  if (!state) return std::nullopt;
  return shapeForParse(*state);
}

std::string pathForNavState(const HfRouteTable& table, const HfNavState& state) {
  return pathFromState(shapeForPath(state), table.linking());
}

std::string pathForMainState(const HfRouteTable& table, const HfNavState& mainState) {
  return pathForNavState(table, HfNavState::initial(mainState));
}

std::string locationPathForState(const HfRouteTable& table, const HfNavState& fullState) {
  const HfRoute* focused = focusedRouteOf(fullState);
  if (focused && focused->path()) {
    if (std::optional<HfNavState> parsed = stateFromLocationPath(table, *focused->path())) {
      const HfRoute* again = focusedRouteOf(*parsed);
      if (again && again->name() == focused->name() &&
          deepValueEquals(again->params(), focused->params())) {
        return focused->path()->empty() ? "/" : *focused->path();
      }
    }
  }
  return pathForNavState(table, fullState);
}

}  // namespace hf
