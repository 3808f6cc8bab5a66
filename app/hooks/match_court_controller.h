// The arena and centre-court logo of the match viewer's court. A match may be played in
// another team's arena (a host arena); then the arena and the centre logo are that team's.
// Owned by the court host's state with its jersey, roster and crowd controllers and disposed
// with it. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/hooks/arena_scene_controller.h"
#include "app/hooks/scene_input.h"
#include "app/hooks/team_court_controller.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

// The default team identity image shown when a team has no logo.
inline constexpr const char kDefaultTeamIdentityAsset[] = "assets/identity/team-1.webp";

// The two inputs of the match court. `logo`, once ready, always holds an image reference.
struct MatchCourt {
  SceneInput<ArenaSceneData> arena;
  SceneInput<std::string> logo;
  bool operator==(const MatchCourt&) const = default;
};

class MatchCourtController final : public ui::ChangeNotifier {
 public:
  struct Options {
    TeamIdentityReader identityReader;         // empty: getTeamIdentity
    ArenaSceneController::Loader arenaLoader;  // empty: loadArenaSceneData
    // A logo reference, or the default team image when there is none. Empty: the trimmed
    // reference, else kDefaultTeamIdentityAsset.
    std::function<std::string(const std::optional<std::string>&)> teamImageOrDefault;
  };

  MatchCourtController();
  explicit MatchCourtController(Options options);
  ~MatchCourtController() override;

  // Called by the host on every change of its view description, while building: the arena of
  // the host team (when given) or the home team, and the host's logo when the match is hosted
  // elsewhere. Notifies when the hosting or the home logo changed.
  void update(std::optional<std::string> homeLogo, std::optional<std::string> homeTeamId,
              std::optional<std::string> hostTeamId);

  MatchCourt court() const;
  bool hostedElsewhere() const { return hostedElsewhere_; }

  // Suppresses further notifications; results arriving later are dropped.
  void dispose() noexcept override;

 private:
  void pointHostLogoAt(std::optional<std::string> teamId);
  SceneInput<std::string> hostLogoInput() const;
  static ui::Future<void> runHostRead(std::weak_ptr<MatchCourtController*> self,
                                      std::uint64_t generation, std::string teamId,
                                      ui::Future<TeamIdentity> pending);

  Options options_;
  std::unique_ptr<ArenaSceneController> arena_;
  ui::Subscription arenaSubscription_;
  bool hostedElsewhere_ = false;
  std::optional<std::string> homeLogo_;
  std::optional<std::string> hostTeamId_;
  // The last fetched host logo (none: the team has none) and the team it belongs to.
  std::optional<std::pair<std::optional<std::string>, std::string>> hostLogo_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<MatchCourtController*> self_;
};

}  // namespace hf
