// The small record the app navigation publishes for its focused screen (screen key, club
// team, competition, sidebar pin key, hand-off form), its notifier, and the test of routes
// that may be shown while nobody is signed in. Loop thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/nav/hf_navigation.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

struct AppNavigationMetadata {
  std::string screen;
  std::optional<std::string> team;
  std::optional<std::string> competition;
  std::optional<std::string> pin;
  ResponsiveRouteHandoff handoff;

  static AppNavigationMetadata fromRoute(const HfRoute& route);
  std::string toString() const;
  friend bool operator==(const AppNavigationMetadata& a, const AppNavigationMetadata& b);

  // The shell chrome's sidebar pin key of a route ("Community.Manual"); installed by the shell,
  // none until then.
  static std::function<std::optional<std::string>(const HfRoute&)>& pinResolver();
};

// Holds the published metadata. Notifies at once, or once after the frame when asked while a
// frame is being built.
class NavigationMetadataNotifier final : public ui::ChangeNotifier {
 public:
  explicit NavigationMetadataNotifier(AppNavigationMetadata value);
  ~NavigationMetadataNotifier() override;

  const AppNavigationMetadata& value() const { return value_; }
  // Stores and notifies when different.
  void setValue(AppNavigationMetadata value);
  void dispose() noexcept override;

 private:
  void requestNotify();

  AppNavigationMetadata value_;
  bool pending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether the hand-off's screen may be shown while no user is signed in.
bool isPublicRoute(const ResponsiveRouteHandoff& handoff);

}  // namespace hf
