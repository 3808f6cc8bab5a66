#include "app/state/shell_whats_new.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(ShellWhatsNewNotice, ShowsOnlyWhenNothingElseTalksToTheManager) {
  const ShellWhatsNewGate open{.userId = "u1", .coachEnabled = true, .errorModalShown = false};
  struct Case {
    const char* name;
    ShellWhatsNewGate gate;
    ShellWhatsNewScene scene;
    bool suppressed;
  };
  const Case cases[] = {
      {"all quiet", open, {.screenName = "Home"}, false},
      {"coach switched off", {.userId = "u1", .coachEnabled = false}, {.screenName = "Home"}, true},
      {"error modal", {.userId = "u1", .coachEnabled = true, .errorModalShown = true}, {.screenName = "Home"}, true},
      {"coach popup", open, {.coachPopupOpen = true, .screenName = "Home"}, true},
      {"immersive match", open, {.immersive = true, .screenName = "Home"}, true},
      {"coach tour", open, {.tourRunning = true, .screenName = "Home"}, true},
      {"coach speaking", open, {.coachSpeaking = true, .screenName = "Home"}, true},
      {"coach welcome", open, {.welcomeOpen = true, .screenName = "Home"}, true},
      {"what's new page", open, {.screenName = "WhatsNew"}, true},
      {"match page", open, {.screenName = "Match"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(whatsNewNoticeSuppressed(c.gate, c.scene), c.suppressed);
  }
}

}  // namespace
}  // namespace hf
