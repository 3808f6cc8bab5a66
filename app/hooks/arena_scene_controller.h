// The arena scene of a team: what the 3-D arena needs (the team's arena, its appearance and the
// team's identity colours) held as one scene input. ArenaSceneController is owned by the
// screen state (or the court controller) that creates it and disposed with it. It reloads when
// an arena appearance is edited anywhere and when its screen regains focus, keeping the scene
// on screen meanwhile, and it keeps the very same data object when a reload brings nothing
// visually new (same "sig"), so the web scene is not rebuilt. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/hooks/scene_input.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct ManagedTeamInfo;

struct ArenaTransform {
  double x = 0;
  double y = 0;
  double z = 0;
  double scale = 1;
  double rotationY = 0;
};

// How the arena scene stages the arena; every field optional. JSON-valued fields are held as
// decoded (null: unset).
struct ArenaSceneOverrides {
  std::optional<double> crowdDensity;
  std::optional<int> maxCrowd;
  std::optional<bool> includeCourt;
  std::optional<bool> includeRoof;
  std::optional<bool> includeScoreboard;
  std::optional<bool> includeCourtProps;
  std::optional<double> courtHalfW;
  std::optional<int> courtHalfL;
  std::optional<bool> interactive;
  std::shared_ptr<const ui::Json> logo;
  std::optional<ArenaTransform> transform;
  std::shared_ptr<const ui::Json> courtDesign;
  std::optional<std::string> view;
  std::optional<std::string> interiorArea;
  std::shared_ptr<const ui::Json> courtFit;  // an object
  std::shared_ptr<const ui::Json> groundLift;

  // The set fields under their scene keys ("crowdDensity", "maxCrowd", "includeCourt",
  // "includeRoof", "includeScoreboard", "includeCourtProps", "courtHalfW", "courtHalfL",
  // "interactive", "logo", "transform" {x, y, z, scale, rotationY}, "courtDesign", "view",
  // "interiorArea", "courtFit", "groundLift"), in that order.
  ui::Json toJson() const;
  // The compact JSON text of toJson(); "{}" with nothing set. Equal overrides give equal keys.
  std::string key() const;
};

// The payload of the arena scene (an object whose "sig" identifies its visual content).
// Shared and immutable; null means no arena.
using ArenaSceneData = std::shared_ptr<const ui::Json>;

// The two reads scene data is built from.
struct ArenaSceneSources {
  std::shared_ptr<const ui::Json> arena;  // "/sportcity/GetArena", never null here
  std::shared_ptr<const ManagedTeamInfo> team;  // null when that read failed
};

// Builds the scene payload from the team id, the arena, the team info (may be null) and the
// overrides (an unset court design is filled from the arena appearance). Installed by the
// scene hosts; may throw.
using ArenaSceneDataBuilder =
    std::function<ArenaSceneData(const std::string& teamId, const ui::Json& arena,
                                 const ManagedTeamInfo* team, const ArenaSceneOverrides&)>;
// Installs the process's builder (empty: none); returns the previous one.
ArenaSceneDataBuilder setArenaSceneDataBuilder(ArenaSceneDataBuilder builder);

// The cached read of "/sportcity/GetArena" {teamId}, then "/team/GetManagedTeam". A failed
// team read leaves `team` null; a failed arena read gives none. Never fails.
ui::Future<std::optional<ArenaSceneSources>> getArenaSceneSources(std::string teamId);

// The sources, built into scene data with the installed builder; null without sources.
// Fails when no builder is installed or the builder throws.
ui::Future<ArenaSceneData> loadArenaSceneData(std::string teamId,
                                              ArenaSceneOverrides overrides = {});

class ArenaSceneController final : public ui::ChangeNotifier {
 public:
  using Loader =
      std::function<ui::Future<ArenaSceneData>(std::string teamId, ArenaSceneOverrides)>;

  struct Options {
    // The screen's focus; regaining it (value true) refreshes. Not owned; must outlive the
    // controller or its dispose().
    ui::ValueNotifier<bool>* focus = nullptr;
    Loader loader;  // empty: loadArenaSceneData
  };

  ArenaSceneController();
  explicit ArenaSceneController(Options options);
  ~ArenaSceneController() override;

  // Points the controller at a team (none or empty: no arena) and overrides. Does nothing for
  // the request it already has. `initialData`, with a team id, supplies the data at once
  // without a read. Never notifies by itself (owners call it while building).
  void load(std::optional<std::string> teamId, ArenaSceneOverrides overrides = {},
            std::function<ArenaSceneData()> initialData = nullptr);

  // Ready (with data, or empty for no arena) once the data of the current request is known.
  SceneInput<ArenaSceneData> sceneState() const;

  // Re-reads the current request while keeping the shown data (appearance revision, focus).
  void refresh();

  bool configured() const { return configured_; }
  const std::optional<std::string>& requestKey() const { return requestKey_; }
  std::uint64_t generation() const { return generation_; }

  // Stops listening to the bus and the focus; results arriving later are dropped.
  void dispose() noexcept override;

 private:
  void fetch(bool keepCurrent);
  static ui::Future<void> runFetch(std::weak_ptr<ArenaSceneController*> self,
                                   std::uint64_t generation, std::string key,
                                   ui::Future<ArenaSceneData> pending);
  void onFocus();

  Options options_;
  std::function<void()> unsubscribe_;
  ui::Subscription focusSubscription_;
  std::optional<std::string> teamId_;
  ArenaSceneOverrides overrides_;
  std::optional<std::string> requestKey_;
  bool configured_ = false;
  std::optional<std::string> loadedKey_;
  ArenaSceneData data_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<ArenaSceneController*> self_;  // reset on dispose
};

}  // namespace hf
