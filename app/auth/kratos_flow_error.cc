#include "app/auth/kratos_flow_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "app/api/json_fields.h"
#include "app/i18n/formats.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {

namespace {

std::optional<std::string> optionalText(const ui::Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::string lowerTrimmed(std::string_view text) { return ui::toLowerCase(ui::trim(text)); }

const ui::Json& contextValue(const KratosUiMessage& message, std::string_view key) {
  static const ui::Json kNull;
  return message.context ? jsonField(*message.context, key) : kNull;
}

std::optional<std::string> webhookText(const KratosUiMessage& message) {
  static const std::pair<const char*, const char*> kCodes[] = {
      {"InviteCodeInvalid", "auth.thisInviteCodeIsNotValidOrHasAlreadyBeenUsed"},
      {"RegistrationConsentRequired", "auth.acceptTheTermsOfServiceToContinue"},
      {"UsernameTaken", "shared.thatUsernameIsAlreadyInUsePleaseChooseAnotherOne"},
      {"UsernameInvalid", "auth.usernameAllowedCharacters"},
      {"UsernameReserved", "auth.chooseADifferentUsername"},
      {"UsernameNotEditable", "shared.thisUsernameCanNoLongerBeChanged"},
      {"EmailBarred", "auth.emailBarred"},
  };
  const auto code = optionalText(contextValue(message, "code"));
  if (!code) return std::nullopt;
  for (const auto& [name, key] : kCodes) {
    if (*code == name) return translate(key);
  }
  return std::nullopt;
}

// The text of one message on `field` ("" for a general message); none for an id without one.
std::optional<std::string> messageText(const KratosUiMessage& message, std::string_view field) {
  if (!message.id) return std::nullopt;
  const auto number = [&](std::string_view key) { return tryJsonInt(contextValue(message, key)); };
  switch (*message.id) {
    case 1000001:
      return webhookText(message);
    case 4000003:
      return translate("auth.useAtLeastMinCharacters", ui::Json{{"min", contextValue(message, "min_length")}});
    case 4000017:
      return translate("auth.useAtMostMaxCharacters", ui::Json{{"max", contextValue(message, "max_length")}});
    case 4000004:
      if (field == "traits.email") return translate("auth.enterAValidEmailAddress");
      if (field == "traits.username") return translate("auth.usernameAllowedCharacters");
      return translate("auth.thisValueIsNotInAValidFormat");
    case 4000007:
    case 4000028:
      if (field == "traits.username") {
        return translate("shared.thatUsernameIsAlreadyInUsePleaseChooseAnotherOne");
      }
      return translate("auth.emailAlreadyInUse");
    case 4000029:
    case 4000030:
      if (field == "traits.tosAccepted") return translate("auth.acceptTheTermsOfServiceToContinue");
      return std::nullopt;
    case 4000032:
      if (auto min = number("min_length")) {
        return translate("auth.thePasswordMustBeAtLeastMinCharactersLong", ui::Json{{"min", *min}});
      }
      return translate("auth.thePasswordIsTooShort");
    case 4000033:
      if (auto max = number("max_length")) {
        return translate("auth.thePasswordMustBeAtMostMaxCharactersLong", ui::Json{{"max", *max}});
      }
      return translate("auth.thePasswordIsTooLong");
    case 4000034:
      if (auto breaches = number("breaches")) {
        return translate("plurals.passwordAppearedInDataBreaches",
                         ui::Json{{"count", *breaches},
                                  {"formatted", formatNumber(static_cast<double>(*breaches))}});
      }
      return translate("auth.thisPasswordAppearedInDataBreaches");
    default:
      break;
  }
  static const std::pair<std::int64_t, const char*> kFixed[] = {
      {4000002, "auth.thisFieldIsRequired"},
      {4000040, "auth.enterAValidEmailAddress"},
      {4000005, "auth.thisPasswordCannotBeUsedChooseADifferentOne"},
      {4000006, "auth.weCouldNotSignYouInCheckYourCredentialsAndTryAgain"},
      {4000010, "auth.verifyYourEmailAddressBeforeSigningIn"},
      {4000031, "auth.thePasswordIsTooSimilarToYourEmailOrUsername"},
      {4000037, "auth.checkThisEmailAddressOrUseAnotherOne"},
      {4000039, "auth.theNewPasswordMustBeDifferentFromYourCurrentOne"},
      {4010001, "auth.theSignInExpiredPleaseTryAgain"},
      {4040001, "auth.yourRegistrationFlowExpiredReviewYourIdentityAndContinueAgain"},
      {4050001, "auth.thisFormExpiredPleaseTryAgain"},
      {4060005, "auth.recoveryExpired"},
      {4060006, "auth.recoveryCodeInvalid"},
      {4070005, "auth.verifyEmailExpired"},
      {4070006, "auth.verifyEmailCodeInvalid"},
  };
  for (const auto& [id, key] : kFixed) {
    if (*message.id == id) return translate(key);
  }
  return std::nullopt;
}

std::string fieldDefault(std::string_view field) {
  if (field == "traits.email") return translate("auth.checkThisEmailAddressOrUseAnotherOne");
  if (field == "traits.username") return translate("auth.chooseADifferentUsername");
  if (field == "password") return translate("auth.checkYourPasswordAndTryAgain");
  if (field == "transient_payload.inviteCode") {
    return translate("auth.thisInviteCodeIsNotValidOrHasAlreadyBeenUsed");
  }
  return translate("auth.checkThisFieldAndTryAgain");
}

std::vector<std::string> distinctTexts(const std::vector<KratosUiMessage>& messages,
                                       std::string_view field) {
  std::vector<std::string> texts;
  for (const KratosUiMessage& message : messages) {
    auto text = messageText(message, field);
    if (text && std::find(texts.begin(), texts.end(), *text) == texts.end()) {
      texts.push_back(std::move(*text));
    }
  }
  return texts;
}

std::string join(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += separator;
    out += text;
  }
  return out;
}

}  // namespace

KratosUiMessage KratosUiMessage::fromJson(const ui::Json& json) {
  KratosUiMessage message;
  const ui::Json& id = jsonField(json, "id");
  if (id.is_number()) message.id = tryJsonInt(id);
  message.text = optionalText(jsonField(json, "text"));
  message.type = optionalText(jsonField(json, "type"));
  const ui::Json& context = jsonField(json, "context");
  if (context.is_object()) message.context = std::make_shared<const ui::Json>(context);
  return message;
}

ui::Json KratosUiMessage::toJson() const {
  ui::Json json = ui::Json::object();
  if (id) json["id"] = *id;
  if (text) json["text"] = *text;
  if (type) json["type"] = *type;
  if (context) json["context"] = *context;
  return json;
}

KratosFlowError::KratosFlowError(std::string message, std::optional<std::string> errorId,
                                 FieldErrors fieldErrors, FieldMessages fieldMessages,
                                 std::vector<KratosUiMessage> messages)
    : message_(std::move(message)),
      errorId_(std::move(errorId)),
      fieldErrors_(std::move(fieldErrors)),
      fieldMessages_(std::move(fieldMessages)),
      messages_(std::move(messages)) {}

std::optional<std::int64_t> KratosFlowError::firstMessageId() const {
  if (messages_.empty()) return std::nullopt;
  return messages_.front().id;
}

bool KratosFlowError::hasMessageId(std::initializer_list<std::int64_t> ids) const {
  const auto matches = [&](const KratosUiMessage& m) {
    return m.id && std::find(ids.begin(), ids.end(), *m.id) != ids.end();
  };
  if (std::any_of(messages_.begin(), messages_.end(), matches)) return true;
  for (const auto& [field, list] : fieldMessages_) {
    if (std::any_of(list.begin(), list.end(), matches)) return true;
  }
  return false;
}

KratosAccountLinkRequired::KratosAccountLinkRequired(std::string message, std::string identifier)
    : KratosFlowError(std::move(message)), identifier_(std::move(identifier)) {}

std::optional<std::string> kratosErrorMessage(std::string_view errorId) {
  static const std::pair<const char*, const char*> kTexts[] = {
      {"session_refresh_required", "auth.forYourSecuritySignInAgainBeforeChangingThis"},
      {"session_inactive", "other.yourSessionHasExpiredSignInAgainAndRetry"},
      {"security_csrf_violation", "auth.thisFormExpiredPleaseTryAgain"},
      {"self_service_flow_expired", "auth.thisFormExpiredPleaseTryAgain"},
      {"rate_limited", "auth.tooManyAttemptsWaitAFewMinutesAndTryAgain"},
      {"recovery_attempts_exhausted", "auth.recoveryTooManyAttempts"},
  };
  for (const auto& [id, key] : kTexts) {
    if (errorId == id) return translate(key);
  }
  return std::nullopt;
}

KratosFlowError readKratosFlowError(const ui::Json& body, std::string_view fallbackKey) {
  const ui::Json& error = jsonField(body, "error");
  if (error.is_object() && jsonField(error, "message") == "identity is disabled") {
    return KratosFlowError(translate("other.deleteAccountInProgress"), "identity_disabled");
  }
  const ui::Json& ui = jsonField(body, "ui");
  if (!body.is_object() || !body.contains("ui")) {
    const auto errorId = optionalText(jsonField(error, "id"));
    if (errorId && !errorId->empty()) {
      auto text = kratosErrorMessage(*errorId);
      return KratosFlowError(text ? *text : translate(fallbackKey), errorId);
    }
  }

  std::optional<std::string> email;
  std::optional<std::string> username;
  KratosFlowError::FieldMessages fieldMessages;
  for (const ui::Json& node : jsonList(jsonField(ui, "nodes"), [](const ui::Json& n) { return n; })) {
    const ui::Json& attributes = jsonField(node, "attributes");
    std::string name = jsonString(jsonField(attributes, "name"));
    if (name == "traits.email" || name == "traits.username") {
      if (auto value = optionalText(jsonField(attributes, "value"))) {
        (name == "traits.email" ? email : username) = lowerTrimmed(*value);
      }
    }
    if (name == "transient_payload.username") name = "traits.username";
    for (const ui::Json& raw : jsonList(jsonField(node, "messages"), [](const ui::Json& m) { return m; })) {
      KratosUiMessage message = KratosUiMessage::fromJson(raw);
      if (message.isError()) fieldMessages[name].push_back(std::move(message));
    }
  }

  std::vector<KratosUiMessage> general;
  for (const ui::Json& raw : jsonList(jsonField(ui, "messages"), [](const ui::Json& m) { return m; })) {
    KratosUiMessage message = KratosUiMessage::fromJson(raw);
    if (!message.isError()) continue;
    if (message.id && (*message.id == kKratosIdentifierExists ||
                       *message.id == kKratosIdentifierExistsAlt)) {
      const auto hint = optionalText(contextValue(message, "credential_identifier_hint"));
      if (hint) {
        const std::string wanted = lowerTrimmed(*hint);
        const bool isEmail = email && *email == wanted;
        const bool isUsername = username && *username == wanted;
        if (isEmail != isUsername) {
          fieldMessages[isEmail ? "traits.email" : "traits.username"].push_back(std::move(message));
          continue;
        }
      }
    }
    general.push_back(std::move(message));
  }

  KratosFlowError::FieldErrors fieldErrors;
  for (const auto& [field, messages] : fieldMessages) {
    if (messages.empty()) continue;
    const auto texts = distinctTexts(messages, field);
    fieldErrors[field] = texts.empty() ? fieldDefault(field) : join(texts, " ");
  }

  std::string text = join(distinctTexts(general, ""), "\n");
  if (text.empty() && !fieldErrors.empty()) {
    // The first field in the flow's node order.
    for (const ui::Json& node : jsonList(jsonField(ui, "nodes"), [](const ui::Json& n) { return n; })) {
      std::string name = jsonString(jsonField(jsonField(node, "attributes"), "name"));
      if (name == "transient_payload.username") name = "traits.username";
      if (auto it = fieldErrors.find(name); it != fieldErrors.end()) {
        text = it->second;
        break;
      }
    }
    if (text.empty()) text = fieldErrors.begin()->second;
  }
  if (text.empty()) text = translate(fallbackKey);
  return KratosFlowError(std::move(text), std::nullopt, std::move(fieldErrors),
                         std::move(fieldMessages), std::move(general));
}

}  // namespace hf
