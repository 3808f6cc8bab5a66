#include "app/state/shell_whats_new.h"

#include "app/auth/auth_records.h"
#include "app/state/auth.h"
#include "app/state/coach_fizz.h"
#include "app/state/error_modal.h"

namespace hf {

const ui::Provider<ShellWhatsNewGate> shellWhatsNewGateProvider(
    [](ui::Ref& ref) {
      ShellWhatsNewGate gate;
      gate.userId = ref.watch(authProvider.select([](const AuthState& s) {
        return s.user ? std::optional<std::string>(s.user->id) : std::nullopt;
      }));
      gate.coachEnabled = ref.watch(coachFizzEnabledProvider);
      gate.errorModalShown =
          ref.watch(errorModalProvider.select([](const ErrorModalState& s) { return s.current.has_value(); }));
      return gate;
    },
    {.name = "shellWhatsNewGate"});

bool whatsNewNoticeSuppressed(const ShellWhatsNewGate& gate, const ShellWhatsNewScene& scene) {
  const bool quiet = gate.coachEnabled && !scene.coachPopupOpen && !scene.immersive &&
                     !gate.errorModalShown && !scene.tourRunning && !scene.coachSpeaking &&
                     !scene.welcomeOpen;
  if (!quiet) return true;
  return scene.screenName == "WhatsNew" || scene.screenName == "Match";
}

}  // namespace hf
