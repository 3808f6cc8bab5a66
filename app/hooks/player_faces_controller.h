// Faces of the players listed in the club history overview: the screen hands over team ids;
// the controller reads the current players of those teams and publishes, per player id, the
// face parts to draw. Failures never reach the view (a failed team's players simply have no
// face) and are remembered for the diagnostics. Owned by the screen state and disposed with
// it. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

struct PlayerFaceInfo {
  PlayerFaceParts face;
  bool operator==(const PlayerFaceInfo&) const = default;
};

// What the controller needs of a player record.
struct FacedPlayer {
  std::string id;
  PlayerFaceParts face;
};

class PlayerFacesController final : public ui::ChangeNotifier {
 public:
  using Faces = std::map<std::string, PlayerFaceInfo>;
  // The players of one team, from the screen's read layer.
  using Reader = std::function<ui::Future<std::vector<FacedPlayer>>(std::string teamId)>;

  explicit PlayerFacesController(Reader reader);
  ~PlayerFacesController() override;

  // Reads the players of the distinct non-empty team ids together (order does not matter).
  // Notifies when the read starts and when the faces are published.
  void setTeams(const std::vector<std::string>& teamIds);

  const Faces& faces() const { return *faces_; }
  bool loading() const { return loading_; }

  void dispose() noexcept override;

 private:
  static ui::Future<void> load(std::weak_ptr<PlayerFacesController*> self,
                               std::uint64_t generation,
                               std::vector<ui::Future<std::vector<FacedPlayer>>> reads);
  static const std::shared_ptr<const Faces>& empty();

  Reader reader_;
  std::shared_ptr<const Faces> faces_;
  bool loading_ = false;
  std::optional<std::string> requestKey_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<PlayerFacesController*> self_;
};

}  // namespace hf
