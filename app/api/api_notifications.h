// The in-process notifications that API writes send after they succeed: the economy reads
// went stale (invalidateEconomy) and a player changed (notifyPlayerChange). Features register
// listeners and keep the returned subscription; a listener that throws is skipped and the
// others are still called. Loop thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/foundation/subscription.h"

namespace hf {

// Drops the cached reads under "/economy/", then calls every economy listener; a listener
// that throws is logged ("[economy] an invalidation listener failed: ...") and skipped.
void invalidateEconomy();
[[nodiscard]] ui::Subscription addEconomyListener(std::function<void()> listener);

struct PlayerChange {
  std::string playerId;
  std::string kind;  // "updated" or "fired"
  std::optional<double> number;  // the new shirt number
  bool operator==(const PlayerChange&) const = default;
};

// Calls every player-change listener with the change; a listener that throws is skipped.
void notifyPlayerChange(std::string playerId, std::string kind,
                        std::optional<double> number = std::nullopt);
[[nodiscard]] ui::Subscription addPlayerChangeListener(
    std::function<void(const PlayerChange&)> listener);

}  // namespace hf
