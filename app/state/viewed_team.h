// The team a screen is looking at when it is not necessarily the manager's own: a light
// description that a subtree publishes by overriding viewedTeamProvider (none outside such a
// scope), and the test that tells a team (or any other id) that cannot be shown.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "toolkit/state/provider.h"

namespace hf {

struct ViewedTeam {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;

  friend bool operator==(const ViewedTeam&, const ViewedTeam&) = default;
};

// None by default; a subtree overrides it.
extern const ui::Provider<std::optional<ViewedTeam>> viewedTeamProvider;

// Whether `error` is an ApiError whose code says the asked-for object does not exist or may
// not be seen ("TeamIdInvalid", "NotFound", "MissingPermission" and the other id codes).
bool isUnavailableError(const std::exception_ptr& error);

}  // namespace hf
