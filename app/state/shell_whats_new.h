// When the shell may show the what's-new notice: only while the coach assistant is enabled
// and nothing else talks to the manager (coach popup, error modal, coach tour, speech or
// welcome), never in the immersive match mode, and never on the "WhatsNew" or "Match" screens.
// The notice view itself lives with the shell; it reads shellWhatsNewGateProvider and the
// coach's own state. Loop thread only.
#pragma once

#include <optional>
#include <string>

#include "toolkit/state/provider.h"

namespace hf {

// What the providers say.
struct ShellWhatsNewGate {
  std::optional<std::string> userId;
  bool coachEnabled = false;
  bool errorModalShown = false;
  bool operator==(const ShellWhatsNewGate&) const = default;
};

// From authProvider (the user's id), coachFizzEnabledProvider and errorModalProvider.
extern const ui::Provider<ShellWhatsNewGate> shellWhatsNewGateProvider;

// What the shell and the coach say.
struct ShellWhatsNewScene {
  bool coachPopupOpen = false;
  bool immersive = false;
  bool tourRunning = false;
  bool coachSpeaking = false;
  bool welcomeOpen = false;
  std::string screenName;  // the shell's current screen
};

bool whatsNewNoticeSuppressed(const ShellWhatsNewGate& gate, const ShellWhatsNewScene& scene);

}  // namespace hf
