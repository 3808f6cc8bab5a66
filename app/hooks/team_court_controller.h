// The two inputs of a club's court scene: the club's arena staged with its court (through an
// inner ArenaSceneController) and the team's logo for the centre circle. Created once by the
// screen that draws the court, with the route's focus notifier so the court refreshes when the
// screen regains focus, and disposed with it. A screen that already knows the logo hands it
// over, so the court shows at once and is corrected when the team identity arrives.
// Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/components/match/team_identity.h"
#include "app/hooks/arena_scene_controller.h"
#include "app/hooks/scene_input.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

using TeamIdentityReader = std::function<ui::Future<TeamIdentity>(std::string teamId)>;

class TeamCourtController final : public ui::ChangeNotifier {
 public:
  struct Options {
    ui::ValueNotifier<bool>* focus = nullptr;  // not owned; outlives dispose()
    TeamIdentityReader identityReader;         // empty: getTeamIdentity
    ArenaSceneController::Loader arenaLoader;  // empty: loadArenaSceneData
  };

  TeamCourtController();
  explicit TeamCourtController(Options options);
  ~TeamCourtController() override;

  // Points the court at a team. `immediateLogo` (ignored unless `immediateLogoKnown`) settles
  // the logo at once, absence included; the identity read then corrects it. `withArena` false
  // settles the arena as empty. Never notifies by itself (owners call it while building).
  void setTeam(std::optional<std::string> teamId,
               std::optional<std::string> immediateLogo = std::nullopt,
               bool immediateLogoKnown = true, bool withArena = true);

  // Refreshes the arena (keeping its data) and re-reads the identity of a set team.
  void refresh();

  const SceneInput<std::string>& logo() const { return logo_; }
  SceneInput<ArenaSceneData> arenaState() const { return arena_->sceneState(); }
  ArenaSceneController& arena() { return *arena_; }

  void dispose() noexcept override;

 private:
  void readIdentity(const std::string& teamId);
  static ui::Future<void> runIdentityRead(std::weak_ptr<TeamCourtController*> self,
                                          std::uint64_t generation,
                                          ui::Future<TeamIdentity> pending);

  Options options_;
  std::unique_ptr<ArenaSceneController> arena_;
  ui::Subscription arenaSubscription_;
  ui::Subscription focusSubscription_;
  bool configured_ = false;
  std::optional<std::string> teamId_;
  std::optional<std::string> immediateLogo_;
  bool immediateLogoKnown_ = true;
  SceneInput<std::string> logo_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<TeamCourtController*> self_;
};

}  // namespace hf
