// Logos of teams listed without them (league history, club history, league overview, all-star
// winners and hosts): the screen hands over the team ids it shows; the controller reads their
// identities a few at a time and publishes one map from team id to logo URL when all are done.
// One per list, owned by the screen state and disposed with it. Loop thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hooks/team_court_controller.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

inline constexpr std::size_t kMaxLogoTeams = 24;
inline constexpr std::size_t kLogoReadsInFlight = 4;

// The distinct non-empty ids in order of first appearance, joined by ",".
std::string joinDistinctNonEmpty(const std::vector<std::optional<std::string>>& ids);

class TeamLogosController final : public ui::ChangeNotifier {
 public:
  using Logos = std::map<std::string, std::string>;

  // `reader` empty: getTeamIdentity.
  explicit TeamLogosController(TeamIdentityReader reader = {});
  ~TeamLogosController() override;

  // Reads the logos of the first 24 distinct non-empty ids, at most 4 reads at a time, then
  // publishes a whole new map. The same ids in the same order do nothing; no ids empty the
  // map.
  void setTeams(const std::vector<std::optional<std::string>>& teamIds);

  // Team id to logo URL; teams without a logo (or whose read failed) are absent.
  const Logos& logos() const { return *logos_; }

  void dispose() noexcept override;

 private:
  struct Request;
  static ui::Future<void> worker(std::weak_ptr<TeamLogosController*> self,
                                 std::shared_ptr<Request> request);
  static ui::Future<void> publish(std::weak_ptr<TeamLogosController*> self,
                                  std::shared_ptr<Request> request,
                                  std::vector<ui::Future<void>> workers);

  TeamIdentityReader reader_;
  std::optional<std::string> requestKey_;
  std::shared_ptr<const Logos> logos_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<TeamLogosController*> self_;
};

}  // namespace hf
