// The desktop's browser step of the sign-in with outside providers: opens the provider's
// page in the system browser (through the URL launcher channel) and waits on a loopback
// listener for the browser to come back to the return address, then brings the app window
// to the front.
//
// Security: the listener binds 127.0.0.1 only, on the return address's port, for one attempt.
// It accepts exactly one GET on the return path whose "state" equals the return address's;
// every other request is refused with 404 and does not end the wait. It answers a static page
// and closes shortly after.
#pragma once

#include <optional>
#include <string>

#include "toolkit/async/cancel_token.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"

namespace ui {
class PlatformMessenger;
}  // namespace ui

namespace hf {

struct BrowserSignInOptions {
  ui::Duration wait = std::chrono::seconds(300);
  // Cancelling ends the wait as a cancellation (none).
  ui::CancelToken cancel;
  ui::PlatformMessenger* messenger = nullptr;  // null: the process's messenger
};

// The page the browser shows when it came back.
inline constexpr const char kAccessGrantedTitle[] = "Access Granted";

// Gives the full address the browser reached (return path with its query), or none when the
// wait ended (300 s) or was cancelled, or the platform reported "CANCELED". Fails with
// std::invalid_argument for a return address that is not http to localhost/127.0.0.1 with a
// port, with ui::NetError when the port cannot be bound, and with the launcher's
// PlatformException when the browser cannot be opened.
ui::Future<std::optional<std::string>> openSocialAuthBrowser(std::string pageUrl,
                                                             std::string returnTo,
                                                             BrowserSignInOptions options = {});

}  // namespace hf
