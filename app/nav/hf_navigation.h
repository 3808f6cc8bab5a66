// The navigation handle a screen uses: bound to the screen's stack entry, so going back,
// replacing and reading or setting params concern this screen in its own stack. Content
// outside any stack (shell chrome, overlays) uses a ShellBridgeNavigation, which drives the
// app navigation's active stack. Loop thread only; a handle lives with its page.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/nav/nav_state.h"
#include "app/nav/navigation_stack_controller.h"

namespace hf {

class HfAppNavigation;

// A route handed from one layout's stacks to another: its screen key and flattened params
// (the nested focused route travels as "screen"/"params").
struct ResponsiveRouteHandoff {
  std::string screenKey;
  NavParams params;  // null when the route had no params and no nested route

  static ResponsiveRouteHandoff fromRoute(const HfRoute& route);
  // "ResponsiveRouteHandoff(Team, {teamId: 5})".
  std::string toString() const;
};

class HfNavigation {
 public:
  // Precondition: `entry` is not null.
  explicit HfNavigation(StackEntryRef entry, NavigationStackController* fallbackStack = nullptr);
  virtual ~HfNavigation() = default;

  const StackEntryRef& entry() const { return entry_; }
  const ui::Json& params() const { return entry_->params(); }
  // The entry's owner, else the fallback stack. Using a handle with neither is a broken
  // contract.
  virtual NavigationStackController& stack() const;

  virtual bool navigate(const std::string& screen, NavParams params = nullptr, bool merge = false);
  virtual bool goBack();
  virtual bool replace(const std::string& screen, NavParams params = nullptr);
  bool popTo(const std::string& screen, NavParams params = nullptr);
  void setParams(const ui::Json& params);
  void replaceParams(const ui::Json& params);
  void setTitle(std::optional<std::string> title);
  bool canGoBack() const;
  std::optional<std::string> hrefFor(const std::string& screen, bool merge = false,
                                     NavParams params = nullptr) const;
  // A handle on the stack's host entry, or nothing at the root.
  std::unique_ptr<HfNavigation> parent() const;

 private:
  StackEntryRef entry_;
  NavigationStackController* fallbackStack_;
};

class ShellBridgeNavigation final : public HfNavigation {
 public:
  ShellBridgeNavigation(StackEntryRef entry, HfAppNavigation& appNavigation);

  NavigationStackController& stack() const override;
  // Passes through the unsaved-navigation handler; false when the handler deferred it.
  bool navigate(const std::string& screen, NavParams params = nullptr, bool merge = false) override;
  bool goBack() override;
  bool replace(const std::string& screen, NavParams params = nullptr) override;

 private:
  HfAppNavigation& appNavigation_;
};

// The level below AppContent > Main in a location's state, or nothing.
std::optional<HfNavState> mainNavStateOf(const HfNavLocation& location);
// The focused top-level route when it is "TeamCreate", or nothing.
std::optional<HfRoute> teamCreateRouteOf(const HfNavLocation& location);

}  // namespace hf
