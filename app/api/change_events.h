// Process-wide change events of API writes, so screens refresh at once when another screen
// wrote: tactics, national-team adverts and jerseys (with a per-team revision); player changes
// are api_notifications.h's.
// Writers emit only after their write succeeded and its stale reads were dropped. Every
// emit calls a snapshot of the listeners in registration order (a listener added during a
// pass is first called in the next one). The tactic and advert events call each
// listener in its own guard, ignoring what it throws; the jersey event lets a throwing
// listener end the pass and reach the emitter. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/api/api_notifications.h"  // the player-change event
#include "toolkit/foundation/subscription.h"

namespace hf {

[[nodiscard]] ui::Subscription addTacticListener(std::function<void()> listener);
void notifyTacticChanged();

[[nodiscard]] ui::Subscription addNationalTeamAdListener(std::function<void()> listener);
void notifyNationalTeamAdChanged();

[[nodiscard]] ui::Subscription addJerseyListener(std::function<void()> listener);
// How many jersey changes this process made for the team (0 at first).
std::int64_t jerseyRevision(const std::string& teamId);
// Raises the team's revision by one, then tells the listeners.
void notifyJerseyChanged(const std::string& teamId);

}  // namespace hf
