#include "app/nav/nav_state.h"

#include <nlohmann/json.hpp>

#include "app/nav/js_compat.h"

namespace hf {

NavParams navParams(ui::Json params) {
  if (params.is_null() || !params.is_object()) return emptyNavParams();
  return std::make_shared<const ui::Json>(std::move(params));
}

NavParams navParams(const ui::Json* params) {
  return params ? navParams(*params) : emptyNavParams();
}

const NavParams& emptyNavParams() {
  static const NavParams empty = std::make_shared<const ui::Json>(ui::Json::object());
  return empty;
}

HfRoute::HfRoute(std::string name, NavParams params, std::shared_ptr<const HfNavState> state,
                 std::optional<std::string> path)
    : name_(std::move(name)),
      params_(params ? std::move(params) : emptyNavParams()),
      state_(std::move(state)),
      path_(std::move(path)) {}

HfRoute HfRoute::copyWith(CopyWith changes) const {
  std::shared_ptr<const HfNavState> state =
      changes.clearState ? nullptr : (changes.state ? std::move(changes.state) : state_);
  return HfRoute(name_, changes.params ? std::move(changes.params) : params_, std::move(state),
                 changes.clearPath ? std::nullopt : path_);
}

std::string navValueText(const ui::Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += it.key() + ": " + navValueText(it.value());
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) out += ", ";
      out += navValueText(value[i]);
    }
    return out + "]";
  }
  return jsPathString(value);
}

std::string HfRoute::toString() const {
  std::string out = "HfRoute(" + name_;
  if (!params_->empty()) out += " " + navValueText(*params_);
  if (state_) out += " > " + state_->toString();
  return out + ")";
}

bool operator==(const HfRoute& a, const HfRoute& b) {
  if (a.name_ != b.name_ || a.path_ != b.path_) return false;
  if (a.params_ != b.params_ && !deepValueEquals(*a.params_, *b.params_)) return false;
  if (static_cast<bool>(a.state_) != static_cast<bool>(b.state_)) return false;
  return !a.state_ || a.state_ == b.state_ || *a.state_ == *b.state_;
}

HfNavState::HfNavState(std::vector<HfRoute> routes, std::optional<int> index)
    : routes_(std::move(routes)), index_(index) {}

const HfRoute* HfNavState::focused() const {
  if (routes_.empty()) return nullptr;
  if (!index_) return &routes_.back();
  if (*index_ < 0 || *index_ >= static_cast<int>(routes_.size())) return nullptr;
  return &routes_[static_cast<std::size_t>(*index_)];
}

const HfRoute* HfNavState::indexedOrFirst() const {
  if (routes_.empty()) return nullptr;
  if (!index_) return &routes_.front();
  if (*index_ < 0 || *index_ >= static_cast<int>(routes_.size())) return nullptr;
  return &routes_[static_cast<std::size_t>(*index_)];
}

HfNavState HfNavState::stripLinkParams() const {
  std::vector<HfRoute> routes;
  routes.reserve(routes_.size());
  for (const HfRoute& route : routes_) {
    const ui::Json& params = route.params();
    const bool strip = params.contains("lang") || params.contains("app");
    std::shared_ptr<const HfNavState> nested = route.statePtr();
    if (nested) nested = std::make_shared<const HfNavState>(nested->stripLinkParams());
    if (!strip) {
      routes.push_back(route.copyWith({.state = nested}));
      continue;
    }
    ui::Json copy = params;
    copy.erase("lang");
    copy.erase("app");
    routes.push_back(route.copyWith({.params = navParams(std::move(copy)), .state = nested}));
  }
  return HfNavState(std::move(routes), index_);
}

HfNavState HfNavState::initial(HfNavState level) {
  auto main = std::make_shared<const HfNavState>(
      std::vector<HfRoute>{
          HfRoute("Main", nullptr, std::make_shared<const HfNavState>(std::move(level)))},
      0);
  return HfNavState({HfRoute("AppContent", nullptr, std::move(main))}, 0);
}

std::string HfNavState::toString() const {
  std::string out = "HfNavState(" + (index_ ? std::to_string(*index_) : std::string("-")) + ": [";
  for (std::size_t i = 0; i < routes_.size(); ++i) {
    if (i) out += ", ";
    out += routes_[i].toString();
  }
  return out + "])";
}

bool operator==(const HfNavState& a, const HfNavState& b) {
  return a.index_ == b.index_ && a.routes_ == b.routes_;
}

const HfRoute* focusedRouteOf(const HfNavState& state) {
  const HfRoute* route = state.focused();
  while (route && route->state() && !route->state()->routes().empty()) {
    const HfRoute* inner = route->state()->focused();
    if (!inner) break;
    route = inner;
  }
  return route;
}

}  // namespace hf
