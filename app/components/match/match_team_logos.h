// Loads the logos of a match's teams in the background for a match view: update() with the
// shown team ids; listeners hear when `logos()` changed. Only the newest update's loads are
// applied; a failed identity read leaves just that team without a logo. Owned by its view or
// notifier and disposed with it; loop thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/match/team_identity.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

class MatchTeamLogos final : public ui::ChangeNotifier {
 public:
  using Loader = std::function<ui::Future<TeamIdentity>(std::string teamId)>;
  using Logos = std::map<std::string, std::string>;

  // getTeamIdentity through the shared read cache.
  static Loader defaultLoader();

  explicit MatchTeamLogos(Loader loader = defaultLoader());
  ~MatchTeamLogos() override;

  // Loads the logos of the distinct non-empty ids; the same set in any order does nothing.
  void update(const std::vector<std::optional<std::string>>& teamIds);
  const Logos& logos() const { return logos_; }
  std::uint64_t generation() const { return generation_; }

  void dispose() noexcept override;

 private:
  void setLogos(Logos logos);
  static ui::Future<void> load(std::weak_ptr<MatchTeamLogos*> self, std::uint64_t generation,
                               std::vector<std::string> ids,
                               std::vector<ui::Future<TeamIdentity>> loads);

  Loader loader_;
  Logos logos_;
  std::optional<std::string> key_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<MatchTeamLogos*> self_;  // reset on dispose: loads finishing later drop
};

}  // namespace hf
