// The process-wide wiring around the identity-server client that the rest of the app relies
// on: request addresses, the readers of the server's UI messages (error messages, duplicate
// accounts, expired verification flows), the identity traits sent back, the password rules
// that block a new password, the language sent to the server, the in-memory store of the
// sign-in flows, and the e-mail verification calls as the app uses them. Loop thread only.
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/auth/kratos_flow_error.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

class KratosClient;
class MemoryKeyValueStore;

// An e-mail verification flow that the server no longer accepts (expired or unknown).
class VerificationFlowExpired : public KratosFlowError {
 public:
  using KratosFlowError::KratosFlowError;
};

// The request address of `path` on the identity server: the base address followed directly by
// the path. An address that is not absolute is resolved against `appBase` (when given).
std::string kratosUriFor(std::string_view baseUrl, std::string_view path,
                         std::string_view appBase = {});

// The messages whose type is none or "error", in order.
std::vector<KratosUiMessage> errorMessagesOnly(const std::vector<KratosUiMessage>& messages);
// True for the server's "an account with this identifier exists" messages (4000007, 4000028).
bool isDuplicateKratosMessage(const KratosUiMessage& message);
// True when `error` is a KratosFlowError holding a duplicate message, general or per field.
bool hasDuplicateAccountMessage(const std::exception_ptr& error);

// The refusal of an e-mail verification call: a VerificationFlowExpired ("auth.verifyEmail
// Expired") when the flow expired ("self_service_flow_expired", a message 4070005, or a
// "continue_with" asking for "show_verification_ui"), else the flow error read from the body
// with the fallback "auth.verifyEmailFailed". Returned as an exception_ptr so the type is kept.
std::exception_ptr verificationErrorFrom(const ui::Json& body);

// The entries whose value is not the empty text, in order.
std::map<std::string, std::string> nonEmptyTraits(const std::map<std::string, std::string>& traits);
ui::Json nonEmptyTraits(const ui::Json& traits);

enum class PasswordRuleKey { minLength, notSimilar };
enum class PasswordRuleState { pending, met, unmet };
// True when both minLength and notSimilar are met (a missing state counts as not met).
bool passwordRulesMet(const std::map<PasswordRuleKey, PasswordRuleState>& rules);

// The code of the app's current language, sent as "lang" to the identity server.
std::string apiLanguageCode();

// The process-wide in-memory store (pending recovery and other transient sign-in state);
// nothing in it survives a restart. Created on first use.
MemoryKeyValueStore& sessionMemoryStore();

// A started e-mail verification.
struct VerificationChallenge {
  std::string flowId;
  std::string csrfToken;
  std::string email;
  std::optional<ui::DateTime> expiresAt;
  bool sent = false;
};

// Creates a verification flow for `email` and sends the code.
ui::Future<VerificationChallenge> requestEmailVerificationCode(KratosClient& client,
                                                               std::string email);
// Sends the code again; fails with VerificationFlowExpired when the challenge expired.
ui::Future<void> resendEmailVerificationCode(KratosClient& client, VerificationChallenge challenge);
// Submits the code; succeeds when the server passed the challenge.
ui::Future<void> submitEmailVerificationCode(KratosClient& client, VerificationChallenge challenge,
                                             std::string code);
// The challenge of a flow still waiting for its code, or none when it already passed.
ui::Future<std::optional<VerificationChallenge>> resumeEmailVerificationFlow(KratosClient& client,
                                                                             std::string flowId,
                                                                             std::string email);

}  // namespace hf
