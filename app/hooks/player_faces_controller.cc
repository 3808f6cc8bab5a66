#include "app/hooks/player_faces_controller.h"

#include <set>
#include <utility>

#include "app/api/read_failures.h"

namespace hf {

const std::shared_ptr<const PlayerFacesController::Faces>& PlayerFacesController::empty() {
  static const auto* faces =
      new std::shared_ptr<const Faces>(std::make_shared<const Faces>());
  return *faces;
}

PlayerFacesController::PlayerFacesController(Reader reader)
    : reader_(std::move(reader)),
      faces_(empty()),
      self_(std::make_shared<PlayerFacesController*>(this)) {}

PlayerFacesController::~PlayerFacesController() {
  if (!disposed_) dispose();
}

void PlayerFacesController::setTeams(const std::vector<std::string>& teamIds) {
  std::set<std::string> distinct;
  for (const std::string& id : teamIds) {
    if (!id.empty()) distinct.insert(id);
  }
  std::string key;
  for (const std::string& id : distinct) key += (key.empty() ? "" : ",") + id;
  if (requestKey_ == key) return;
  requestKey_ = key;
  const std::uint64_t generation = ++generation_;
  if (distinct.empty()) {
    const bool notify = faces_ != empty() || loading_;
    faces_ = empty();
    loading_ = false;
    if (notify) notifyListeners();
    return;
  }
  loading_ = true;
  notifyListeners();
  std::vector<ui::Future<std::vector<FacedPlayer>>> reads;
  for (const std::string& id : distinct) {
    ui::Future<std::vector<FacedPlayer>> read;
    try {
      read = reader_(id);
    } catch (...) {
      read = ui::Future<std::vector<FacedPlayer>>::error(std::current_exception());
    }
    // A failed team counts as no players; the failure is remembered for the diagnostics.
    reads.push_back(read.catchError([](std::exception_ptr error) {
      noteReadFailure("getTeamPlayers", error);
      return std::vector<FacedPlayer>{};
    }));
  }
  load(self_, generation, std::move(reads)).ignore();
}

ui::Future<void> PlayerFacesController::load(
    std::weak_ptr<PlayerFacesController*> self, std::uint64_t generation,
    std::vector<ui::Future<std::vector<FacedPlayer>>> reads) {
  ui::Future<std::vector<std::vector<FacedPlayer>>> all = ui::wait(std::move(reads));
  const std::vector<std::vector<FacedPlayer>> teams = co_await std::move(all);
  const auto alive = self.lock();
  if (!alive) co_return;
  PlayerFacesController& c = **alive;
  if (c.disposed_ || c.generation_ != generation) co_return;
  auto faces = std::make_shared<Faces>();
  for (const auto& players : teams) {
    for (const FacedPlayer& player : players) (*faces)[player.id] = PlayerFaceInfo{player.face};
  }
  c.faces_ = std::move(faces);
  c.loading_ = false;
  c.notifyListeners();
}

void PlayerFacesController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
