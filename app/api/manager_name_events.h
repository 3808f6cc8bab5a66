// The manager-name event: fired whenever an ApiError with the code "ManagerNameRequired" is
// created, so the signed-in user is asked for a manager name. Loop thread only.
#pragma once

#include <functional>

#include "toolkit/foundation/subscription.h"

namespace hf {

[[nodiscard]] ui::Subscription addManagerNameListener(std::function<void()> listener);
// Calls every listener in registration order; a throwing listener ends the pass and the
// exception reaches the caller.
void emitManagerNameRequired();

}  // namespace hf
