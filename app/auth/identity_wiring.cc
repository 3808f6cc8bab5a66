#include "app/auth/identity_wiring.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/auth/auth_session.h"
#include "app/auth/kratos_client.h"
#include "app/auth/kratos_records.h"
#include "app/config/storage.h"
#include "app/i18n/app_language.h"
#include "app/i18n/i18n.h"
#include "app/utils/url_parts.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::int64_t kVerificationExpiredMessage = 4070005;

bool isSuccess(int status) { return status >= 200 && status < 300; }

bool isUuid(const std::string& text) {
  static const ui::RegExp pattern(
      "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$", "i");
  return pattern.test(text);
}

std::string textAt(const ui::Json& body, const char* key) {
  if (!body.is_object()) return {};
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

VerificationFlowExpired expiredFlow() {
  return VerificationFlowExpired(translate("auth.verifyEmailExpired"), "self_service_flow_expired");
}

bool asksForVerificationUi(const ui::Json& body) {
  if (!body.is_object()) return false;
  const auto error = body.find("error");
  if (error == body.end() || !error->is_object()) return false;
  const auto details = error->find("details");
  if (details == error->end() || !details->is_object()) return false;
  const auto next = details->find("continue_with");
  if (next == details->end() || !next->is_array()) return false;
  return std::any_of(next->begin(), next->end(), [](const ui::Json& entry) {
    return entry.is_object() && textAt(entry, "action") == "show_verification_ui";
  });
}

void failUnlessLive(const VerificationChallenge& challenge) {
  if (challenge.expiresAt && !challenge.expiresAt->isAfter(ui::DateTime::now())) {
    throw expiredFlow();
  }
}

std::string verificationPath(const std::string& flowId) {
  return "/self-service/verification?flow=" + queryComponent(flowId);
}

HeaderList jsonHeaders(const KratosClient& client) {
  HeaderList headers = client.kratosSessionHeaders();
  headers.emplace_back("Content-Type", "application/json");
  return headers;
}

// Posts a code-method body to the flow and succeeds on `wantedState`.
ui::Future<void> postVerification(std::shared_ptr<KratosClient> client, std::string flowId,
                                  ui::Json body, std::string wantedState) {
  HeaderList headers = jsonHeaders(*client);
  ui::Future<KratosResponse> sent =
      client->request(verificationPath(flowId), "POST", std::move(headers),
                      std::make_shared<const ui::Json>(std::move(body)));
  const KratosResponse response = co_await std::move(sent);
  if (isSuccess(response.status) && textAt(*response.body, "state") == wantedState) co_return;
  if (response.status == 404 || response.status == 410) throw expiredFlow();
  std::rethrow_exception(verificationErrorFrom(*response.body));
}

VerificationChallenge challengeOf(const ui::Json& flow, std::string email, bool sent) {
  VerificationChallenge challenge;
  challenge.flowId = textAt(flow, "id");
  challenge.csrfToken = flowNodeValue(flow, "csrf_token");
  challenge.email = std::move(email);
  challenge.expiresAt = ui::DateTime::tryParse(textAt(flow, "expires_at"));
  challenge.sent = sent;
  return challenge;
}

std::string foldedAddress(std::string_view address) { return ui::toLowerCase(ui::trim(address)); }

}  // namespace

std::string kratosUriFor(std::string_view baseUrl, std::string_view path, std::string_view appBase) {
  std::string address = std::string(baseUrl) + std::string(path);
  if (parseAbsoluteUrl(address) || appBase.empty()) return address;
  const std::optional<UrlParts> app = parseAbsoluteUrl(appBase);
  if (!app) return address;
  if (!address.empty() && address.front() == '/') return app->origin() + address;
  std::string root(appBase);
  if (const auto query = root.find_first_of("?#"); query != std::string::npos) root.resize(query);
  root.resize(root.rfind('/') + 1);  // the directory of the app's address
  return root + address;
}

std::vector<KratosUiMessage> errorMessagesOnly(const std::vector<KratosUiMessage>& messages) {
  std::vector<KratosUiMessage> errors;
  std::copy_if(messages.begin(), messages.end(), std::back_inserter(errors),
               [](const KratosUiMessage& m) { return m.isError(); });
  return errors;
}

bool isDuplicateKratosMessage(const KratosUiMessage& message) {
  return message.id == kKratosIdentifierExists || message.id == kKratosIdentifierExistsAlt;
}

bool hasDuplicateAccountMessage(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const KratosFlowError& flow) {
    const auto& general = flow.messages();
    if (std::any_of(general.begin(), general.end(), isDuplicateKratosMessage)) return true;
    for (const auto& [field, messages] : flow.fieldMessages()) {
      if (std::any_of(messages.begin(), messages.end(), isDuplicateKratosMessage)) return true;
    }
    return false;
  } catch (...) {
    return false;
  }
}

std::exception_ptr verificationErrorFrom(const ui::Json& body) {
  KratosFlowError error = readKratosFlowError(body, "auth.verifyEmailFailed");
  const bool expired = error.errorId() == std::optional<std::string>("self_service_flow_expired") ||
                       error.hasMessageId({kVerificationExpiredMessage}) ||
                       asksForVerificationUi(body);
  if (expired) return std::make_exception_ptr(expiredFlow());
  return std::make_exception_ptr(std::move(error));
}

std::map<std::string, std::string> nonEmptyTraits(const std::map<std::string, std::string>& traits) {
  std::map<std::string, std::string> kept;
  for (const auto& [key, value] : traits) {
    if (!value.empty()) kept.emplace(key, value);
  }
  return kept;
}

ui::Json nonEmptyTraits(const ui::Json& traits) {
  ui::Json kept = ui::Json::object();
  if (!traits.is_object()) return kept;
  for (const auto& [key, value] : traits.items()) {
    if (value.is_string() && value.get_ref<const std::string&>().empty()) continue;
    kept[key] = value;
  }
  return kept;
}

bool passwordRulesMet(const std::map<PasswordRuleKey, PasswordRuleState>& rules) {
  const auto met = [&](PasswordRuleKey key) {
    const auto it = rules.find(key);
    return it != rules.end() && it->second == PasswordRuleState::met;
  };
  return met(PasswordRuleKey::minLength) && met(PasswordRuleKey::notSimilar);
}

std::string apiLanguageCode() { return tagOf(I18n::instance().currentLanguage()); }

MemoryKeyValueStore& sessionMemoryStore() {
  static MemoryKeyValueStore* store = new MemoryKeyValueStore();
  return *store;
}

ui::Future<VerificationChallenge> requestEmailVerificationCode(KratosClient& client,
                                                               std::string email) {
  std::shared_ptr<KratosClient> self = client.shared_from_this();
  HeaderList headers = self->kratosSessionHeaders();
  ui::Future<KratosResponse> opened =
      self->request("/self-service/verification/api", "GET", std::move(headers));
  const KratosResponse response = co_await std::move(opened);
  if (!isSuccess(response.status) || !hasFlowId(*response.body)) {
    std::rethrow_exception(verificationErrorFrom(*response.body));
  }
  VerificationChallenge challenge = challengeOf(*response.body, std::move(email), true);
  ui::Future<void> sent = resendEmailVerificationCode(*self, challenge);
  co_await std::move(sent);
  co_return challenge;
}

ui::Future<void> resendEmailVerificationCode(KratosClient& client, VerificationChallenge challenge) {
  std::shared_ptr<KratosClient> self = client.shared_from_this();
  failUnlessLive(challenge);
  ui::Json body{{"method", "code"},
                {"email", challenge.email},
                {"csrf_token", challenge.csrfToken},
                {"transient_payload", {{"lang", apiLanguageCode()}}}};
  ui::Future<void> posted =
      postVerification(std::move(self), challenge.flowId, std::move(body), "sent_email");
  co_await std::move(posted);
}

ui::Future<void> submitEmailVerificationCode(KratosClient& client, VerificationChallenge challenge,
                                             std::string code) {
  std::shared_ptr<KratosClient> self = client.shared_from_this();
  failUnlessLive(challenge);
  ui::Json body{{"method", "code"}, {"code", std::move(code)}, {"csrf_token", challenge.csrfToken}};
  ui::Future<void> posted =
      postVerification(std::move(self), challenge.flowId, std::move(body), "passed_challenge");
  co_await std::move(posted);
}

ui::Future<std::optional<VerificationChallenge>> resumeEmailVerificationFlow(KratosClient& client,
                                                                             std::string flowId,
                                                                             std::string email) {
  std::shared_ptr<KratosClient> self = client.shared_from_this();
  if (!isUuid(flowId)) throw expiredFlow();
  HeaderList headers = self->kratosSessionHeaders();
  ui::Future<KratosResponse> read = self->request(
      "/self-service/verification/flows?id=" + queryComponent(flowId), "GET", std::move(headers));
  const KratosResponse response = co_await std::move(read);
  const ui::Json& flow = *response.body;
  if (response.status == 404 || response.status == 410) throw expiredFlow();
  if (!isSuccess(response.status)) std::rethrow_exception(verificationErrorFrom(flow));
  VerificationChallenge challenge = challengeOf(flow, email, false);
  const std::string shown = flowNodeValue(flow, "email");
  const bool sameFlow = challenge.flowId == flowId;
  const bool live = !challenge.expiresAt || challenge.expiresAt->isAfter(ui::DateTime::now());
  const bool sameAddress = shown.empty() || foldedAddress(shown) == foldedAddress(email);
  if (!sameFlow || !live || !sameAddress) throw expiredFlow();
  const std::string state = textAt(flow, "state");
  if (state == "passed_challenge") co_return std::nullopt;
  if (state == "sent_email" || state == "choose_method") {
    challenge.sent = state == "sent_email";
    co_return challenge;
  }
  std::rethrow_exception(verificationErrorFrom(flow));
}

}  // namespace hf
