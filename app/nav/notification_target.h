// Opening the screen a notification points at. Targets that the server names by other
// identifiers (a national team election, a competition edition without its competition) are
// resolved with a read first. Loop thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/nav/nav_state.h"
#include "toolkit/async/future.h"

namespace hf {

class HfNavigation;

struct NotificationTarget {
  std::string screen;
  NavParams params;  // null when absent
};

// The reads and reports these targets need, provided by the API client and the app state.
// Until they are installed every read fails and reports go to the log.
struct NotificationTargetServices {
  // The competition id (as text) of a competition edition.
  std::function<ui::Future<std::string>(std::string editionId)> competitionOfEdition;
  // The country id of a team's card, nothing when the card has none.
  std::function<ui::Future<std::optional<std::string>>(std::string teamId)> teamCardCountryId;
  // Remembers a failed read under a label.
  std::function<void(const std::string& label, std::exception_ptr error)> logReadFailure;
  // Opens the global error modal with a translation key.
  std::function<void(const std::string& messageKey)> showErrorModal;

  static NotificationTargetServices& instance();
};

// Navigates `navigation` (without merging) to the target's screen. The handle must outlive
// the returned future.
ui::Future<void> openNotificationTarget(HfNavigation& navigation, NotificationTarget target);
ui::Future<NotificationTarget> nationalTeamElectionTarget(std::string electionId,
                                                          std::string nationalTeamId);

}  // namespace hf
