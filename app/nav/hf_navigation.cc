#include "app/nav/hf_navigation.h"

#include <nlohmann/json.hpp>

#include "app/nav/hf_app_navigation.h"
#include "app/nav/route_guards.h"
#include "toolkit/foundation/check.h"

namespace hf {
namespace {

std::optional<ui::Json> flatten(const HfRoute& route) {
  std::optional<ui::Json> copy;
  if (!route.params().empty()) copy = route.params();
  const HfRoute* inner = route.state() ? route.state()->indexedOrFirst() : nullptr;
  if (!inner) return copy;
  ui::Json out = copy ? *copy : ui::Json::object();
  out["screen"] = inner->name();
  if (std::optional<ui::Json> innerParams = flatten(*inner)) {
    out["params"] = std::move(*innerParams);
  } else {
    out.erase("params");
  }
  return out;
}

}  // namespace

ResponsiveRouteHandoff ResponsiveRouteHandoff::fromRoute(const HfRoute& route) {
  std::optional<ui::Json> params = flatten(route);
  return {route.name(), params ? navParams(std::move(*params)) : nullptr};
}

std::string ResponsiveRouteHandoff::toString() const {
  return "ResponsiveRouteHandoff(" + screenKey + ", " +
         (params ? navValueText(*params) : std::string("null")) + ")";
}

HfNavigation::HfNavigation(StackEntryRef entry, NavigationStackController* fallbackStack)
    : entry_(std::move(entry)), fallbackStack_(fallbackStack) {
  HF_CHECK(entry_ != nullptr);
}

NavigationStackController& HfNavigation::stack() const {
  NavigationStackController* stack = entry_->owner() ? entry_->owner() : fallbackStack_;
  HF_CHECK(stack != nullptr);
  return *stack;
}

bool HfNavigation::navigate(const std::string& screen, NavParams params, bool merge) {
  return stack().navigate(screen, {.params = std::move(params), .merge = merge});
}

bool HfNavigation::goBack() { return stack().goBack(nullptr, entry_->key()); }

bool HfNavigation::replace(const std::string& screen, NavParams params) {
  return stack().replace(screen, std::move(params), nullptr, entry_->key());
}

bool HfNavigation::popTo(const std::string& screen, NavParams params) {
  return stack().popTo(screen, std::move(params));
}

void HfNavigation::setParams(const ui::Json& params) { stack().updateParams(entry_->key(), params); }

void HfNavigation::replaceParams(const ui::Json& params) {
  stack().setEntryParams(entry_->key(), params);
}

void HfNavigation::setTitle(std::optional<std::string> title) {
  stack().setEntryTitle(entry_->key(), std::move(title));
}

bool HfNavigation::canGoBack() const { return stack().canGoBack(); }

std::optional<std::string> HfNavigation::hrefFor(const std::string& screen, bool merge,
                                                 NavParams params) const {
  return stack().hrefFor(screen, merge, std::move(params));
}

std::unique_ptr<HfNavigation> HfNavigation::parent() const {
  const StackEntryRef& host = stack().parentEntry();
  if (!host) return nullptr;
  return std::make_unique<HfNavigation>(host);
}

ShellBridgeNavigation::ShellBridgeNavigation(StackEntryRef entry, HfAppNavigation& appNavigation)
    : HfNavigation(std::move(entry)), appNavigation_(appNavigation) {}

NavigationStackController& ShellBridgeNavigation::stack() const {
  return appNavigation_.activeStack();
}

bool ShellBridgeNavigation::navigate(const std::string& screen, NavParams params, bool merge) {
  // The command may run later (after the unsaved-changes answer), so it shares nothing with
  // this call but these flags. The app navigation lives as long as the app.
  struct Outcome {
    bool returned = false;
    bool ranNow = false;
    bool result = false;
  };
  auto outcome = std::make_shared<Outcome>();
  HfAppNavigation* app = &appNavigation_;
  runWithUnsavedGuard([app, screen, params, merge, outcome] {
    const bool value = app->activeStack().navigate(screen, {.params = params, .merge = merge});
    if (!outcome->returned) {
      outcome->ranNow = true;
      outcome->result = value;
    }
  });
  outcome->returned = true;
  return outcome->ranNow && outcome->result;
}

bool ShellBridgeNavigation::goBack() { return appNavigation_.goBack(); }

bool ShellBridgeNavigation::replace(const std::string& screen, NavParams params) {
  return appNavigation_.activeStack().replace(screen, std::move(params));
}

std::optional<HfNavState> mainNavStateOf(const HfNavLocation& location) {
  if (!location.state) return std::nullopt;
  for (const HfRoute& route : location.state->routes()) {
    if (route.name() != "AppContent") continue;
    const HfRoute* main = route.state() ? route.state()->focused() : nullptr;
    if (main && main->name() == "Main" && main->state()) return *main->state();
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<HfRoute> teamCreateRouteOf(const HfNavLocation& location) {
  if (!location.state) return std::nullopt;
  const HfRoute* focused = location.state->focused();
  if (focused && focused->name() == "TeamCreate") return *focused;
  return std::nullopt;
}

}  // namespace hf
