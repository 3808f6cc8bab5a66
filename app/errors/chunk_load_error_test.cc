#include "app/errors/chunk_load_error.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(ChunkFailureMessage, MatchesLoadFailuresInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"Loading chunk 42 failed", true},
      {"loading css chunk app failed", true},
      {"Failed to fetch dynamically imported module: x", true},
      {"Importing a module script failed.", true},
      {"DeferredLoadException: 'Loading app.js_12.part.js?v=3 failed", true},
      {"chunk failed", false},
      {"Loading chunk failed", false},
  };
  for (const auto& [text, matches] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(chunkFailureMessage().test(text), matches);
  }
}

}  // namespace
}  // namespace hf
