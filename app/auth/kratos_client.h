// The app's one client of the identity server's self-service API for native apps: JSON in
// and out, the session token in "X-Session-Token", no cookies. It signs in with a password
// (legacy log-in names included), registers, re-confirms and changes the password, reads the
// session profile, checks and ends the session, and runs the browser sign-in with outside
// providers. Every token a flow yields goes to the AuthSession. One per process (kratos()),
// created on first use; loop thread only.
//
// Failures: a refusal by the server is a KratosFlowError with translated texts; transport
// failures are the API family's ApiNetworkError / ApiAbortError / ApiTimeoutError.
// Security: form actions are followed only on the identity server's own origin; the session
// token travels only to that origin (the transport drops it when a redirect leaves it); no
// token, password or cookie is ever written to diagnostics.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/api/client_headers.h"
#include "app/api/transport.h"
#include "app/auth/kratos_flow_error.h"
#include "app/auth/kratos_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"

namespace ui {
class HttpTransport;
}  // namespace ui

namespace hf {

class AuthSession;

// One answer of the identity server: any status; the body is an empty object when it was
// empty or not a JSON object.
struct KratosResponse {
  int status = 0;
  std::shared_ptr<const ui::Json> body;  // never null
};

// The browser step: opens `pageUrl` in the system browser and gives the address the browser
// came back to on `returnTo`, or none when the user cancelled (or never came back in time).
using SocialAuthBrowser =
    std::function<ui::Future<std::optional<std::string>>(std::string pageUrl, std::string returnTo)>;

// The loopback return address of browser sign-ins (the identity server allows it).
inline constexpr const char kSocialReturnAddress[] = "http://localhost:43823/";

struct KratosClientOptions {
  // Absolute http(s) base address, optionally with a path; no trailing slash needed.
  std::string baseUrl;
  // The access gateway's sign-in domain; an answer redirected there is refused. Empty: none.
  std::string accessGatewayDomain;
  std::shared_ptr<ui::HttpTransport> http;  // null: libsoup
  std::shared_ptr<AuthSession> session;     // null: the process's session
  SocialAuthBrowser openSocialAuthBrowser;  // null: browser sign-in fails
  std::string returnAddress = kSocialReturnAddress;
  // A fresh unguessable value for each browser attempt; null: 128 random bits in hex.
  std::function<std::string()> newState;
  ui::Duration timeout = std::chrono::seconds(30);
  std::size_t maxResponseBytes = std::size_t{2} << 20;
};

// The build's settings: the identity server's base URL and the gateway domain.
KratosClientOptions defaultKratosClientOptions();

class KratosClient : public std::enable_shared_from_this<KratosClient> {
 public:
  // Throws std::invalid_argument for a base URL that is not absolute http(s).
  static std::shared_ptr<KratosClient> create(KratosClientOptions options);
  KratosClient(const KratosClient&) = delete;
  KratosClient& operator=(const KratosClient&) = delete;

  AuthSession& session() const { return *session_; }
  bool hasSessionToken() const;

  // The request core: base URL + path, client headers, "Accept: application/json", then
  // `headers` (which win). Never fails because of the status, except 429.
  ui::Future<KratosResponse> request(std::string path, std::string method = "GET",
                                     HeaderList headers = {},
                                     std::shared_ptr<const ui::Json> body = nullptr);

  // {"X-Session-Token": token}; throws KratosFlowError ("session expired") without a token.
  HeaderList kratosSessionHeaders() const;
  // POSTs `body` as JSON to the flow's "ui"."action" on the identity server.
  ui::Future<KratosResponse> submitKratosFlow(ui::Json flow, ui::Json body,
                                              bool authenticated = false);
  // The path (and query) of a form action on the identity server; throws KratosFlowError for
  // an action on another origin.
  std::string kratosActionPath(const std::string& action) const;

  ui::Future<void> signInWithPassword(std::string identifier, std::string password);
  ui::Future<void> confirmCurrentPassword(std::string password);
  ui::Future<ui::Json> startSettingsFlow();
  ui::Future<void> changePassword(std::string password);
  ui::Future<AccountIdentityProfile> getAccountIdentityProfile();
  ui::Future<EmailVerificationState> getEmailVerificationState();
  ui::Future<bool> isSessionRejected();
  // kind: "login", "registration" or "recovery".
  ui::Future<ui::Json> startFlow(std::string kind);
  ui::Future<void> storeSessionFrom(ui::Json body);
  ui::Future<void> logoutKratos();
  ui::Future<RegistrationChallenge> startRegistration(RegistrationProfile profile);
  ui::Future<void> submitRegistration(RegistrationChallenge challenge, std::string password,
                                      std::string inviteCode);

  // Browser sign-in.
  ui::Future<SocialAuthFlow> startSocialAuthFlow(bool registration);
  // True when a session was stored, false when the user cancelled in the browser; throws
  // KratosAccountLinkRequired or KratosFlowError otherwise.
  ui::Future<bool> completeSocialAuth(SocialAuthFlow flow, std::string provider,
                                      std::string inviteCode);
  ui::Future<ui::Json> loadLoginFlow(std::string flowId, std::string exchangeCode);

  // The held login flow of an account link in progress, or null.
  const std::shared_ptr<const ui::Json>& pendingLoginFlow() const { return pendingLoginFlow_; }
  const std::optional<VerificationFlowReference>& pendingVerificationFlow() const {
    return pendingVerificationFlow_;
  }
  // Reads and clears the held verification flow.
  std::optional<VerificationFlowReference> takePendingVerificationFlow();

 private:
  explicit KratosClient(KratosClientOptions options);

  ui::Future<void> passwordAttempt(std::string identifier, std::string password);
  ui::Future<ui::Json> startFlowOnce(std::string kind, bool retried);
  ui::Future<ui::Json> whoami();

  KratosClientOptions options_;
  std::string baseUrl_;
  std::string basePath_;  // the base URL's path without a trailing slash
  std::shared_ptr<AuthSession> session_;
  ClientHttpTransport transport_;
  std::shared_ptr<const ui::Json> pendingLoginFlow_;
  std::optional<VerificationFlowReference> pendingVerificationFlow_;
};

// The process's client, created from defaultKratosClientOptions() on first use.
KratosClient& kratos();
std::shared_ptr<KratosClient> sharedKratosClient();
// Replaces the process's client (app wiring, tests); returns the previous one (may be null).
std::shared_ptr<KratosClient> installKratosClient(std::shared_ptr<KratosClient> client);

}  // namespace hf
