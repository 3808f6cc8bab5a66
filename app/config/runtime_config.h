// Settings read when the app starts rather than at build time. The desktop build has no
// run-time configuration source, so the load completes at once and there are no keys; the
// boot step "runtime config" still runs it so a source can be added in one place.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"

namespace hf {

class RuntimeConfig {
 public:
  // Loads the run-time settings, giving up after `timeout`. Never fails on the desktop.
  static ui::Future<void> load(ui::Duration timeout = std::chrono::seconds(3));
  static bool isLoaded();
  // The value of `key`; none on the desktop.
  static std::optional<std::string> value(std::string_view key);
};

}  // namespace hf
