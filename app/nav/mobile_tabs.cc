#include "app/nav/mobile_tabs.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "app/nav/hf_navigation.h"
#include "app/nav/link_paths.h"
#include "app/nav/route_guards.h"
#include "app/nav/route_shapes.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

const MobileTabInfo kInfo[] = {
    {"home", "HomeTab", "Home", "common.navigationHomeUpper", "home-outline", "home", 1.0},
    {"team", "TeamTab", "Overview", "shared.teamUpper", "basketball-outline", "basketball", 1.0},
    {"competitions", "CompetitionsTab", "CompetitionsOverview", "shared.competitionsUpper",
     "trophy-outline", "trophy", 1.25},
    {"nations", "NationsTab", "NationsOverview", "shared.nationsUpper", "globe-outline", "globe",
     1.0},
    {"community", "CommunityTab", "Community", "shared.socialUpper", "chatbubbles-outline",
     "chatbubbles", 1.0},
};

const std::unordered_map<std::string, MobileTab>& screenTabs() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<std::string, MobileTab>();
    auto add = [&](MobileTab tab, std::initializer_list<const char*> screens) {
      for (const char* s : screens) map->emplace(s, tab);
    };
    add(MobileTab::home, {"Home", "Notifications", "Search", "Settings", "OAuthAuthorize", "WhatsNew"});
    add(MobileTab::team,
        {"Overview", "Headquarters", "OverviewStatistics", "OverviewHistory", "OverviewTrophies",
         "OverviewJersey", "EditTeamInfo", "LogoEditor", "BannerEditor", "Players",
         "DraftScouting", "Club", "Identity", "TransferMarket", "Schedule", "Profile", "Player",
         "PlayerAvatarEditor", "Team", "Training", "TeamStats", "WeeklyStats",
         "NationalTeamOverview", "TacticEditor", "Tactics", "Economy", "SportCity", "SeasonRecap"});
    add(MobileTab::competitions,
        {"CompetitionsOverview", "Scores", "League", "Competition", "CompetitionEdition",
         "CompetitionLegacy", "PrivateLeagues", "Friendlies", "FindScrimmage", "PickupGames",
         "BestTournament", "MadnessTournament", "DomesticCup", "Match"});
    add(MobileTab::nations, {"NationsOverview", "International", "InternationalCompetitionsLegacy",
                             "InternationalLegacy", "Country"});
    add(MobileTab::community,
        {"OverviewNews", "FanSurvey", "CommunityOverview", "PR", "Community", "Bookmarks",
         "Achievements", "Manual", "Forums", "ForumBoard", "ForumNewThread", "ForumThread",
         "ForumSearch", "ForumGuides", "ForumGuide", "ForumCountries", "ForumReports",
         "ForumModerationLog", "ForumGuideQueue", "Federations", "Federation", "LiveActivity",
         "GlobalChat", "FriendlyStaff", "Proposals", "AppDirectory", "Proposal", "ProposalOption",
         "SupportTicketNew", "SupportTicket"});
    return map;
  }();
  return *table;
}

template <class T>
void removeValue(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

const MobileTabInfo& mobileTabInfo(MobileTab tab) { return kInfo[static_cast<int>(tab)]; }

std::string toString(MobileTab tab) { return std::string("MobileTab.") + mobileTabInfo(tab).name; }

std::string mobileTabRootRoute(MobileTab tab) { return mobileTabInfo(tab).initialRoute; }

MobileTab mobileTabForScreen(const std::optional<std::string>& screen) {
  if (!screen) return MobileTab::home;
  auto it = screenTabs().find(*screen);
  return it == screenTabs().end() ? MobileTab::home : it->second;
}

HfRoute tacticEditorHandoffRoute(const HfRoute& route) {
  const ResponsiveRouteHandoff handoff = ResponsiveRouteHandoff::fromRoute(route);
  if (handoff.screenKey != "TacticEditor") {
    return HfRoute(handoff.screenKey, handoff.params);
  }
  const ui::Json& params = handoff.params ? *handoff.params : *emptyNavParams();
  auto national = params.find("national");
  auto teamId = params.find("teamId");
  if (national != params.end() && *national == true && teamId != params.end() &&
      teamId->is_string()) {
    return HfRoute("Team", navParams({{"teamId", *teamId},
                                      {"screen", "TeamHeadquarters"},
                                      {"params", {{"screen", "Tactics"}}}}));
  }
  return HfRoute("Tactics");
}

MobileTabsController::MobileTabsController(const StackFactory& factory, std::string id,
                                           const std::vector<HfRoute>& routes,
                                           MobileTab initialTab)
    : id_(std::move(id)),
      selected_(initialTab),
      tabHistory_{initialTab},
      recentFirst_{initialTab} {
  for (MobileTab tab : kMobileTabs) {
    std::vector<HfRoute> list = tab == initialTab ? routes : std::vector<HfRoute>{};
    if (list.size() == 1 && list[0].name() == "TacticEditor") {
      list.insert(list.begin(), tacticEditorHandoffRoute(list[0]));
    }
    const std::string root = mobileTabRootRoute(tab);
    if (list.empty() || list[0].name() != root) list.insert(list.begin(), HfRoute(root));
    std::shared_ptr<NavigationStackController> stack = factory(tab, list);
    stackSubscriptions_.push_back(
        stack->treeNotifier().addListener([this] { treeNotifier_.notifyListeners(); }));
    stacks_[tab] = std::move(stack);
  }
  mounted_.insert(initialTab);
  updateHostFlags();
}

MobileTabsController::~MobileTabsController() { stackSubscriptions_.clear(); }

NavigationStackController& MobileTabsController::stackFor(MobileTab tab) const {
  return *stacks_.at(tab);
}

const std::shared_ptr<NavigationStackController>& MobileTabsController::stackRefFor(
    MobileTab tab) const {
  return stacks_.at(tab);
}

void MobileTabsController::updateHostFlags() {
  for (auto& [tab, stack] : stacks_) stack->setHostFlags(tab == selected_, tab == selected_);
}

void MobileTabsController::moveToFront(MobileTab tab) {
  removeValue(recentFirst_, tab);
  recentFirst_.insert(recentFirst_.begin(), tab);
}

void MobileTabsController::notifyChange() {
  notifyListeners();
  treeNotifier_.notifyListeners();
}

void MobileTabsController::select(MobileTab tab) {
  if (tab == selected_) return;
  removeValue(tabHistory_, tab);
  tabHistory_.push_back(tab);
  selected_ = tab;
  mounted_.insert(tab);
  moveToFront(tab);
  updateHostFlags();
  notifyChange();
}

bool MobileTabsController::goBack() {
  if (activeStack().handleBack()) return true;
  if (tabHistory_.size() < 2) return false;
  tabHistory_.pop_back();
  selected_ = tabHistory_.back();
  moveToFront(selected_);
  updateHostFlags();
  notifyChange();
  return true;
}

void MobileTabsController::restoreSelection(MobileTab selected, std::vector<MobileTab> history) {
  selected_ = selected;
  tabHistory_ = std::move(history);
  mounted_.insert(selected);
  moveToFront(selected);
  updateHostFlags();
  notifyChange();
}

bool MobileTabsController::popToTop(MobileTab tab) {
  std::shared_ptr<NavigationStackController> stack = stacks_.at(tab);
  const std::string root = mobileTabRootRoute(tab);
  HfRoute target = tab == MobileTab::community
                       ? HfRoute(root, navParams(screenRouteParams("MessagesWorkspace")))
                       : HfRoute(root);
  std::weak_ptr<NavigationStackController> weakStack = stack;
  auto action = std::make_shared<CompositeRemovalAction>(
      *stack, "POP_TO_TOP", [this, tab, target, weakStack](CompositeRemovalAction& self) {
        auto s = weakStack.lock();
        if (disposed_ || !s) return false;
        const bool popMode = tab != MobileTab::community &&
                             s->entries().front()->screenKey() == mobileTabRootRoute(tab);
        std::vector<StackEntryRef> guarded;
        if (popMode) {
          std::vector<StackEntryRef> all = s->entries();
          guarded.assign(all.begin() + 1, all.end());
        } else if (s->serves(s->resolveRoute(target).screen)) {
          guarded = s->entries();
        }
        return RouteGuards::runGuarded(guarded, self.shared_from_this(), [&] {
          if (popMode) {
            s->popAboveBottom();
          } else {
            s->resetRoutes({target});
          }
          select(tab);
          return true;
        });
      });
  return action->dispatch();
}

void MobileTabsController::dispose() noexcept {
  disposed_ = true;
  stackSubscriptions_.clear();
  treeNotifier_.dispose();
  ChangeNotifier::dispose();
}

std::optional<HfNavState> parseLegacyMobilePath(std::string_view path) {
  static const ui::RegExp legacy(
      "^\\/?(HomeTab|TeamTab|CompetitionsTab|NationsTab|CommunityTab)(?:\\/([A-Za-z]+))?\\/?"
      "(?:\\?([^#]*))?(?:#.*)?$");
  if (path.size() > kMaxLocationPathLength) return std::nullopt;
  std::optional<ui::RegExpMatch> match = legacy.firstMatch(path);
  if (!match) return std::nullopt;
  std::string screen;
  if (std::optional<std::string> named = match->group(2)) {
    screen = *named;
  } else {
    for (MobileTab tab : kMobileTabs) {
      if (*match->group(1) == mobileTabInfo(tab).key) screen = mobileTabInfo(tab).initialRoute;
    }
  }
  ui::Json params = ui::Json::object();
  const std::string query = match->group(3).value_or("");
  // Strict decoding: a malformed escape makes the whole link unusable.
  auto decode = [](const std::string& text) -> std::optional<std::string> {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') {
        out += text[i];
        continue;
      }
      if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        return std::nullopt;
      }
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    }
    if (!ui::isValidUtf8(out)) return std::nullopt;
    return out;
  };
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t amp = query.find('&', start);
    if (amp == std::string::npos) amp = query.size();
    const std::string piece = query.substr(start, amp - start);
    start = amp + 1;
    if (piece.empty()) continue;
    const std::size_t eq = piece.find('=');
    std::optional<std::string> name = decode(piece.substr(0, eq));
    std::optional<std::string> value =
        decode(eq == std::string::npos ? std::string() : piece.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    if (*value == "true" || *value == "false") {
      params[*name] = *value == "true";
    } else {
      params[*name] = *value;
    }
  }
  return HfNavState::initial(HfNavState({HfRoute(screen, navParams(std::move(params)))}));
}

std::optional<std::string> legacyMobilePathToPath(std::string_view path, const HfRouteTable& table) {
  std::optional<HfNavState> state = parseLegacyMobilePath(path);
  if (!state) return std::nullopt;
  return pathForNavState(table, *state);
}

}  // namespace hf
