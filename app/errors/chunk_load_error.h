// The texts that say a piece of the app's code failed to load; such failures are shown as
// "reload the app" rather than as an error of the feature.
#pragma once

#include "toolkit/foundation/regexp.h"

namespace hf {

// Case-insensitive: "loading [css ]chunk <name> failed", "failed to fetch dynamically imported
// module", "importing a module script failed", "error loading dynamically imported module",
// and a deferred load of a numbered script part ("<script>_<digits>.part.js") that failed.
const ui::RegExp& chunkFailureMessage();

}  // namespace hf
