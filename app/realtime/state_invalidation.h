// The state hub's update names and the cached API reads each one makes stale. Subscriptions
// call invalidateForUpdates before telling their owner about an update or a resync, so a
// screen that re-reads never gets a stale cached answer. The cached-read cache itself is the
// API client's: the app installs it with setCachedReadInvalidator. Loop thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/subscription.h"

namespace hf {

// Drops every cached read whose path starts with one of the prefixes.
using CachedReadInvalidator = std::function<void(const std::vector<std::string>& prefixes)>;
// Installs the invalidator (null: none); returns the previous one.
CachedReadInvalidator setCachedReadInvalidator(CachedReadInvalidator invalidator);

// The 61 update names, in the order the state hub registers them.
const std::vector<std::string>& stateUpdateNames();
// The path prefixes of one name (empty for names without reads and unknown names).
const std::vector<std::string>& prefixesForUpdate(std::string_view name);
// The union of the names' prefixes in order of first appearance, without repeats.
std::vector<std::string> prefixesForUpdates(const std::vector<std::string>& names);

// Invalidates the union of the names' prefixes (when not empty), then, when the names
// contain "UpdateUserProfile" or "UpdateTeamIdentity", calls every rename listener once.
void invalidateForUpdates(const std::vector<std::string>& names);

// Called when a user's profile or a team's identity changed.
[[nodiscard]] ui::Subscription addRenameListener(std::function<void()> listener);

}  // namespace hf
