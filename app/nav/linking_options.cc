#include "app/nav/linking_options.h"

#include <algorithm>
#include <map>

#include "toolkit/foundation/errors.h"

namespace hf {
namespace {

std::string join(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

std::string escapeRegExp(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string_view(".*+?^${}()|[]\\/").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

PathConfigItem makeItem(const PathConfig& config, const std::vector<PatternPart>& parentParts) {
  PathConfigItem item;
  item.parts = parentParts;
  if (config.path && !config.path->empty()) {
    for (PatternPart& part : parsePathPattern(*config.path)) item.parts.push_back(std::move(part));
  }
  item.stringify = &config.stringify;
  item.hasScreens = !config.screens.empty();
  for (const NamedPathConfig& child : config.screens) {
    item.screens.emplace_back(child.name, makeItem(child.config, item.parts));
  }
  return item;
}

using PathPairs = std::vector<std::pair<std::string, std::string>>;

RouteConfig makeRouteConfig(const std::string& screen, const std::vector<std::string>& routeNames,
                            const PathPairs& pairs, const std::map<std::string, ParamParse>* parse) {
  RouteConfig config;
  config.screen = screen;
  config.routeNames = routeNames;
  config.parse = parse;
  std::string pieces;
  std::size_t j = 0;
  for (const auto& [path, owner] : pairs) {
    for (const PatternPart& part : parsePathPattern(path)) {
      config.segments.push_back(part.segment);
      if (part.param) {
        pieces += "(((?<param_" + std::to_string(j) + ">" +
                  (part.regex ? *part.regex : std::string("[^/]+")) + ")\\/)" +
                  (part.optional ? "?" : "") + ")";
        config.params.push_back({j, *part.param, owner});
      } else if (part.segment == "*") {
        pieces += ".*\\/";
      } else {
        pieces += escapeRegExp(part.segment) + "\\/";
      }
      ++j;
    }
  }
  if (j > 0) config.regex.emplace("^(" + pieces + ")$");
  return config;
}

struct Collector {
  ConfigResources& resources;
  std::vector<std::string> routeNames;

  std::vector<RouteConfig> collect(const std::string& name, const PathConfig& config,
                                   PathPairs pairs, std::vector<std::string> parents) {
    std::vector<RouteConfig> out;
    routeNames.push_back(name);
    parents.push_back(name);
    if (config.path) {
      std::vector<RouteConfig> aliases;
      for (const std::string& alias : config.alias) {
        PathPairs withAlias = pairs;
        withAlias.emplace_back(alias, name);
        aliases.push_back(makeRouteConfig(name, routeNames, withAlias, &config.parse));
      }
      pairs.emplace_back(*config.path, name);
      out.push_back(makeRouteConfig(name, routeNames, pairs, &config.parse));
      for (RouteConfig& alias : aliases) out.push_back(std::move(alias));
    }
    if (!config.screens.empty()) {
      if (config.initialRouteName) {
        resources.initialRoutes.push_back({*config.initialRouteName, parents});
      }
      for (const NamedPathConfig& child : config.screens) {
        for (RouteConfig& c : collect(child.name, child.config, pairs, parents)) {
          out.push_back(std::move(c));
        }
      }
    }
    routeNames.pop_back();
    return out;
  }
};

bool startsWith(const std::vector<std::string>& a, const std::vector<std::string>& prefix) {
  return prefix.size() <= a.size() && std::equal(prefix.begin(), prefix.end(), a.begin());
}

}  // namespace

const PathConfig* findScreenConfig(const std::vector<NamedPathConfig>& screens,
                                   const std::string& name) {
  for (const NamedPathConfig& entry : screens) {
    if (entry.name == name) return &entry.config;
  }
  return nullptr;
}

const PathConfigItem* PathConfigItem::find(const std::string& name) const {
  for (const auto& [key, item] : screens) {
    if (key == name) return &item;
  }
  return nullptr;
}

LinkingOptions::LinkingOptions(std::vector<NamedPathConfig> screens, std::string initialRouteName)
    : screens_(std::move(screens)), initialRouteName_(std::move(initialRouteName)) {}

const PathConfigItems& pathConfigsFor(const LinkingOptions& options) {
  if (!options.pathConfigs_) {
    auto items = std::make_unique<PathConfigItems>();
    for (const NamedPathConfig& entry : options.screens_) {
      items->emplace_back(entry.name, makeItem(entry.config, {}));
    }
    options.pathConfigs_ = std::move(items);
  }
  return *options.pathConfigs_;
}

int compareConfigs(const RouteConfig& a, const RouteConfig& b) {
  if (a.segments == b.segments) {
    const std::string an = join(a.routeNames, ">");
    const std::string bn = join(b.routeNames, ">");
    return bn.compare(an) < 0 ? -1 : (bn.compare(an) > 0 ? 1 : 0);
  }
  if (startsWith(a.segments, b.segments)) return -1;
  if (startsWith(b.segments, a.segments)) return 1;
  const std::size_t n = std::max(a.segments.size(), b.segments.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= a.segments.size()) return 1;
    if (i >= b.segments.size()) return -1;
    const std::string& x = a.segments[i];
    const std::string& y = b.segments[i];
    const bool xWild = x == "*";
    const bool yWild = y == "*";
    const bool xParam = !x.empty() && x[0] == ':';
    const bool yParam = !y.empty() && y[0] == ':';
    const bool xRegex = xParam && x.find('(') != std::string::npos;
    const bool yRegex = yParam && y.find('(') != std::string::npos;
    if ((xWild && yWild) || (xRegex && yRegex)) continue;
    if (xWild && !yWild) return 1;
    if (yWild && !xWild) return -1;
    if (xParam && !yParam) return 1;
    if (yParam && !xParam) return -1;
    if (xRegex && !yRegex) return -1;
    if (yRegex && !xRegex) return 1;
  }
  return static_cast<int>(a.segments.size()) - static_cast<int>(b.segments.size());
}

const ConfigResources& configResourcesFor(const LinkingOptions& options) {
  if (options.resources_) return *options.resources_;
  auto resources = std::make_unique<ConfigResources>();
  resources->initialRoutes.push_back({"AppContent", {}});
  Collector collector{*resources, {}};
  std::vector<RouteConfig> configs;
  for (const NamedPathConfig& entry : options.screens_) {
    for (RouteConfig& c : collector.collect(entry.name, entry.config, {}, {})) {
      configs.push_back(std::move(c));
    }
  }
  std::stable_sort(configs.begin(), configs.end(), [](const RouteConfig& a, const RouteConfig& b) {
    return compareConfigs(a, b) < 0;
  });
  std::map<std::string, const RouteConfig*> seen;
  for (const RouteConfig& config : configs) {
    const std::string pattern = join(config.segments, "/");
    auto found = seen.find(pattern);
    if (found != seen.end()) {
      const std::vector<std::string>& a = found->second->routeNames;
      const std::vector<std::string>& b = config.routeNames;
      const bool agree = a.size() > b.size() ? std::equal(b.begin(), b.end(), a.begin())
                                             : std::equal(a.begin(), a.end(), b.begin());
      if (!agree) {
        throw ui::StateError("Found conflicting screens with the same pattern. The pattern '" +
                             pattern + "' resolves to both '" + join(a, " > ") + "' and '" +
                             join(b, " > ") +
                             "'. Patterns must be unique and cannot resolve to more than one "
                             "screen.");
      }
    }
    seen[pattern] = &config;
  }
  resources->configs = std::move(configs);
  options.resources_ = std::move(resources);
  return *options.resources_;
}

}  // namespace hf
