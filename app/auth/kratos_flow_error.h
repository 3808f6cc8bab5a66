// The identity server's refusals as the app shows them: the UI messages of a self-service
// flow, the KratosFlowError that every refused identity call throws (translated text, field
// errors by node name, the raw messages for refusal panels, the server's error id), and the
// reader that builds one from a response body. The server's own message texts are never
// shown; every text comes from the app's catalogs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/errors.h"
#include "toolkit/foundation/json.h"

namespace hf {

// One message of a flow's UI as the server sends it.
struct KratosUiMessage {
  std::optional<std::int64_t> id;  // a JSON number, truncated
  std::optional<std::string> text;
  std::optional<std::string> type;  // "error", "info", ...
  std::shared_ptr<const ui::Json> context;  // an object, or null

  static KratosUiMessage fromJson(const ui::Json& json);
  // Writes "id", "text", "type" and "context", each only when present.
  ui::Json toJson() const;
  bool isError() const { return !type || *type == "error"; }
};

class KratosFlowError : public HfError {
 public:
  using FieldErrors = std::map<std::string, std::string>;
  using FieldMessages = std::map<std::string, std::vector<KratosUiMessage>>;

  explicit KratosFlowError(std::string message, std::optional<std::string> errorId = std::nullopt,
                           FieldErrors fieldErrors = {}, FieldMessages fieldMessages = {},
                           std::vector<KratosUiMessage> messages = {});

  std::string message() const override { return message_; }

  const std::string& text() const { return message_; }
  const std::optional<std::string>& errorId() const { return errorId_; }
  // Field (node) name to one translated text.
  const FieldErrors& fieldErrors() const { return fieldErrors_; }
  const FieldMessages& fieldMessages() const { return fieldMessages_; }
  // The flow's general messages of type "error" or untyped.
  const std::vector<KratosUiMessage>& messages() const { return messages_; }

  // The id of the first general message, or none.
  std::optional<std::int64_t> firstMessageId() const;
  // True when a general or field message has one of `ids`.
  bool hasMessageId(std::initializer_list<std::int64_t> ids) const;

 private:
  std::string message_;
  std::optional<std::string> errorId_;
  FieldErrors fieldErrors_;
  FieldMessages fieldMessages_;
  std::vector<KratosUiMessage> messages_;
};

// The server wants the provider account linked to an existing password account first.
class KratosAccountLinkRequired : public KratosFlowError {
 public:
  KratosAccountLinkRequired(std::string message, std::string identifier);
  // The e-mail address of the account that must confirm the link.
  const std::string& identifier() const { return identifier_; }

 private:
  std::string identifier_;
};

// Message ids compared by the flows.
inline constexpr std::int64_t kKratosInvalidCredentials = 4000006;
inline constexpr std::int64_t kKratosIdentifierExists = 4000007;
inline constexpr std::int64_t kKratosIdentifierExistsAlt = 4000028;

// The translated text of a known error id ("session_inactive", "rate_limited", ...), or none.
std::optional<std::string> kratosErrorMessage(std::string_view errorId);

// Builds the refusal from an identity-server body; `fallbackKey` is the translation key used
// when nothing more specific is known.
KratosFlowError readKratosFlowError(
    const ui::Json& body, std::string_view fallbackKey = "other.authenticationCouldNotBeCompleted");

}  // namespace hf
