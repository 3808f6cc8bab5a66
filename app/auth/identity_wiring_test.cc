#include "app/auth/identity_wiring.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/auth/auth_session.h"
#include "app/auth/kratos_client.h"
#include "app/i18n/i18n.h"
#include "toolkit/services/fake_platform_messenger.h"

namespace hf {
namespace {

using ui::Json;

TEST(KratosUriFor, JoinsTheBaseAndResolvesRelativeAddresses) {
  EXPECT_EQ(kratosUriFor("https://id.test/kratos", "/sessions/whoami"),
            "https://id.test/kratos/sessions/whoami");
  EXPECT_EQ(kratosUriFor("/kratos", "/sessions/whoami", "https://app.test/ui/index.html"),
            "https://app.test/kratos/sessions/whoami");
  EXPECT_EQ(kratosUriFor("kratos", "/x", "https://app.test/ui/index.html"),
            "https://app.test/ui/kratos/x");
}

TEST(KratosUiMessages, ErrorsAndDuplicateAccounts) {
  const auto message = [](Json json) { return KratosUiMessage::fromJson(json); };
  const std::vector<KratosUiMessage> messages = {
      message({{"id", 1}, {"type", "info"}}), message({{"id", 2}}),
      message({{"id", 3}, {"type", "error"}})};
  const auto errors = errorMessagesOnly(messages);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].id, 2);
  EXPECT_EQ(errors[1].id, 3);

  EXPECT_TRUE(isDuplicateKratosMessage(message({{"id", 4000007}})));
  EXPECT_TRUE(isDuplicateKratosMessage(message({{"id", 4000028.9}})));
  EXPECT_FALSE(isDuplicateKratosMessage(message({{"text", "exists"}})));

  KratosFlowError::FieldMessages byField{{"traits.email", {message({{"id", 4000028}})}}};
  EXPECT_TRUE(hasDuplicateAccountMessage(
      std::make_exception_ptr(KratosFlowError("refused", std::nullopt, {}, byField))));
  EXPECT_FALSE(hasDuplicateAccountMessage(std::make_exception_ptr(KratosFlowError("refused"))));
  EXPECT_FALSE(hasDuplicateAccountMessage(std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_FALSE(hasDuplicateAccountMessage(nullptr));
}

TEST(VerificationErrorFrom, TellsExpiredFlowsApart) {
  struct Case {
    const char* name;
    Json body;
    bool expired;
  };
  const Case cases[] = {
      {"continue_with asks for the verification UI",
       Json::parse(R"({"error":{"id":"browser_location_change_required",
                      "details":{"continue_with":[{"action":"show_verification_ui"}]}}})"),
       true},
      {"expired flow id", Json::parse(R"({"error":{"id":"self_service_flow_expired"}})"), true},
      {"expired message",
       Json::parse(R"({"ui":{"messages":[{"id":4070005,"type":"error"}]}})"), true},
      {"wrong code", Json::parse(R"({"ui":{"messages":[{"id":4070006,"type":"error"}]}})"),
       false},
      {"not JSON-shaped", Json::array(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      std::rethrow_exception(verificationErrorFrom(c.body));
    } catch (const VerificationFlowExpired& e) {
      EXPECT_TRUE(c.expired);
      EXPECT_EQ(e.text(), translate("auth.verifyEmailExpired"));
    } catch (const KratosFlowError&) {
      EXPECT_FALSE(c.expired);
    }
  }
}

TEST(IdentityTraitsAndRules, DropEmptyTraitsAndNeedBothBlockingRules) {
  EXPECT_EQ(nonEmptyTraits(std::map<std::string, std::string>{{"city", ""}, {"country", "FR"}}),
            (std::map<std::string, std::string>{{"country", "FR"}}));
  EXPECT_EQ(nonEmptyTraits(Json{{"firstName", ""}, {"lastName", "Doe"}, {"tosAccepted", true}}),
            (Json{{"lastName", "Doe"}, {"tosAccepted", true}}));

  using K = PasswordRuleKey;
  using S = PasswordRuleState;
  struct Case {
    const char* name;
    std::map<K, S> rules;
    bool met;
  };
  const Case cases[] = {
      {"both met", {{K::minLength, S::met}, {K::notSimilar, S::met}}, true},
      {"notSimilar missing", {{K::minLength, S::met}}, false},
      {"notSimilar pending", {{K::minLength, S::met}, {K::notSimilar, S::pending}}, false},
      {"minLength unmet", {{K::minLength, S::unmet}, {K::notSimilar, S::met}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(passwordRulesMet(c.rules), c.met);
  }
}

class EmailVerificationTest : public ::testing::Test {
 protected:
  EmailVerificationTest() {
    KratosClientOptions options;
    options.baseUrl = "https://id.test";
    options.http = http;
    options.session = session;
    client = KratosClient::create(std::move(options));
  }
  void signIn() {
    messenger.setMockMethodCallHandler(SecureTokenStore::kChannel,
                                       [](const std::string&, const Json&) { return Json(); });
    session->setToken("tok").ignore();
    testing::fakeLoop().flushMicrotasks();
  }
  static void flush() { testing::fakeLoop().flushMicrotasks(); }

  ui::FakePlatformMessenger messenger;
  std::shared_ptr<testing::FakeHttpTransport> http = std::make_shared<testing::FakeHttpTransport>();
  std::shared_ptr<AuthSession> session = AuthSession::create();
  std::shared_ptr<KratosClient> client;
};

Json verificationFlow(const std::string& id, const std::string& state, const std::string& email = "") {
  Json nodes = Json::array();
  nodes.push_back({{"attributes", {{"name", "csrf_token"}, {"value", "csrf-1"}}}});
  nodes.push_back({{"attributes", {{"name", "email"}, {"value", email}}}});
  Json flow{{"id", id}, {"state", state}, {"expires_at", "2999-01-01T00:00:00Z"}};
  flow["ui"] = {{"nodes", nodes}};
  return flow;
}

TEST_F(EmailVerificationTest, WithoutASessionFailsBeforeAnyRequest) {
  auto request = requestEmailVerificationCode(*client, "a@b.test");
  request.ignore();
  flush();
  ASSERT_TRUE(request.hasError());
  EXPECT_TRUE(http->requests.empty());
}

TEST_F(EmailVerificationTest, RequestsAFlowThenSendsTheCode) {
  signIn();
  auto request = requestEmailVerificationCode(*client, "a@b.test");
  request.ignore();
  flush();
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0]->request.url, "https://id.test/self-service/verification/api");
  EXPECT_EQ(http->requests[0]->request.headers.get("X-Session-Token"), "tok");
  http->answer(200, verificationFlow("f-1", "choose_method").dump());
  flush();
  ASSERT_EQ(http->requests.size(), 2u);
  EXPECT_EQ(http->requests[1]->request.url, "https://id.test/self-service/verification?flow=f-1");
  EXPECT_EQ(http->lastBody(), (Json{{"method", "code"},
                                    {"email", "a@b.test"},
                                    {"csrf_token", "csrf-1"},
                                    {"transient_payload", {{"lang", apiLanguageCode()}}}}));
  http->answer(200, Json{{"state", "sent_email"}}.dump());
  flush();
  ASSERT_FALSE(request.hasError());
  EXPECT_EQ(request.peek().flowId, "f-1");
  EXPECT_TRUE(request.peek().sent);
}

TEST_F(EmailVerificationTest, SubmitFailuresAndExpiry) {
  signIn();
  VerificationChallenge challenge{.flowId = "f-1", .csrfToken = "c", .email = "a@b.test"};
  auto gone = submitEmailVerificationCode(*client, challenge, "123456");
  gone.ignore();
  flush();
  http->answer(410, "{}");
  flush();
  EXPECT_THROW(gone.peek(), VerificationFlowExpired);

  challenge.expiresAt = ui::DateTime::now();  // not after now
  auto late = resendEmailVerificationCode(*client, challenge);
  late.ignore();
  flush();
  EXPECT_THROW(late.peek(), VerificationFlowExpired);
  EXPECT_EQ(http->requests.size(), 1u);
}

TEST_F(EmailVerificationTest, ResumeChecksTheFlowItFinds) {
  signIn();
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  struct Case {
    const char* name;
    int status;
    Json body;
    enum { none, challenge, expired } outcome;
  };
  const Case cases[] = {
      {"passed", 200, verificationFlow(id, "passed_challenge"), Case::none},
      {"waiting for the code", 200, verificationFlow(id, "sent_email", " A@B.test "), Case::challenge},
      {"another address", 200, verificationFlow(id, "sent_email", "c@d.test"), Case::expired},
      {"unknown", 404, Json::object(), Case::expired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto resumed = resumeEmailVerificationFlow(*client, id, "a@b.test");
    resumed.ignore();
    flush();
    http->answer(c.status, c.body.dump());
    flush();
      switch (c.outcome) {
      case Case::none:
        EXPECT_EQ(resumed.peek(), std::nullopt);
        break;
      case Case::challenge:
        ASSERT_TRUE(resumed.peek().has_value());
        EXPECT_TRUE(resumed.peek()->sent);
        break;
      case Case::expired:
        EXPECT_THROW(resumed.peek(), VerificationFlowExpired);
        break;
    }
  }
  auto notUuid = resumeEmailVerificationFlow(*client, "f-1", "a@b.test");
  notUuid.ignore();
  flush();
  EXPECT_THROW(notUuid.peek(), VerificationFlowExpired);
  EXPECT_EQ(http->requests.size(), 4u);
}

}  // namespace
}  // namespace hf
