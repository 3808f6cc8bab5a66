#include "app/hooks/team_court_controller.h"

#include <utility>

namespace hf {

TeamCourtController::TeamCourtController() : TeamCourtController(Options{}) {}

TeamCourtController::TeamCourtController(Options options)
    : options_(std::move(options)), self_(std::make_shared<TeamCourtController*>(this)) {
  if (!options_.identityReader) {
    options_.identityReader = [](std::string teamId) { return getTeamIdentity(std::move(teamId)); };
  }
  arena_ = std::make_unique<ArenaSceneController>(
      ArenaSceneController::Options{.loader = options_.arenaLoader});
  arenaSubscription_ = arena_->addListener([this] {
    if (!disposed_) notifyListeners();
  });
  if (options_.focus) {
    focusSubscription_ = options_.focus->addListener([this] {
      if (options_.focus->value()) refresh();
    });
  }
}

TeamCourtController::~TeamCourtController() {
  if (!disposed_) dispose();
}

void TeamCourtController::setTeam(std::optional<std::string> teamId,
                                  std::optional<std::string> immediateLogo,
                                  bool immediateLogoKnown, bool withArena) {
  ArenaSceneOverrides overrides;
  overrides.includeCourt = true;
  arena_->load(withArena ? teamId : std::nullopt, overrides);

  if (!immediateLogoKnown) immediateLogo.reset();
  const bool teamChanged = !configured_ || teamId_ != teamId;
  const bool logoChanged = !configured_ || immediateLogo_ != immediateLogo ||
                           immediateLogoKnown_ != immediateLogoKnown;
  if (!teamChanged && !logoChanged) return;
  configured_ = true;
  teamId_ = std::move(teamId);
  immediateLogo_ = std::move(immediateLogo);
  immediateLogoKnown_ = immediateLogoKnown;

  const std::string id = teamId_.value_or("");
  if (id.empty()) {
    ++generation_;  // a read in flight no longer applies
    logo_ = SceneInput<std::string>::ready();
    return;
  }
  logo_ = immediateLogoKnown_ ? SceneInput<std::string>::ready(immediateLogo_)
                              : SceneInput<std::string>::pending();
  readIdentity(id);
}

void TeamCourtController::refresh() {
  if (disposed_ || !configured_) return;
  arena_->refresh();
  const std::string id = teamId_.value_or("");
  if (!id.empty()) readIdentity(id);
}

void TeamCourtController::readIdentity(const std::string& teamId) {
  const std::uint64_t generation = ++generation_;
  ui::Future<TeamIdentity> pending;
  try {
    pending = options_.identityReader(teamId);
  } catch (...) {
    pending = ui::Future<TeamIdentity>::error(std::current_exception());
  }
  pending.ignore();
  runIdentityRead(self_, generation, std::move(pending)).ignore();
}

ui::Future<void> TeamCourtController::runIdentityRead(std::weak_ptr<TeamCourtController*> self,
                                                      std::uint64_t generation,
                                                      ui::Future<TeamIdentity> pending) {
  std::optional<TeamIdentity> identity;
  try {
    identity = co_await std::move(pending);
  } catch (...) {
  }
  const auto alive = self.lock();
  if (!alive) co_return;
  TeamCourtController& c = **alive;
  if (c.disposed_ || c.generation_ != generation) co_return;
  if (identity) {
    c.logo_ = SceneInput<std::string>::ready(
        teamLogoUrl(identity->countryId, identity->teamType, identity->logo));
  } else {
    // A logo already shown (immediate or from an earlier read) stays.
    if (c.logo_.isReady()) co_return;
    c.logo_ = SceneInput<std::string>::ready();
  }
  c.notifyListeners();
}

void TeamCourtController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  arenaSubscription_.reset();
  arena_->dispose();
  focusSubscription_.reset();
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
