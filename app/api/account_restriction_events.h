// The account-restriction event: fired whenever an ApiError with the code "AccountBanned" is
// created, so the signed-in state can drop the user at once. Loop thread only.
#pragma once

#include <functional>

#include "toolkit/foundation/subscription.h"

namespace hf {

[[nodiscard]] ui::Subscription addAccountRestrictionListener(std::function<void()> listener);
// Calls every listener in registration order; a throwing listener ends the pass and the
// exception reaches the caller.
void emitAccountRestriction();

}  // namespace hf
