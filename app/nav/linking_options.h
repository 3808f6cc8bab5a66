// The link configuration: which path pattern addresses which screen, nested like the hub
// screens nest their routes, with per-parameter codecs. Immutable once built; the two views
// the converters need (path building and path parsing) are computed on first use and cached
// on the options object. Loop thread only (the caches are not locked).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/nav/path_pattern.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/regexp.h"

namespace hf {

// Text of a decoded path or query value -> parameter value (null drops the parameter).
using ParamParse = std::function<ui::Json(const std::string&)>;
// Parameter value -> its path text.
using ParamStringify = std::function<std::string(const ui::Json&)>;

struct NamedPathConfig;

struct PathConfig {
  std::optional<std::string> path;  // relative pattern; absent adds nothing and matches nothing
  std::vector<std::string> alias;   // further patterns (parsing only)
  std::map<std::string, ParamParse> parse;
  std::map<std::string, ParamStringify> stringify;
  std::optional<std::string> initialRouteName;
  std::vector<NamedPathConfig> screens;  // children in order; empty means none
};

struct NamedPathConfig {
  std::string name;
  PathConfig config;
};

// Looks up a child by name; null when absent.
const PathConfig* findScreenConfig(const std::vector<NamedPathConfig>& screens,
                                   const std::string& name);

// The path-building view of one config.
struct PathConfigItem;
struct NamedPathConfigItem;

struct PathConfigItem {
  std::vector<PatternPart> parts;  // ancestors' parts, then the config's own
  const std::map<std::string, ParamStringify>* stringify = nullptr;
  // A vector of an incomplete element type is allowed; a pair of one is not.
  std::vector<NamedPathConfigItem> screens;
  bool hasScreens = false;
  const PathConfigItem* find(const std::string& name) const;
};
struct NamedPathConfigItem {
  std::string first;
  PathConfigItem second;
};
using PathConfigItems = std::vector<NamedPathConfigItem>;

// The path-parsing view of one pattern.
struct RouteConfig {
  struct Param {
    std::size_t index;
    std::string name;
    std::string screen;
  };
  std::string screen;
  std::optional<ui::RegExp> regex;
  std::vector<std::string> segments;
  std::vector<Param> params;
  std::vector<std::string> routeNames;
  const std::map<std::string, ParamParse>* parse = nullptr;
};

struct InitialRouteConfig {
  std::string initialRouteName;
  std::vector<std::string> parentScreens;
};

struct ConfigResources {
  std::vector<InitialRouteConfig> initialRoutes;
  std::vector<RouteConfig> configs;  // most specific first
};

class LinkingOptions {
 public:
  LinkingOptions(std::vector<NamedPathConfig> screens, std::string initialRouteName);
  LinkingOptions(const LinkingOptions&) = delete;
  LinkingOptions& operator=(const LinkingOptions&) = delete;

  const std::vector<NamedPathConfig>& screens() const { return screens_; }
  const std::string& initialRouteName() const { return initialRouteName_; }

 private:
  friend const PathConfigItems& pathConfigsFor(const LinkingOptions&);
  friend const ConfigResources& configResourcesFor(const LinkingOptions&);

  std::vector<NamedPathConfig> screens_;
  std::string initialRouteName_;
  mutable std::unique_ptr<const PathConfigItems> pathConfigs_;
  mutable std::unique_ptr<const ConfigResources> resources_;
};

const PathConfigItems& pathConfigsFor(const LinkingOptions& options);
// Throws ui::FormatException for a bad pattern and ui::StateError for two screens that share a
// pattern; nothing is cached then.
const ConfigResources& configResourcesFor(const LinkingOptions& options);

// Orders route configs: longer extensions first, static before parameter, parameter with
// expression before plain parameter, wildcards last.
int compareConfigs(const RouteConfig& a, const RouteConfig& b);

}  // namespace hf
