#include "app/hooks/arena_scene_controller.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/api/read_post.h"
#include "app/state/team_profiles.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

ArenaSceneDataBuilder& installedBuilder() {
  static ArenaSceneDataBuilder* builder = new ArenaSceneDataBuilder();
  return *builder;
}

// The "sig" entry of a payload; null when it has none.
ui::Json sigOf(const ArenaSceneData& data) {
  if (!data || !data->is_object()) return nullptr;
  const auto it = data->find("sig");
  return it == data->end() ? ui::Json(nullptr) : *it;
}

}  // namespace

ui::Json ArenaSceneOverrides::toJson() const {
  ui::Json out = ui::Json::object();
  if (crowdDensity) out["crowdDensity"] = *crowdDensity;
  if (maxCrowd) out["maxCrowd"] = *maxCrowd;
  if (includeCourt) out["includeCourt"] = *includeCourt;
  if (includeRoof) out["includeRoof"] = *includeRoof;
  if (includeScoreboard) out["includeScoreboard"] = *includeScoreboard;
  if (includeCourtProps) out["includeCourtProps"] = *includeCourtProps;
  if (courtHalfW) out["courtHalfW"] = *courtHalfW;
  if (courtHalfL) out["courtHalfL"] = *courtHalfL;
  if (interactive) out["interactive"] = *interactive;
  if (logo) out["logo"] = *logo;
  if (transform) {
    out["transform"] = ui::Json{{"x", transform->x},
                                {"y", transform->y},
                                {"z", transform->z},
                                {"scale", transform->scale},
                                {"rotationY", transform->rotationY}};
  }
  if (courtDesign) out["courtDesign"] = *courtDesign;
  if (view) out["view"] = *view;
  if (interiorArea) out["interiorArea"] = *interiorArea;
  if (courtFit) out["courtFit"] = *courtFit;
  if (groundLift) out["groundLift"] = *groundLift;
  return out;
}

std::string ArenaSceneOverrides::key() const { return ui::jsonEncode(toJson()); }

ArenaSceneDataBuilder setArenaSceneDataBuilder(ArenaSceneDataBuilder builder) {
  return std::exchange(installedBuilder(), std::move(builder));
}

ui::Future<std::optional<ArenaSceneSources>> getArenaSceneSources(std::string teamId) {
  ArenaSceneSources sources;
  try {
    ui::Future<ui::Json> arenaRead = readPost<ui::Json>(
        "/sportcity/GetArena", ui::Json{{"teamId", teamId}},
        [](const ui::Json& value) { return value; });
    sources.arena = std::make_shared<const ui::Json>(co_await std::move(arenaRead));
  } catch (...) {
    co_return std::nullopt;
  }
  try {
    ui::Future<ManagedTeamInfo> teamRead = getManagedTeam(teamId);
    sources.team = std::make_shared<const ManagedTeamInfo>(co_await std::move(teamRead));
  } catch (...) {
    // Only the team colours are left out of the scene.
  }
  co_return sources;
}

ui::Future<ArenaSceneData> loadArenaSceneData(std::string teamId, ArenaSceneOverrides overrides) {
  ui::Future<std::optional<ArenaSceneSources>> read = getArenaSceneSources(teamId);
  const std::optional<ArenaSceneSources> sources = co_await std::move(read);
  if (!sources) co_return nullptr;
  const ArenaSceneDataBuilder& build = installedBuilder();
  if (!build) throw std::logic_error("no arena scene builder installed");
  co_return build(teamId, *sources->arena, sources->team.get(), overrides);
}

ArenaSceneController::ArenaSceneController() : ArenaSceneController(Options{}) {}

ArenaSceneController::ArenaSceneController(Options options)
    : options_(std::move(options)), self_(std::make_shared<ArenaSceneController*>(this)) {
  if (!options_.loader) {
    options_.loader = [](std::string teamId, ArenaSceneOverrides overrides) {
      return loadArenaSceneData(std::move(teamId), std::move(overrides));
    };
  }
  unsubscribe_ = arenaAppearanceRevisions().subscribe([this] {
    if (!disposed_ && configured_) fetch(/*keepCurrent=*/true);
  });
  if (options_.focus) focusSubscription_ = options_.focus->addListener([this] { onFocus(); });
}

ArenaSceneController::~ArenaSceneController() {
  if (!disposed_) dispose();
}

void ArenaSceneController::load(std::optional<std::string> teamId, ArenaSceneOverrides overrides,
                                std::function<ArenaSceneData()> initialData) {
  const std::string id = teamId.value_or("");
  const std::string key = id + "|" + overrides.key();
  if (configured_ && requestKey_ == key) return;
  configured_ = true;
  teamId_ = std::move(teamId);
  overrides_ = std::move(overrides);
  requestKey_ = key;
  if (initialData && !id.empty()) {
    ++generation_;
    loadedKey_ = key;
    data_ = initialData();
    return;
  }
  fetch(/*keepCurrent=*/false);
}

SceneInput<ArenaSceneData> ArenaSceneController::sceneState() const {
  if (configured_ && loadedKey_ == requestKey_) {
    return data_ ? SceneInput<ArenaSceneData>::ready(data_) : SceneInput<ArenaSceneData>::ready();
  }
  return SceneInput<ArenaSceneData>::pending();
}

void ArenaSceneController::refresh() {
  if (!disposed_ && configured_) fetch(/*keepCurrent=*/true);
}

void ArenaSceneController::onFocus() {
  if (options_.focus && options_.focus->value()) refresh();
}

void ArenaSceneController::fetch(bool keepCurrent) {
  const std::uint64_t generation = ++generation_;
  const std::string key = requestKey_.value_or("");
  const std::string id = teamId_.value_or("");
  if (id.empty()) {
    loadedKey_ = key;
    data_ = nullptr;
    return;
  }
  if (!keepCurrent) {
    loadedKey_.reset();
    data_ = nullptr;
  }
  ui::Future<ArenaSceneData> pending;
  try {
    pending = options_.loader(id, overrides_);
  } catch (...) {
    pending = ui::Future<ArenaSceneData>::error(std::current_exception());
  }
  pending.ignore();  // read below
  runFetch(self_, generation, key, std::move(pending)).ignore();
}

ui::Future<void> ArenaSceneController::runFetch(std::weak_ptr<ArenaSceneController*> self,
                                                std::uint64_t generation, std::string key,
                                                ui::Future<ArenaSceneData> pending) {
  ArenaSceneData result;
  bool failed = false;
  try {
    result = co_await std::move(pending);
  } catch (...) {
    failed = true;
  }
  const auto alive = self.lock();
  if (!alive) co_return;
  ArenaSceneController& c = **alive;
  if (c.disposed_ || c.generation_ != generation) co_return;
  if (failed) {
    // A refresh that kept the current data leaves it on screen.
    if (c.loadedKey_ == key) co_return;
    c.loadedKey_ = key;
    c.data_ = nullptr;
    c.notifyListeners();
    co_return;
  }
  const ArenaSceneData previous = c.loadedKey_ == key ? c.data_ : nullptr;
  ArenaSceneData next = result;
  if (previous && result && sigOf(previous) == sigOf(result)) next = previous;
  if (c.loadedKey_ == key && c.data_ == next) co_return;
  c.loadedKey_ = key;
  c.data_ = std::move(next);
  c.notifyListeners();
}

void ArenaSceneController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
  focusSubscription_.reset();
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
