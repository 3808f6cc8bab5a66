#include "app/auth/kratos_client.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/api/errors.h"
#include "app/api/json_fields.h"
#include "app/auth/auth_session.h"
#include "app/auth/browser_sign_in.h"
#include "app/auth/legacy_login.h"
#include "app/config/build_config.h"
#include "app/i18n/i18n.h"
#include "app/utils/url_parts.h"
#include "toolkit/async/cancel_token.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"

namespace hf {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

void setHeader(HeaderList& headers, const std::string& name, const std::string& value) {
  for (auto& entry : headers) {
    if (equalsIgnoringCase(entry.first, name)) {
      entry.second = value;
      return;
    }
  }
  headers.emplace_back(name, value);
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

bool hasUi(const ui::Json& body) { return body.is_object() && body.contains("ui"); }

std::string textOrEmpty(const ui::Json& value) {
  return value.is_string() ? value.get<std::string>() : std::string();
}

KratosFlowError sessionExpired() {
  return KratosFlowError(translate("other.yourSessionHasExpiredSignInAgainAndRetry"));
}

KratosFlowError notCompleted() {
  return KratosFlowError(translate("other.authenticationCouldNotBeCompleted"));
}

bool looksLikeEmail(const std::string& identifier) {
  static const ui::RegExp pattern(R"(^\S+@\S+\.\S+$)");
  return identifier.find('@') != std::string::npos && pattern.test(identifier);
}

bool isUuid(const std::string& text) {
  static const ui::RegExp pattern(
      "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$", "i");
  return pattern.test(text);
}

std::string randomState() {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    g_snprintf(part, sizeof part, "%08x", g_random_int());
    out += part;
  }
  return out;
}

// A browser redirect target: https anywhere, or http to this machine's loopback names.
bool isAllowedBrowserTarget(const std::string& address) {
  const auto url = parseAbsoluteUrl(address);
  if (!url) return false;
  if (url->scheme == "https") return true;
  return url->scheme == "http" && (url->host == "localhost" || url->host == "127.0.0.1");
}

// The verified return: same scheme, host, port and path as `expected`, with the same "state".
bool isExpectedReturn(const std::string& returned, const std::string& expected) {
  const auto got = parseAbsoluteUrl(returned);
  const auto want = parseAbsoluteUrl(expected);
  if (!got || !want) return false;
  const auto path = [](const std::string& p) { return p.empty() ? std::string("/") : p; };
  if (got->scheme != want->scheme || got->host != want->host ||
      got->effectivePort() != want->effectivePort() || path(got->path) != path(want->path)) {
    return false;
  }
  const auto wantedState = want->queryParameters();
  const auto it = wantedState.find("state");
  if (it == wantedState.end()) return true;
  const auto gotState = got->queryParameters();
  const auto state = gotState.find("state");
  return state != gotState.end() && state->second == it->second;
}

}  // namespace

KratosClientOptions defaultKratosClientOptions() {
  KratosClientOptions options;
  options.baseUrl = build_config::kIdentityBaseUrl;
  options.accessGatewayDomain = build_config::kAccessGatewayDomain;
  options.openSocialAuthBrowser = [](std::string pageUrl, std::string returnTo) {
    return openSocialAuthBrowser(std::move(pageUrl), std::move(returnTo));
  };
  return options;
}

std::shared_ptr<KratosClient> KratosClient::create(KratosClientOptions options) {
  return std::shared_ptr<KratosClient>(new KratosClient(std::move(options)));
}

KratosClient::KratosClient(KratosClientOptions options)
    : options_(std::move(options)),
      session_(options_.session ? options_.session : sharedAuthSession()),
      transport_(options_.http) {
  baseUrl_ = options_.baseUrl;
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
  const auto parts = parseAbsoluteUrl(baseUrl_);
  if (!parts || (parts->scheme != "https" && parts->scheme != "http")) {
    throw std::invalid_argument("the identity server's base URL must be absolute http(s)");
  }
  basePath_ = parts->path;
  while (!basePath_.empty() && basePath_.back() == '/') basePath_.pop_back();
  if (!options_.newState) options_.newState = randomState;
}

bool KratosClient::hasSessionToken() const { return session_->hasToken(); }

HeaderList KratosClient::kratosSessionHeaders() const {
  if (!session_->hasToken()) throw sessionExpired();
  return {{"X-Session-Token", *session_->token()}};
}

std::string KratosClient::kratosActionPath(const std::string& action) const {
  std::string path = action;
  const std::string_view text = action;
  if (equalsIgnoringCase(text.substr(0, 7), "http://") ||
      equalsIgnoringCase(text.substr(0, 8), "https://")) {
    // Form actions are followed only on the identity server's own origin.
    if (!sameOrigin(action, baseUrl_)) throw notCompleted();
    const auto parts = parseAbsoluteUrl(action);
    path = parts->path;
    if (parts->query) path += "?" + *parts->query;
  }
  if (!basePath_.empty() && path.rfind(basePath_ + "/", 0) == 0) {
    path = path.substr(basePath_.size());
  }
  if (path.empty() || path.front() != '/') throw notCompleted();
  return path;
}

ui::Future<KratosResponse> KratosClient::request(std::string path, std::string method,
                                                 HeaderList headers,
                                                 std::shared_ptr<const ui::Json> body) {
  auto self = shared_from_this();
  HttpTransportRequest request;
  request.method = std::move(method);
  request.uri = baseUrl_ + path;
  HeaderList all = clientHeaders(session_->snapshot());
  setHeader(all, "Accept", "application/json");
  for (const auto& [name, value] : headers) setHeader(all, name, value);
  request.headers = std::move(all);
  if (body) request.body = ui::jsonEncode(*body);
  request.withCredentials = false;
  request.credentialHeaders = {"X-Session-Token"};
  request.maxResponseBytes = options_.maxResponseBytes;

  ui::CancelToken cancel;
  auto sent = transport_.send(std::move(request), cancel);
  HttpTransportResponse response;
  try {
    response = co_await ui::timeout(sent, options_.timeout);
  } catch (const ui::TimeoutError&) {
    cancel.cancel();
    throw ApiTimeoutError("The identity server did not answer in time");
  }
  if (response.status == 429) {
    throw KratosFlowError(translate("auth.tooManyAttemptsWaitAFewMinutesAndTryAgain"),
                          "rate_limited");
  }
  if (response.redirected && !options_.accessGatewayDomain.empty()) {
    const auto final = parseAbsoluteUrl(response.finalUri);
    const std::string& domain = options_.accessGatewayDomain;
    if (final && (final->host == domain ||
                  (final->host.size() > domain.size() &&
                   final->host.compare(final->host.size() - domain.size() - 1, std::string::npos,
                                       "." + domain) == 0))) {
      throw KratosFlowError(translate(
          "other.cloudflareAccessBlockedAuthenticationConfigureTheLocalProxyAccessHeadersAndTryAgain"));
    }
  }
  KratosResponse out;
  out.status = response.status;
  ui::Json decoded = ui::Json::object();
  if (!response.body.empty()) {
    auto parsed = ui::tryJsonDecode(response.body);
    if (!parsed) {
      throw KratosFlowError(translate("other.theAuthenticationServerReturnedAnInvalidResponse"));
    }
    if (parsed->is_object()) decoded = std::move(*parsed);
  }
  out.body = std::make_shared<const ui::Json>(std::move(decoded));
  co_return out;
}

ui::Future<KratosResponse> KratosClient::submitKratosFlow(ui::Json flow, ui::Json body,
                                                          bool authenticated) {
  auto self = shared_from_this();
  HeaderList headers = {{"Content-Type", "application/json"}};
  if (authenticated) {
    for (auto& header : kratosSessionHeaders()) headers.push_back(std::move(header));
  }
  const std::string path =
      kratosActionPath(textOrEmpty(jsonField(jsonField(flow, "ui"), "action")));
  auto shared = std::make_shared<const ui::Json>(std::move(body));
  co_return co_await request(path, "POST", std::move(headers), std::move(shared));
}

ui::Future<void> KratosClient::signInWithPassword(std::string identifier, std::string password) {
  auto self = shared_from_this();
  const auto legacy = legacyLoginAddress(identifier);
  if (!legacy || looksLikeEmail(identifier)) {
    try {
      co_await passwordAttempt(identifier, password);
      co_return;
    } catch (const KratosFlowError& error) {
      if (!legacy || error.firstMessageId() != kKratosInvalidCredentials) throw;
    }
  }
  co_await passwordAttempt(*legacy, std::move(password));
}

ui::Future<void> KratosClient::passwordAttempt(std::string identifier, std::string password) {
  auto self = shared_from_this();
  const bool hadPendingFlow = pendingLoginFlow_ != nullptr;
  std::optional<std::string> exchangeCode;
  if (pendingLoginFlow_) {
    const ui::Json& code = jsonField(*pendingLoginFlow_, "session_token_exchange_code");
    if (code.is_string()) exchangeCode = code.get<std::string>();
  }
  KratosResponse response;
  try {
    ui::Json flow = co_await startFlow("login");
    ui::Json body = {{"method", "password"},
                     {"identifier", std::move(identifier)},
                     {"password", std::move(password)},
                     {"csrf_token", flowNodeValue(flow, "csrf_token")}};
    response = co_await submitKratosFlow(std::move(flow), std::move(body));
  } catch (...) {
    pendingLoginFlow_.reset();
    throw;
  }
  if (isSuccess(response.status) && !hasUi(*response.body)) {
    co_await storeSessionFrom(*response.body);
    pendingLoginFlow_.reset();
    co_return;
  }
  KratosFlowError error = readKratosFlowError(*response.body);
  const bool invalidCredentials = std::any_of(
      error.messages().begin(), error.messages().end(),
      [](const KratosUiMessage& m) { return m.id == kKratosInvalidCredentials; });
  if (hadPendingFlow && invalidCredentials && hasFlowId(*response.body)) {
    ui::Json kept = *response.body;
    if (exchangeCode) kept["session_token_exchange_code"] = *exchangeCode;
    pendingLoginFlow_ = std::make_shared<const ui::Json>(std::move(kept));
  } else {
    pendingLoginFlow_.reset();
  }
  throw error;
}

ui::Future<ui::Json> KratosClient::startFlow(std::string kind) {
  return startFlowOnce(std::move(kind), false);
}

ui::Future<ui::Json> KratosClient::startFlowOnce(std::string kind, bool retried) {
  auto self = shared_from_this();
  if (kind == "login" && pendingLoginFlow_) co_return *pendingLoginFlow_;
  KratosResponse response = co_await request("/self-service/" + kind + "/api");
  if (response.status == 400 &&
      jsonField(jsonField(*response.body, "error"), "id") == "session_already_available" &&
      !retried) {
    co_await logoutKratos();
    co_return co_await startFlowOnce(std::move(kind), true);
  }
  if (isSuccess(response.status) && hasFlowId(*response.body)) co_return *response.body;
  throw KratosFlowError(translate("other.couldNotStartTheKindFlow", ui::Json{{"kind", kind}}));
}

ui::Future<void> KratosClient::storeSessionFrom(ui::Json body) {
  auto self = shared_from_this();
  pendingVerificationFlow_.reset();
  const std::string token = textOrEmpty(jsonField(body, "session_token"));
  if (token.empty()) {
    throw KratosFlowError(translate("other.authenticationSucceededWithoutAReusableSessionToken"));
  }
  co_await session_->setToken(token);
}

ui::Future<void> KratosClient::confirmCurrentPassword(std::string password) {
  auto self = shared_from_this();
  KratosResponse started =
      co_await request("/self-service/login/api?refresh=true", "GET", kratosSessionHeaders());
  if (!isSuccess(started.status) || !hasFlowId(*started.body)) {
    throw readKratosFlowError(*started.body, "other.yourSessionHasExpiredSignInAgainAndRetry");
  }
  ui::Json body = {{"method", "password"},
                   {"identifier", flowNodeValue(*started.body, "identifier")},
                   {"password", std::move(password)},
                   {"csrf_token", flowNodeValue(*started.body, "csrf_token")}};
  KratosResponse response = co_await submitKratosFlow(*started.body, std::move(body), true);
  if (isSuccess(response.status) && !hasUi(*response.body)) {
    const std::string token = textOrEmpty(jsonField(*response.body, "session_token"));
    if (!token.empty() && token != session_->token().value_or("")) {
      co_await session_->setToken(token);
    }
    co_return;
  }
  KratosFlowError error = readKratosFlowError(*response.body);
  if (error.firstMessageId() == kKratosInvalidCredentials) {
    const std::string text = translate("auth.theCurrentPasswordIsIncorrect");
    throw KratosFlowError(text, std::nullopt, {{"current_password", text}}, error.fieldMessages(),
                          error.messages());
  }
  throw error;
}

ui::Future<ui::Json> KratosClient::startSettingsFlow() {
  auto self = shared_from_this();
  KratosResponse response =
      co_await request("/self-service/settings/api", "GET", kratosSessionHeaders());
  if (isSuccess(response.status) && hasFlowId(*response.body)) co_return *response.body;
  throw readKratosFlowError(*response.body,
                            "other.couldNotStartAccountSettingsYourSessionMayNeedToBeRefreshed");
}

ui::Future<void> KratosClient::changePassword(std::string password) {
  auto self = shared_from_this();
  ui::Json flow = co_await startSettingsFlow();
  ui::Json body = {{"method", "password"},
                   {"password", std::move(password)},
                   {"csrf_token", flowNodeValue(flow, "csrf_token")}};
  KratosResponse response = co_await submitKratosFlow(std::move(flow), std::move(body), true);
  if (!isSuccess(response.status)) {
    throw readKratosFlowError(*response.body, "other.couldNotUpdateYourPassword");
  }
}

ui::Future<ui::Json> KratosClient::whoami() {
  auto self = shared_from_this();
  KratosResponse response = co_await request("/sessions/whoami", "GET", kratosSessionHeaders());
  if (response.status == 401) throw sessionExpired();
  const ui::Json& identity = jsonField(*response.body, "identity");
  if (isSuccess(response.status) && identity.is_object()) co_return identity;
  throw KratosFlowError(translate("other.couldNotLoadAccountInformationStatus",
                                  ui::Json{{"status", response.status}}));
}

ui::Future<AccountIdentityProfile> KratosClient::getAccountIdentityProfile() {
  auto self = shared_from_this();
  ui::Json identity = co_await whoami();
  const ui::Json& traits = jsonField(identity, "traits");
  if (!traits.is_object()) {
    throw KratosFlowError(
        translate("other.couldNotLoadAccountInformationStatus", ui::Json{{"status", 200}}));
  }
  co_return AccountIdentityProfile::fromTraits(traits);
}

ui::Future<EmailVerificationState> KratosClient::getEmailVerificationState() {
  auto self = shared_from_this();
  ui::Json identity = co_await whoami();
  co_return EmailVerificationState::fromIdentity(identity);
}

ui::Future<bool> KratosClient::isSessionRejected() {
  auto self = shared_from_this();
  if (!session_->hasToken()) co_return true;
  try {
    KratosResponse response =
        co_await request("/sessions/whoami", "GET", kratosSessionHeaders());
    co_return response.status == 401 || response.status == 403;
  } catch (...) {
    co_return false;  // no answer: the session is not known to be rejected
  }
}

ui::Future<void> KratosClient::logoutKratos() {
  auto self = shared_from_this();
  pendingVerificationFlow_.reset();
  std::exception_ptr failure;
  if (session_->hasToken()) {
    try {
      co_await request("/self-service/logout/api", "DELETE", kratosSessionHeaders());
    } catch (...) {
      failure = std::current_exception();
    }
  }
  pendingLoginFlow_.reset();
  co_await session_->clearToken();
  if (failure) std::rethrow_exception(failure);
}

ui::Future<RegistrationChallenge> KratosClient::startRegistration(RegistrationProfile profile) {
  auto self = shared_from_this();
  ui::Json flow = co_await startFlow("registration");
  RegistrationChallenge challenge;
  challenge.flowId = textOrEmpty(jsonField(flow, "id"));
  challenge.csrfToken = flowNodeValue(flow, "csrf_token");
  challenge.profile = std::move(profile);
  challenge.hasUsernameTrait = flowNode(flow, "traits.username") != nullptr;
  co_return challenge;
}

ui::Future<void> KratosClient::submitRegistration(RegistrationChallenge challenge,
                                                  std::string password,
                                                  std::string inviteCode) {
  auto self = shared_from_this();
  const RegistrationProfile& profile = challenge.profile;
  ui::Json traits = {{"email", profile.email}};
  if (challenge.hasUsernameTrait && !profile.username.empty()) traits["username"] = profile.username;
  traits["tosAccepted"] = profile.tosAccepted;
  traits["tosVersion"] = "1";
  if (!profile.firstName.empty()) traits["firstName"] = profile.firstName;
  if (!profile.lastName.empty()) traits["lastName"] = profile.lastName;
  ui::Json transient = {{"inviteCode", std::move(inviteCode)}, {"platform", "desktop"}};
  if (!challenge.hasUsernameTrait && !profile.username.empty()) {
    transient["username"] = profile.username;
  }
  ui::Json body = {{"method", "password"},
                   {"password", std::move(password)},
                   {"traits", std::move(traits)},
                   {"transient_payload", std::move(transient)},
                   {"csrf_token", challenge.csrfToken}};
  HeaderList headers;
  headers.emplace_back("Accept", "application/json");
  headers.emplace_back("Content-Type", "application/json");
  std::string path = "/self-service/registration?flow=" + queryComponent(challenge.flowId);
  auto shared = std::make_shared<const ui::Json>(std::move(body));
  KratosResponse response =
      co_await request(std::move(path), "POST", std::move(headers), std::move(shared));
  if (!isSuccess(response.status) || hasUi(*response.body)) {
    throw readKratosFlowError(*response.body);
  }
  co_await storeSessionFrom(*response.body);
  const ui::Json& continueWith = jsonField(*response.body, "continue_with");
  if (continueWith.is_array()) {
    for (const ui::Json& entry : continueWith) {
      if (jsonField(entry, "action") != "show_verification_ui") continue;
      const ui::Json& flow = jsonField(entry, "flow");
      const std::string id = textOrEmpty(jsonField(flow, "id"));
      if (!isUuid(id)) continue;
      VerificationFlowReference reference;
      reference.id = id;
      reference.email = profile.email;
      reference.expiresAt = ui::DateTime::tryParse(textOrEmpty(jsonField(flow, "expires_at")));
      pendingVerificationFlow_ = std::move(reference);
      break;
    }
  }
}

std::optional<VerificationFlowReference> KratosClient::takePendingVerificationFlow() {
  return std::exchange(pendingVerificationFlow_, std::nullopt);
}

ui::Future<SocialAuthFlow> KratosClient::startSocialAuthFlow(bool registration) {
  auto self = shared_from_this();
  // A fresh state per attempt ties the browser's return to this flow.
  const std::string separator =
      options_.returnAddress.find('?') == std::string::npos ? "?" : "&";
  const std::string returnTo =
      options_.returnAddress + separator + "state=" + queryComponent(options_.newState());
  SocialAuthFlow out;
  out.registration = registration;
  out.returnTo = returnTo;
  if (registration) pendingLoginFlow_.reset();
  if (!registration && pendingLoginFlow_) {
    out.flow = pendingLoginFlow_;
  } else {
    const std::string query = encodeQuery(
        {{"return_to", returnTo}, {"return_session_token_exchange_code", "true"}});
    std::string path =
        std::string("/self-service/") + (registration ? "registration" : "login") + "/api?" + query;
    KratosResponse response = co_await request(std::move(path));
    if (!isSuccess(response.status) || !hasFlowId(*response.body)) {
      throw readKratosFlowError(*response.body);
    }
    out.flow = response.body;
  }
  out.providers = socialProviders(*out.flow);
  co_return out;
}

ui::Future<bool> KratosClient::completeSocialAuth(SocialAuthFlow flow, std::string provider,
                                                  std::string inviteCode) {
  auto self = shared_from_this();
  if (!flow.flow) throw notCompleted();
  const std::string initCode = textOrEmpty(jsonField(*flow.flow, "session_token_exchange_code"));
  if (std::find(flow.providers.begin(), flow.providers.end(), provider) == flow.providers.end() ||
      initCode.empty()) {
    throw notCompleted();
  }
  ui::Json body = {{"method", "oidc"},
                   {"provider", provider},
                   {"csrf_token", flowNodeValue(*flow.flow, "csrf_token")}};
  if (flow.registration) {
    body["traits"] = {{"tosAccepted", true}, {"tosVersion", "1"}};
    body["transient_payload"] = {{"inviteCode", std::move(inviteCode)},
                                 {"platform", "desktop"},
                                 {"tosAccepted", true},
                                 {"tosVersion", "1"}};
  }
  KratosResponse response = co_await submitKratosFlow(*flow.flow, std::move(body));
  const std::string redirect = textOrEmpty(jsonField(*response.body, "redirect_browser_to"));
  if (response.status != 422 || redirect.empty()) throw readKratosFlowError(*response.body);
  if (!isAllowedBrowserTarget(redirect) || !options_.openSocialAuthBrowser) throw notCompleted();

  std::optional<std::string> returned = co_await options_.openSocialAuthBrowser(redirect, flow.returnTo);
  if (!returned) co_return false;
  if (!isExpectedReturn(*returned, flow.returnTo)) throw notCompleted();
  const auto query = parseAbsoluteUrl(*returned)->queryParameters();
  const auto code = query.find("code");
  if (code != query.end() && !code->second.empty()) {
    std::vector<std::pair<std::string, std::string>> parameters;
    parameters.emplace_back("init_code", initCode);
    parameters.emplace_back("return_to_code", code->second);
    std::string path = "/sessions/token-exchange?" + encodeQuery(parameters);
    KratosResponse exchanged = co_await request(std::move(path));
    if (!isSuccess(exchanged.status)) throw readKratosFlowError(*exchanged.body);
    co_await storeSessionFrom(*exchanged.body);
    pendingLoginFlow_.reset();
    co_return true;
  }
  const auto linkFlow = query.find("flow");
  if (linkFlow != query.end() && !linkFlow->second.empty()) {
    ui::Json loaded = co_await loadLoginFlow(linkFlow->second, initCode);
    throw KratosAccountLinkRequired(translate("auth.emailAlreadyInUse"),
                                    flowNodeValue(loaded, "identifier"));
  }
  throw notCompleted();
}

ui::Future<ui::Json> KratosClient::loadLoginFlow(std::string flowId, std::string exchangeCode) {
  auto self = shared_from_this();
  KratosResponse response =
      co_await request("/self-service/login/flows?id=" + queryComponent(flowId));
  if (!isSuccess(response.status) || !hasFlowId(*response.body)) {
    throw readKratosFlowError(*response.body);
  }
  ui::Json flow = *response.body;
  flow["session_token_exchange_code"] = std::move(exchangeCode);
  pendingLoginFlow_ = std::make_shared<const ui::Json>(flow);
  co_return flow;
}

namespace {
std::shared_ptr<KratosClient>& installedClient() {
  static auto* client = new std::shared_ptr<KratosClient>();
  return *client;
}
}  // namespace

std::shared_ptr<KratosClient> sharedKratosClient() {
  auto& client = installedClient();
  if (!client) client = KratosClient::create(defaultKratosClientOptions());
  return client;
}

KratosClient& kratos() { return *sharedKratosClient(); }

std::shared_ptr<KratosClient> installKratosClient(std::shared_ptr<KratosClient> client) {
  return std::exchange(installedClient(), std::move(client));
}

}  // namespace hf
