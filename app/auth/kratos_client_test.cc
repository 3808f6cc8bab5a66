// The identity client against a scripted local identity peer on 127.0.0.1.
#include "app/auth/kratos_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "app/api/errors.h"
#include "app/auth/auth_session.h"
#include "app/auth/legacy_login.h"
#include "app/i18n/i18n.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

using ui::Json;
using ui::testing::LocalPeer;
using ui::testing::PeerReply;
using ui::testing::RecordedRequest;

Json flowBody(const std::string& id, const std::string& action, Json extraNodes = Json::array()) {
  Json nodes = Json::array();
  nodes.push_back({{"group", "default"}, {"attributes", {{"name", "csrf_token"}, {"value", "csrf-" + id}}}});
  for (auto& node : extraNodes) nodes.push_back(node);
  return {{"id", id}, {"ui", {{"action", action}, {"method", "POST"}, {"nodes", nodes}}}};
}

Json refusal(int id) {
  return {{"id", "f1"}, {"ui", {{"action", "/self-service/login?flow=f1"}, {"nodes", Json::array()},
                              {"messages", {{{"id", id}, {"type", "error"}, {"text", "server text"}}}}}}};
}

class KratosPeerTest : public ::testing::Test {
 protected:
  KratosPeerTest() {
    messenger_.setMockMethodCallHandler(
        SecureTokenStore::kChannel, [this](const std::string& method, const Json& args) -> Json {
          const std::string key = args.at("key").get<std::string>();
          if (method == "write") secrets[key] = args.at("value").get<std::string>();
          if (method == "delete") secrets.erase(key);
          if (method == "read") return secrets.count(key) ? Json(secrets[key]) : Json(nullptr);
          return nullptr;
        });
    session = AuthSession::create();
    client = makeClient(peer.url("/kratos"));
  }

  std::shared_ptr<KratosClient> makeClient(std::string base) {
    KratosClientOptions options;
    options.baseUrl = std::move(base);
    options.session = session;
    options.newState = [] { return std::string("s1"); };
    options.openSocialAuthBrowser = [this](std::string page, std::string returnTo) {
      browserPages.push_back(page);
      return ui::Future<std::optional<std::string>>::value(
          browserAnswer ? std::optional<std::string>(browserAnswer(returnTo)) : std::nullopt);
    };
    return KratosClient::create(std::move(options));
  }

  template <class T>
  T await(ui::Future<T> future) {
    return ui::testing::awaitOnRealLoop(std::move(future));
  }
  // The refusal text of a failed call.
  template <class T>
  std::string refusalOf(ui::Future<T> future) {
    try {
      await(std::move(future));
    } catch (const KratosFlowError& error) {
      return error.text();
    }
    return "(no KratosFlowError)";
  }

  void serveLoginFlow() {
    peer.on("/kratos/self-service/login/api",
            PeerReply::json(flowBody("f1", peer.url("/kratos/self-service/login?flow=f1")).dump()));
  }

  ui::testing::RealLoop loop_;
  ui::FakePlatformMessenger messenger_;
  LocalPeer peer;
  std::map<std::string, std::string> secrets;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<KratosClient> client;
  std::vector<std::string> browserPages;
  std::function<std::string(const std::string&)> browserAnswer;
};

TEST_F(KratosPeerTest, PasswordSignInStoresTheTokenInTheSecretStore) {
  serveLoginFlow();
  peer.on("/kratos/self-service/login", PeerReply::json(R"({"session_token":"tok-1"})"));
  await(client->signInWithPassword("coach@example.org", "pw-123456"));

  EXPECT_EQ(session->token(), "tok-1");
  EXPECT_EQ(session->generation(), 1);
  EXPECT_EQ(secrets[SecureTokenStore::kTokenKey], "tok-1");
  const auto posts = peer.requestsTo("/kratos/self-service/login");
  ASSERT_EQ(posts.size(), 1u);
  const Json body = Json::parse(posts[0].body);
  EXPECT_EQ(body, Json({{"method", "password"}, {"identifier", "coach@example.org"},
                        {"password", "pw-123456"}, {"csrf_token", "csrf-f1"}}));
  EXPECT_EQ(posts[0].query.at("flow"), "f1");
  EXPECT_EQ(posts[0].headers.get("Accept").value_or(""), "application/json");
  EXPECT_FALSE(posts[0].headers.get("Cookie").has_value());
  EXPECT_FALSE(posts[0].headers.get("X-Session-Token").has_value());
}

TEST_F(KratosPeerTest, LegacyNamesAreTriedAsTheirDerivedAddress) {
  serveLoginFlow();
  int attempt = 0;
  peer.on("/kratos/self-service/login", [&](const RecordedRequest& request) {
    ++attempt;
    const Json body = Json::parse(request.body);
    if (body["identifier"] == *legacyLoginAddress("coach@example.org")) {
      return PeerReply::json(R"({"session_token":"legacy"})");
    }
    return PeerReply::json(refusal(4000006).dump(), 400);
  });
  // An e-mail address refused as invalid credentials is tried again as a legacy name.
  await(client->signInWithPassword("coach@example.org", "pw"));
  EXPECT_EQ(attempt, 2);
  EXPECT_EQ(session->token(), "legacy");

  // A plain name is sent only as its legacy address; its refusal is the server's message.
  attempt = 0;
  EXPECT_EQ(refusalOf(client->signInWithPassword("Old Coach", "pw")),
            "We could not sign you in. Check your credentials and try again.");
  EXPECT_EQ(attempt, 1);
  EXPECT_EQ(Json::parse(peer.requestsTo("/kratos/self-service/login").back().body)["identifier"],
            *legacyLoginAddress("old coach"));
}

TEST_F(KratosPeerTest, RefusalsBecomeTranslatedErrors) {
  struct Case {
    const char* name;
    PeerReply reply;
    std::string text;
  };
  const Case cases[] = {
      {"rate limited whatever the body", PeerReply::json(refusal(4000006).dump(), 429),
       "Too many attempts. Wait a few minutes and try again."},
      {"empty 2xx body cannot start a flow", PeerReply::text("", 200),
       "Could not start the login flow."},
      {"body that is not JSON", PeerReply::text("<html>", 502),
       "The authentication server returned an invalid response."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.on("/kratos/self-service/login/api", c.reply);
    EXPECT_EQ(refusalOf(client->signInWithPassword("a@b.co", "pw")), c.text);
  }
  EXPECT_TRUE(peer.requestsTo("/kratos/self-service/login").empty());
}

TEST_F(KratosPeerTest, FormActionsOnAnotherOriginAreNotFollowed) {
  LocalPeer other;
  peer.on("/kratos/self-service/login/api",
          PeerReply::json(flowBody("f1", other.url("/kratos/self-service/login?flow=f1")).dump()));
  EXPECT_EQ(refusalOf(client->signInWithPassword("a@b.co", "pw")),
            "Authentication could not be completed.");
  EXPECT_TRUE(other.requests().empty());
}

TEST_F(KratosPeerTest, SessionCallsNeedAStoredToken) {
  EXPECT_EQ(refusalOf(client->getAccountIdentityProfile()),
            "Your session has expired. Sign in again and retry.");
  EXPECT_TRUE(await(client->isSessionRejected()));
  EXPECT_TRUE(peer.requests().empty());
}

TEST_F(KratosPeerTest, WhoamiReadsTheProfileAndTheSessionCheck) {
  await(session->setToken("tok-9"));
  int status = 200;
  peer.on("/kratos/sessions/whoami", [&](const RecordedRequest& request) {
    EXPECT_EQ(request.headers.get("X-Session-Token").value_or(""), "tok-9");
    return PeerReply::json(R"({"identity":{"traits":{"email":"c@x.io","username":"coach",
        "tosAccepted":"yes","country":7},"verifiable_addresses":[{"value":" C@X.io ","verified":true}]}})",
                           status);
  });
  const AccountIdentityProfile profile = await(client->getAccountIdentityProfile());
  EXPECT_EQ(profile.email, "c@x.io");
  EXPECT_EQ(profile.username, "coach");
  EXPECT_EQ(profile.country, "");
  EXPECT_FALSE(profile.tosAccepted);
  EXPECT_TRUE(await(client->getEmailVerificationState()).verified);
  EXPECT_FALSE(await(client->isSessionRejected()));

  status = 401;
  EXPECT_EQ(refusalOf(client->getAccountIdentityProfile()),
            "Your session has expired. Sign in again and retry.");
  EXPECT_TRUE(await(client->isSessionRejected()));
  status = 403;
  EXPECT_TRUE(await(client->isSessionRejected()));
  status = 500;
  EXPECT_EQ(refusalOf(client->getAccountIdentityProfile()),
            "Could not load account information (status 500).");
  EXPECT_FALSE(await(client->isSessionRejected()));
}

TEST_F(KratosPeerTest, LogoutForgetsTheTokenEvenWhenTheServerIsUnreachable) {
  ui::testing::RefusedPort refused;
  auto offline = makeClient(refused.url("/kratos"));
  await(session->setToken("tok-2"));
  EXPECT_FALSE(await(offline->isSessionRejected()));  // no answer is not a rejection
  EXPECT_THROW(await(offline->logoutKratos()), ApiNetworkError);
  EXPECT_FALSE(session->hasToken());
  EXPECT_EQ(secrets.count(SecureTokenStore::kTokenKey), 0u);

  await(session->setToken("tok-3"));
  peer.on("/kratos/self-service/logout/api", PeerReply::text("", 204));
  await(client->logoutKratos());
  const auto logout = peer.requestsTo("/kratos/self-service/logout/api");
  ASSERT_EQ(logout.size(), 1u);
  EXPECT_EQ(logout[0].method, "DELETE");
  EXPECT_EQ(logout[0].headers.get("X-Session-Token").value_or(""), "tok-3");
  EXPECT_FALSE(session->hasToken());
}

TEST_F(KratosPeerTest, RegistrationSendsOnlyGivenTraitsAndHoldsTheFirstValidVerification) {
  const Json usernameNode = {{"group", "password"}, {"attributes", {{"name", "traits.username"}}}};
  peer.on("/kratos/self-service/registration/api",
          PeerReply::json(flowBody("r1", "/self-service/registration?flow=r1", {usernameNode}).dump()));
  peer.on("/kratos/self-service/registration", PeerReply::json(R"({"session_token":"reg",
      "continue_with":[{"action":"show_verification_ui","flow":{"id":"not-a-uuid"}},
        {"action":"show_verification_ui","flow":{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",
         "expires_at":"2030-01-02T03:04:05Z"}},
        {"action":"show_verification_ui","flow":{"id":"7c9e6679-7425-40de-944b-e07fc1f90ae7"}}]})"));
  RegistrationProfile profile{.email = "new@x.io", .username = "rookie", .tosAccepted = true};
  const RegistrationChallenge challenge = await(client->startRegistration(profile));
  EXPECT_TRUE(challenge.hasUsernameTrait);
  EXPECT_EQ(challenge.csrfToken, "csrf-r1");
  await(client->submitRegistration(challenge, "secret-pw", "INV1"));

  const auto posts = peer.requestsTo("/kratos/self-service/registration");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].query.at("flow"), "r1");
  const Json body = Json::parse(posts[0].body);
  EXPECT_EQ(body["traits"], Json({{"email", "new@x.io"}, {"username", "rookie"},
                                  {"tosAccepted", true}, {"tosVersion", "1"}}));
  EXPECT_EQ(body["transient_payload"], Json({{"inviteCode", "INV1"}, {"platform", "desktop"}}));
  EXPECT_EQ(session->token(), "reg");
  const auto verification = client->takePendingVerificationFlow();
  ASSERT_TRUE(verification);
  EXPECT_EQ(verification->id, "0F8FAD5B-D9CB-469F-A165-70867728950E");
  EXPECT_EQ(verification->email, "new@x.io");
  EXPECT_TRUE(verification->expiresAt);
  EXPECT_FALSE(client->pendingVerificationFlow());
}

TEST_F(KratosPeerTest, RegistrationRefusalsCarryFieldErrors) {
  peer.on("/kratos/self-service/registration/api",
          PeerReply::json(flowBody("r1", "/self-service/registration?flow=r1").dump()));
  peer.on("/kratos/self-service/registration", PeerReply::json(R"({"id":"r1","ui":{"nodes":[
      {"attributes":{"name":"traits.email","value":"Taken@X.io"},"messages":[]},
      {"attributes":{"name":"password"},"messages":[{"id":4000032,"type":"error","context":{"min_length":8}}]}],
      "messages":[{"id":4000007,"type":"error","context":{"credential_identifier_hint":"taken@x.io"}}]}})",
                                                               400));
  const RegistrationChallenge challenge =
      await(client->startRegistration({.email = "Taken@X.io", .username = "rookie"}));
  try {
    await(client->submitRegistration(challenge, "short", ""));
    ADD_FAILURE() << "no refusal";
  } catch (const KratosFlowError& error) {
    EXPECT_EQ(error.fieldErrors().at("traits.email"), "This e-mail address is already in use.");
    EXPECT_EQ(error.fieldErrors().at("password"), "The password must be at least 8 characters long.");
    EXPECT_TRUE(error.messages().empty());
    EXPECT_EQ(error.text(), "This e-mail address is already in use.");  // first field in node order
  }
  const Json body = Json::parse(peer.requestsTo("/kratos/self-service/registration")[0].body);
  EXPECT_FALSE(body["traits"].contains("username"));  // no username node: transient payload
  EXPECT_EQ(body["transient_payload"]["username"], "rookie");
  EXPECT_FALSE(body["traits"].contains("firstName"));
}

TEST_F(KratosPeerTest, WrongCurrentPasswordIsFiledUnderItsField) {
  await(session->setToken("tok-4"));
  peer.on("/kratos/self-service/login/api", [&](const RecordedRequest& request) {
    EXPECT_EQ(request.query.at("refresh"), "true");
    EXPECT_EQ(request.headers.get("X-Session-Token").value_or(""), "tok-4");
    Json identifier = {{"attributes", {{"name", "identifier"}, {"value", "c@x.io"}}}};
    return PeerReply::json(flowBody("f2", "/self-service/login?flow=f2", {identifier}).dump());
  });
  peer.on("/kratos/self-service/login", PeerReply::json(refusal(4000006).dump(), 400));
  try {
    await(client->confirmCurrentPassword("wrong"));
    ADD_FAILURE() << "no refusal";
  } catch (const KratosFlowError& error) {
    EXPECT_EQ(error.text(), "The current password is incorrect.");
    EXPECT_EQ(error.fieldErrors().at("current_password"), "The current password is incorrect.");
    EXPECT_FALSE(error.errorId());
  }
  const Json body = Json::parse(peer.requestsTo("/kratos/self-service/login")[0].body);
  EXPECT_EQ(body["identifier"], "c@x.io");

  peer.on("/kratos/self-service/login", PeerReply::json(R"({"session_token":"tok-5"})"));
  await(client->confirmCurrentPassword("right"));
  EXPECT_EQ(session->token(), "tok-5");
}

TEST_F(KratosPeerTest, BrowserSignInExchangesTheReturnedCode) {
  const Json oidc = Json::array({
      {{"group", "oidc"}, {"attributes", {{"name", "provider"}, {"value", "google"}}}},
      {{"group", "oidc"}, {"attributes", {{"name", "provider"}, {"value", "google"}}}},
      {{"group", "oidc"}, {"attributes", {{"name", "provider"}, {"value", "bad id"}}}},
      {{"group", "oidc"}, {"attributes", {{"name", "provider"}, {"value", "apple"}, {"disabled", true}}}},
  });
  Json flow = flowBody("s1", "/self-service/login?flow=s1", oidc);
  flow["session_token_exchange_code"] = "init-1";
  peer.on("/kratos/self-service/login/api", PeerReply::json(flow.dump()));
  peer.on("/kratos/self-service/login",
          PeerReply::json(R"({"redirect_browser_to":"https://accounts.example.com/o?x=1"})", 422));
  peer.on("/kratos/sessions/token-exchange", PeerReply::json(R"({"session_token":"social"})"));

  const SocialAuthFlow started = await(client->startSocialAuthFlow(false));
  EXPECT_EQ(started.providers, std::vector<std::string>{"google"});
  EXPECT_EQ(started.returnTo, "http://localhost:43823/?state=s1");
  const auto query = peer.requestsTo("/kratos/self-service/login/api")[0].query;
  EXPECT_EQ(query.at("return_to"), "http://localhost:43823/?state=s1");
  EXPECT_EQ(query.at("return_session_token_exchange_code"), "true");

  browserAnswer = [](const std::string& returnTo) { return returnTo + "&code=ret-7"; };
  EXPECT_TRUE(await(client->completeSocialAuth(started, "google", "")));
  EXPECT_EQ(browserPages, std::vector<std::string>{"https://accounts.example.com/o?x=1"});
  EXPECT_EQ(session->token(), "social");
  const auto exchange = peer.requestsTo("/kratos/sessions/token-exchange");
  ASSERT_EQ(exchange.size(), 1u);
  EXPECT_EQ(exchange[0].query.at("init_code"), "init-1");
  EXPECT_EQ(exchange[0].query.at("return_to_code"), "ret-7");

  // Cancelled in the browser: false, nothing exchanged.
  browserAnswer = nullptr;
  EXPECT_FALSE(await(client->completeSocialAuth(started, "google", "")));

  // Returns to another state, path or port, and unlisted providers, fail before any exchange.
  for (std::string wrong : {"http://localhost:43823/?state=s2&code=x", "http://localhost:43823/x?state=s1&code=x",
                            "http://localhost:43824/?state=s1&code=x"}) {
    SCOPED_TRACE(wrong);
    browserAnswer = [wrong](const std::string&) { return wrong; };
    EXPECT_EQ(refusalOf(client->completeSocialAuth(started, "google", "")),
              "Authentication could not be completed.");
  }
  EXPECT_EQ(refusalOf(client->completeSocialAuth(started, "apple", "")),
            "Authentication could not be completed.");
  EXPECT_EQ(peer.requestsTo("/kratos/sessions/token-exchange").size(), 1u);
}

TEST_F(KratosPeerTest, BrowserRedirectsOnlyToHttpsOrThisMachine) {
  Json flow = flowBody("s1", "/self-service/login?flow=s1",
                       {{{"group", "oidc"}, {"attributes", {{"name", "provider"}, {"value", "google"}}}}});
  flow["session_token_exchange_code"] = "init-1";
  peer.on("/kratos/self-service/login/api", PeerReply::json(flow.dump()));
  const SocialAuthFlow started = await(client->startSocialAuthFlow(false));
  for (const char* target : {"http://10.0.2.2/cb", "http://192.168.1.5/cb", "javascript:alert(1)"}) {
    SCOPED_TRACE(target);
    peer.on("/kratos/self-service/login",
            PeerReply::json(Json({{"redirect_browser_to", target}}).dump(), 422));
    EXPECT_EQ(refusalOf(client->completeSocialAuth(started, "google", "")),
              "Authentication could not be completed.");
  }
  EXPECT_TRUE(browserPages.empty());
}

TEST_F(KratosPeerTest, AccountLinkHoldsTheLoginFlowForThePasswordStep) {
  Json flow = flowBody("s1", "/self-service/login?flow=s1",
                       {{{"group", "oidc"}, {"attributes", {{"name", "provider"}, {"value", "google"}}}}});
  flow["session_token_exchange_code"] = "init-1";
  peer.on("/kratos/self-service/login/api", PeerReply::json(flow.dump()));
  peer.on("/kratos/self-service/login",
          PeerReply::json(R"({"redirect_browser_to":"https://idp.example.com/"})", 422));
  Json linkFlow = flowBody("11111111-2222-3333-4444-555555555555", "/self-service/login?flow=link",
                           {{{"attributes", {{"name", "identifier"}, {"value", "owner@x.io"}}}}});
  peer.on("/kratos/self-service/login/flows", PeerReply::json(linkFlow.dump()));
  browserAnswer = [](const std::string& returnTo) {
    return returnTo + "&flow=11111111-2222-3333-4444-555555555555";
  };
  const SocialAuthFlow started = await(client->startSocialAuthFlow(false));
  try {
    await(client->completeSocialAuth(started, "google", ""));
    ADD_FAILURE() << "no link request";
  } catch (const KratosAccountLinkRequired& link) {
    EXPECT_EQ(link.identifier(), "owner@x.io");
    EXPECT_EQ(link.text(), "This e-mail address is already in use.");
  }
  ASSERT_TRUE(client->pendingLoginFlow());
  EXPECT_EQ((*client->pendingLoginFlow())["session_token_exchange_code"], "init-1");

  // The password sign-in runs on the held flow without asking for a new one.
  const auto flowStarts = peer.requestsTo("/kratos/self-service/login/api").size();
  peer.on("/kratos/self-service/login", PeerReply::json(R"({"session_token":"linked"})"));
  await(client->signInWithPassword("owner@x.io", "pw"));
  EXPECT_EQ(peer.requestsTo("/kratos/self-service/login/api").size(), flowStarts);
  EXPECT_EQ(peer.requestsTo("/kratos/self-service/login").back().query.at("flow"), "link");
  EXPECT_FALSE(client->pendingLoginFlow());
  EXPECT_EQ(session->token(), "linked");
}

}  // namespace
}  // namespace hf
