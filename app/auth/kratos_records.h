// Records of the identity flows: the session profile, the e-mail verification state, the
// registration profile and challenge, the announced verification flow, the browser sign-in
// flow, and the readers of a flow body's nodes. Immutable values; any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The signed-in identity's traits as the account screens use them.
struct AccountIdentityProfile {
  std::string email;
  std::string username;
  std::string firstName;
  std::string lastName;
  std::string country;
  std::string city;
  std::string birthdate;
  std::string tosVersion;
  bool tosAccepted = false;
  std::shared_ptr<const ui::Json> traits;  // the whole object, read-only (null: none)

  // From the "traits" object of "/sessions/whoami" (texts or empty; tosAccepted only when true).
  static AccountIdentityProfile fromTraits(const ui::Json& traits);
};

struct EmailVerificationState {
  std::string email;  // empty when the traits hold none
  bool verified = false;

  // From the whoami "identity" object: verified when an entry of "verifiable_addresses" has a
  // trimmed, lower-cased "value" equal to the lower-cased e-mail and "verified" true.
  static EmailVerificationState fromIdentity(const ui::Json& identity);
};

// What the registration's account and identity steps collected.
struct RegistrationProfile {
  std::string email;
  std::string username;
  std::string firstName;
  std::string lastName;
  bool tosAccepted = false;
  std::string tosVersion = "1";
};

struct RegistrationChallenge {
  std::string flowId;
  std::string csrfToken;  // empty when missing
  RegistrationProfile profile;
  // The server's form has a "traits.username" node (else the user name travels in the
  // transient payload).
  bool hasUsernameTrait = false;
};

// The e-mail verification flow announced after a registration.
struct VerificationFlowReference {
  std::string id;  // a UUID
  std::string email;
  std::optional<ui::DateTime> expiresAt;
};

// A browser sign-in flow, used for one attempt.
struct SocialAuthFlow {
  std::shared_ptr<const ui::Json> flow;  // the flow body
  bool registration = false;
  std::string returnTo;  // the loopback return address of this attempt
  std::vector<std::string> providers;  // in node order, without repeats
};

// The "attributes" object of the first node of "ui"."nodes" named `name`, or null.
const ui::Json* flowNode(const ui::Json& flow, std::string_view name);
// That node's text "value", or empty text.
std::string flowNodeValue(const ui::Json& flow, std::string_view name);
// True when the body's "id" is a non-empty text.
bool hasFlowId(const ui::Json& body);
// The usable provider ids of a flow: "oidc" nodes named "provider", not disabled, whose value
// matches ^[a-zA-Z0-9_-]+$, in node order, without repeats.
std::vector<std::string> socialProviders(const ui::Json& flow);

}  // namespace hf
