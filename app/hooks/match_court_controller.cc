#include "app/hooks/match_court_controller.h"

#include <utility>

namespace hf {
namespace {

std::string builtInTeamImageOrDefault(const std::optional<std::string>& reference) {
  if (reference) {
    const auto first = reference->find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      return reference->substr(first, reference->find_last_not_of(" \t\r\n") - first + 1);
    }
  }
  return kDefaultTeamIdentityAsset;
}

ArenaSceneOverrides matchArenaOverrides() {
  ArenaSceneOverrides o;
  o.crowdDensity = 0.7;
  o.maxCrowd = 900;
  o.includeCourt = false;
  o.includeRoof = true;
  o.includeScoreboard = false;
  o.courtHalfW = 7.5;
  o.courtHalfL = 14;
  return o;
}

bool nonEmpty(const std::optional<std::string>& id) { return id && !id->empty(); }

}  // namespace

MatchCourtController::MatchCourtController() : MatchCourtController(Options{}) {}

MatchCourtController::MatchCourtController(Options options)
    : options_(std::move(options)), self_(std::make_shared<MatchCourtController*>(this)) {
  if (!options_.identityReader) {
    options_.identityReader = [](std::string teamId) { return getTeamIdentity(std::move(teamId)); };
  }
  if (!options_.teamImageOrDefault) options_.teamImageOrDefault = &builtInTeamImageOrDefault;
  arena_ = std::make_unique<ArenaSceneController>(
      ArenaSceneController::Options{.loader = options_.arenaLoader});
  arenaSubscription_ = arena_->addListener([this] {
    if (!disposed_) notifyListeners();
  });
}

MatchCourtController::~MatchCourtController() {
  if (!disposed_) dispose();
}

void MatchCourtController::update(std::optional<std::string> homeLogo,
                                  std::optional<std::string> homeTeamId,
                                  std::optional<std::string> hostTeamId) {
  arena_->load(nonEmpty(hostTeamId) ? hostTeamId : homeTeamId, matchArenaOverrides());
  const bool hostedElsewhere = nonEmpty(hostTeamId) && hostTeamId != homeTeamId;
  const bool changed = hostedElsewhere != hostedElsewhere_ || homeLogo != homeLogo_;
  hostedElsewhere_ = hostedElsewhere;
  homeLogo_ = std::move(homeLogo);
  pointHostLogoAt(hostedElsewhere ? std::move(hostTeamId) : std::nullopt);
  if (changed && !disposed_) notifyListeners();
}

void MatchCourtController::pointHostLogoAt(std::optional<std::string> teamId) {
  if (teamId == hostTeamId_) return;
  hostTeamId_ = std::move(teamId);
  const std::uint64_t generation = ++generation_;
  if (!nonEmpty(hostTeamId_)) return;
  ui::Future<TeamIdentity> pending;
  try {
    pending = options_.identityReader(*hostTeamId_);
  } catch (...) {
    pending = ui::Future<TeamIdentity>::error(std::current_exception());
  }
  pending.ignore();
  runHostRead(self_, generation, *hostTeamId_, std::move(pending)).ignore();
}

ui::Future<void> MatchCourtController::runHostRead(std::weak_ptr<MatchCourtController*> self,
                                                   std::uint64_t generation, std::string teamId,
                                                   ui::Future<TeamIdentity> pending) {
  std::optional<std::string> url;
  try {
    const TeamIdentity identity = co_await std::move(pending);
    url = teamLogoUrl(identity.countryId, identity.teamType, identity.logo);
  } catch (...) {
    // The default team image stands in.
  }
  const auto alive = self.lock();
  if (!alive) co_return;
  MatchCourtController& c = **alive;
  if (c.disposed_ || c.generation_ != generation) co_return;
  c.hostLogo_.emplace(std::move(url), std::move(teamId));
  c.notifyListeners();
}

SceneInput<std::string> MatchCourtController::hostLogoInput() const {
  if (!nonEmpty(hostTeamId_)) return SceneInput<std::string>::ready();
  if (hostLogo_ && hostLogo_->second == *hostTeamId_) {
    return SceneInput<std::string>::ready(hostLogo_->first);
  }
  return SceneInput<std::string>::pending();
}

MatchCourt MatchCourtController::court() const {
  MatchCourt court;
  court.arena = arena_->sceneState();
  if (hostedElsewhere_) {
    const SceneInput<std::string> host = hostLogoInput();
    if (host.isReady()) {
      court.logo = SceneInput<std::string>::ready(options_.teamImageOrDefault(host.value()));
    }
  } else {
    court.logo = SceneInput<std::string>::ready(options_.teamImageOrDefault(homeLogo_));
  }
  return court;
}

void MatchCourtController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  arenaSubscription_.reset();
  arena_->dispose();
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
