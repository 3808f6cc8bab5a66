#include "app/auth/kratos_flow_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hf {
namespace {

using ui::Json;

// Message lists are vectors: nested braces for a JSON array of objects are read differently by
// different compilers, a vector of objects is not.
Json withMessages(Json nodes, std::vector<Json> messages) {
  return {{"id", "f"}, {"ui", {{"nodes", std::move(nodes)}, {"messages", Json(std::move(messages))}}}};
}

Json node(const char* name, std::vector<Json> messages, Json value = nullptr) {
  Json attributes = {{"name", name}};
  if (!value.is_null()) attributes["value"] = value;
  return {{"attributes", attributes}, {"messages", Json(std::move(messages))}};
}

TEST(ReadKratosFlowError, BuildsTranslatedTexts) {
  struct Case {
    const char* name;
    Json body;
    std::string text;
    std::optional<std::string> errorId;
    std::map<std::string, std::string> fields;
  };
  const Case cases[] = {
      {"disabled identity", Json{{"error", {{"message", "identity is disabled"}}}},
       "The deletion of this account is in progress.", "identity_disabled", {}},
      {"known error id", Json{{"error", {{"id", "session_inactive"}}}},
       "Your session has expired. Sign in again and retry.", "session_inactive", {}},
      {"unknown error id uses the fallback", Json{{"error", {{"id", "whatever"}}}},
       "Authentication could not be completed.", "whatever", {}},
      {"general message; server text never shown",
       withMessages(Json::array(), {{{"id", 4000006}, {"type", "error"}, {"text", "raw"}}}),
       "We could not sign you in. Check your credentials and try again.", std::nullopt, {}},
      {"info messages are not refusals",
       withMessages(Json::array(), {{{"id", 4000006}, {"type", "info"}}}),
       "Authentication could not be completed.", std::nullopt, {}},
      {"field default when the id has no text",
       withMessages({node("traits.email", {{{"id", 123}}})}, std::vector<Json>{}),
       "Check this e-mail address or use another one.", std::nullopt,
       {{"traits.email", "Check this e-mail address or use another one."}}},
      {"invalid format depends on the field",
       withMessages({node("traits.username", {{{"id", 4000004}}}), node("city", {{{"id", 4000004}}})},
                    std::vector<Json>{}),
       "Use letters, digits, spaces, dots, dashes and underscores; start and end with a letter or digit.",
       std::nullopt,
       {{"traits.username",
         "Use letters, digits, spaces, dots, dashes and underscores; start and end with a letter or digit."},
        {"city", "This value is not in a valid format."}}},
      {"transient user name is filed as the trait",
       withMessages({node("transient_payload.username",
                          {{{"id", 1000001}, {"context", {{"code", "UsernameTaken"}}}}})},
                    std::vector<Json>{}),
       "That username is already in use. Please choose another one.", std::nullopt,
       {{"traits.username", "That username is already in use. Please choose another one."}}},
      {"duplicate messages and breaches plural",
       withMessages({node("password", {{{"id", 4000034}, {"context", {{"breaches", 1200}}}},
                                       {{"id", 4000034}, {"context", {{"breaches", 1200}}}}})},
                    std::vector<Json>{}),
       "This password appeared in 1,200 data breaches. Choose another one.", std::nullopt,
       {{"password", "This password appeared in 1,200 data breaches. Choose another one."}}},
      {"duplicate identifier matching both e-mail and name stays general",
       withMessages({node("traits.email", Json::array(), "same"), node("traits.username", Json::array(), "Same")},
                    {{{"id", 4000028}, {"context", {{"credential_identifier_hint", "same"}}}}}),
       "This e-mail address is already in use.", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KratosFlowError error = readKratosFlowError(c.body);
    EXPECT_EQ(error.text(), c.text);
    EXPECT_EQ(error.errorId(), c.errorId);
    EXPECT_EQ(error.fieldErrors(), c.fields);
  }
}

TEST(KratosUiMessage, JsonWritesOnlyPresentFields) {
  const auto message = KratosUiMessage::fromJson(Json::parse(R"({"id":4000006.9,"text":"t"})"));
  EXPECT_EQ(message.id, 4000006);
  EXPECT_EQ(message.toJson(), Json({{"id", 4000006}, {"text", "t"}}));
  EXPECT_TRUE(message.isError());
}

}  // namespace
}  // namespace hf
