#include "app/nav/notification_target.h"

#include <nlohmann/json.hpp>

#include "app/nav/hf_navigation.h"
#include "app/nav/route_codecs.h"
#include "app/nav/route_shapes.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/log.h"

namespace hf {
namespace {

std::string textParam(const NavParams& params, const char* key) {
  if (!params) return "";
  auto it = params->find(key);
  if (it == params->end() || !it->is_string()) return "";
  return it->get<std::string>();
}

void logFailure(const std::string& label, std::exception_ptr error) {
  NotificationTargetServices& services = NotificationTargetServices::instance();
  if (services.logReadFailure) {
    services.logReadFailure(label, error);
  } else {
    ui::debugPrint("[read] " + label + " failed: " + ui::describeException(error));
  }
}

}  // namespace

NotificationTargetServices& NotificationTargetServices::instance() {
  static auto* services = new NotificationTargetServices();
  return *services;
}

ui::Future<NotificationTarget> nationalTeamElectionTarget(std::string electionId,
                                                          std::string nationalTeamId) {
  NotificationTargetServices& services = NotificationTargetServices::instance();
  std::optional<std::string> countryId;
  std::exception_ptr failure;
  try {
    if (!services.teamCardCountryId) throw ui::StateError("team card reads are not available");
    countryId = co_await services.teamCardCountryId(nationalTeamId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) logFailure("getTeamCard", failure);
  if (countryId && isValidCountryId(*countryId)) {
    co_return NotificationTarget{
        "Country", navParams({{"countryId", *countryId},
                              {"screen", "CountryNationalTeams"},
                              {"params", {{"nationalTeamId", nationalTeamId},
                                          {"electionId", electionId}}}})};
  }
  co_return NotificationTarget{"Team", navParams({{"teamId", nationalTeamId}})};
}

ui::Future<void> openNotificationTarget(HfNavigation& navigation, NotificationTarget target) {
  NotificationTargetServices& services = NotificationTargetServices::instance();
  if (target.screen == "NationalTeamElection") {
    NotificationTarget resolved = co_await nationalTeamElectionTarget(
        textParam(target.params, "electionId"), textParam(target.params, "nationalTeamId"));
    navigation.navigate(resolved.screen, resolved.params);
    co_return;
  }
  if (target.screen == "CompetitionEdition") {
    const bool hasCompetition = target.params && target.params->contains("competitionId");
    auto edition = target.params ? target.params->find("editionId") : ui::Json::const_iterator();
    if (!hasCompetition && target.params && edition != target.params->end() &&
        edition->is_string()) {
      std::optional<std::string> competitionId;
      std::exception_ptr failure;
      try {
        if (!services.competitionOfEdition) {
          throw ui::StateError("competition reads are not available");
        }
        competitionId = co_await services.competitionOfEdition(edition->get<std::string>());
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) {
        logFailure("notification/competitionEdition", failure);
        if (services.showErrorModal) {
          services.showErrorModal("other.theCompetitionCouldNotBeLoaded");
        } else {
          ui::logTagged("nav", "the competition could not be loaded");
        }
        co_return;
      }
      ui::Json params = *target.params;
      params["competitionId"] = *competitionId;
      navigation.navigate("CompetitionEdition", navParams(std::move(params)));
      co_return;
    }
  }
  const ui::Json& params = target.params ? *target.params : *emptyNavParams();
  if (std::optional<HfRoute> community = communityRouteFor(target.screen, params)) {
    navigation.navigate(community->name(), community->paramsPtr());
    co_return;
  }
  navigation.navigate(target.screen, target.params);
}

}  // namespace hf
