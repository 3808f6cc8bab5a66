// Test seams of the platform preferences. Not for app code.
#pragma once

#include <functional>

namespace hf::storage_testing {

// Runs between writing the temporary file and renaming it over the preferences file (a test
// kills its child process there). Empty removes it.
void setBeforeRenameHook(std::function<void()> hook);

// Drops the process-wide platform preferences, so the next use loads the file again (the
// path is taken afresh from the environment).
void resetPlatformPreferences();

}  // namespace hf::storage_testing
