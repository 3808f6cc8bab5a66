#include "app/nav/navigation_metadata.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/nav/js_compat.h"
#include "app/nav/route_guards.h"
#include "app/nav/route_shapes.h"

namespace hf {
namespace {

std::optional<std::string> textParam(const HfRoute& route, const char* key) {
  auto it = route.params().find(key);
  if (it == route.params().end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string optionalText(const std::optional<std::string>& text) { return text ? *text : "null"; }

const ui::Json* field(const ui::Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

bool isNonEmptyText(const ui::Json* value) {
  return value && value->is_string() && !value->get_ref<const std::string&>().empty();
}

bool isText(const ui::Json* value, const char* text) {
  return value && value->is_string() && value->get_ref<const std::string&>() == text;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&](const char* s) { return value == s; });
}

}  // namespace

std::function<std::optional<std::string>(const HfRoute&)>& AppNavigationMetadata::pinResolver() {
  static auto* resolver = new std::function<std::optional<std::string>(const HfRoute&)>();
  return *resolver;
}

AppNavigationMetadata AppNavigationMetadata::fromRoute(const HfRoute& route) {
  ResponsiveRouteHandoff handoff = ResponsiveRouteHandoff::fromRoute(route);
  AppNavigationMetadata metadata{handoff.screenKey, std::nullopt, std::nullopt, std::nullopt,
                                 handoff};
  if (route.name() == "Team") metadata.team = textParam(route, "teamId");
  if (route.name() == "Competition" || route.name() == "CompetitionEdition") {
    metadata.competition = textParam(route, "competitionId");
  }
  if (pinResolver()) metadata.pin = pinResolver()(route);
  return metadata;
}

std::string AppNavigationMetadata::toString() const {
  return "AppNavigationMetadata(" + screen + ", team: " + optionalText(team) +
         ", competition: " + optionalText(competition) + ", pin: " + optionalText(pin) + ", " +
         handoff.toString() + ")";
}

bool operator==(const AppNavigationMetadata& a, const AppNavigationMetadata& b) {
  if (a.screen != b.screen || a.team != b.team || a.competition != b.competition ||
      a.pin != b.pin || a.handoff.screenKey != b.handoff.screenKey) {
    return false;
  }
  if (!a.handoff.params || !b.handoff.params) return !a.handoff.params && !b.handoff.params;
  return orderedDeepEquals(*a.handoff.params, *b.handoff.params);
}

NavigationMetadataNotifier::NavigationMetadataNotifier(AppNavigationMetadata value)
    : value_(std::move(value)) {}

NavigationMetadataNotifier::~NavigationMetadataNotifier() { *alive_ = false; }

void NavigationMetadataNotifier::setValue(AppNavigationMetadata value) {
  if (value == value_) return;
  value_ = std::move(value);
  requestNotify();
}

void NavigationMetadataNotifier::dispose() noexcept {
  *alive_ = false;
  ChangeNotifier::dispose();
}

void NavigationMetadataNotifier::requestNotify() {
  if (disposed() || !hasListeners()) return;
  if (FramePhase::isBuilding() && FramePhase::isBuilding()()) {
    if (pending_) return;
    pending_ = true;
    std::weak_ptr<bool> alive = alive_;
    FramePhase::addPostFrameCallback()([this, alive] {
      auto flag = alive.lock();
      if (!flag || !*flag) return;
      pending_ = false;
      notifyListeners();
    });
    return;
  }
  notifyListeners();
}

bool isPublicRoute(const ResponsiveRouteHandoff& handoff) {
  const std::string& k = handoff.screenKey;
  const ui::Json& p = handoff.params ? *handoff.params : *emptyNavParams();
  if (k == "Community") {
    const std::string inner = parseCommunityRouteState(p).name();
    return inner == "LiveActivity" || inner == "CommunityOverview";
  }
  if (oneOf(k, {"CompetitionsOverview", "NationsOverview", "CommunityOverview", "LiveActivity",
                "International", "Country", "Search", "Manual", "WhatsNew", "Announcements"})) {
    return true;
  }
  if (oneOf(k, {"League", "BestTournament", "MadnessTournament", "DomesticCup", "Competition",
                "CompetitionEdition"})) {
    const ui::Json* view = field(p, "view");
    if (!view || view->is_null()) return true;
    if (!view->is_string()) return false;
    const std::string& v = view->get_ref<const std::string&>();
    if (!oneOf(v, {"overview", "news", "stages", "statistics", "all-star", "draft",
                   "promotion-race"})) {
      return false;
    }
    if (v == "all-star") return !isText(field(p, "subview"), "voting");
    return true;
  }
  if (k == "Match") return isNonEmptyText(field(p, "matchId"));
  if (k == "Player") {
    return isNonEmptyText(field(p, "playerId")) && !isText(field(p, "screen"), "Training") &&
           !isText(field(p, "sub"), "training");
  }
  if (k == "Profile") {
    return isNonEmptyText(field(p, "userId")) && !isText(field(p, "screen"), "Chat");
  }
  if (k == "Team") {
    if (!isNonEmptyText(field(p, "teamId"))) return false;
    const ui::Json* tab = field(p, "screen");
    if (isText(tab, "TeamHeadquarters")) {
      const ui::Json* inner = field(p, "params");
      tab = nullptr;
      if (inner && inner->is_object()) {
        tab = field(*inner, "screen");
        if (!tab || tab->is_null()) tab = field(*inner, "tab");
      }
    }
    if (!tab || tab->is_null()) tab = field(p, "tab");
    const std::string name =
        tab && tab->is_string() ? tab->get<std::string>() : (tab && !tab->is_null() ? "" : "Overview");
    return oneOf(name, {"Overview", "Roster", "Schedule", "TeamStatistics", "TeamHistory",
                        "Trophies", "News", "HallOfFame", "TransferHistory", "Arena",
                        "JerseyEditor", "NationalTeamElection"});
  }
  return false;
}

}  // namespace hf
