#include "app/api/client.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/read_failures.h"
#include "app/api/request_activity.h"

namespace hf {
namespace {

using hf::testing::FakeHttpTransport;
using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class ApiClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSession_ = setSessionSource([this] { return session_; });
  }
  void TearDown() override { setSessionSource(std::move(previousSession_)); }

  template <class T>
  static const T& failureOf(const ui::Future<Json>& f) {
    f.ignore();
    EXPECT_TRUE(f.hasError());
    const T* error = errorAs<T>(f.errorOrNull());
    if (!error) {
      ADD_FAILURE() << "unexpected failure: " << describeFailure(f.errorOrNull());
      static const T* none = nullptr;
      return *none;
    }
    return *error;
  }

  SessionSnapshot session_{.token = "tok-1", .generation = 7, .userId = "u1", .country = "SE"};
  SessionSource previousSession_;
  std::shared_ptr<FakeHttpTransport> http_ = std::make_shared<FakeHttpTransport>();
  std::shared_ptr<ApiClient> client_ = testing::makeTestClient(
      http_, {{"CF-Access-Client-Id", "id.access"}, {"CF-Access-Client-Secret", "sekret"}});
};

TEST_F(ApiClientTest, SendsAnAuthenticatedJsonPostWithAFreshOnceId) {
  std::vector<std::int64_t> requestTimes;
  auto listening = client_->addRequestListener([&](std::int64_t at) { requestTimes.push_back(at); });
  const auto activityBefore = currentRequestActivityId();

  auto first = client_->post<Json>("/team/GetTeamIdentity", Json{{"teamId", "t1"}});
  auto second = client_->post<Json>("/team/SetName", Json{{"name", "A"}},
                                    {.headers = {{"x-request-once-id", "caller-id"}}});
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);
  const ui::HttpRequest& sent = http_->requests[0]->request;
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "http://127.0.0.1:4010/team/GetTeamIdentity");
  EXPECT_EQ(sent.body, R"({"teamId":"t1"})");
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer tok-1");
  EXPECT_EQ(sent.headers.get("X-HF-User-Id"), "u1");
  EXPECT_EQ(sent.headers.get("X-HF-Country"), "SE");
  EXPECT_EQ(sent.headers.get("CF-Access-Client-Secret"), "sekret");
  // Access headers are dropped if a redirect leaves the API's origin.
  EXPECT_EQ(sent.credentialHeaders,
            (std::vector<std::string>{"CF-Access-Client-Id", "CF-Access-Client-Secret"}));
  const std::string onceId = sent.headers.get("X-Request-Once-Id").value_or("");
  EXPECT_EQ(onceId.size(), 36u);
  EXPECT_EQ(onceId[14], '4');
  EXPECT_EQ(http_->requests[1]->request.headers.getAll("X-Request-Once-Id"),
            std::vector<std::string>{"caller-id"});

  EXPECT_EQ(requestActivity().activeCount(), 2);
  http_->answer(200, R"({"response":{"name":"Hoopers"}})");
  http_->answer(200, R"({"response":null})");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(first.peek(), (Json{{"name", "Hoopers"}}));
  EXPECT_TRUE(second.peek().is_null());
  EXPECT_EQ(requestActivity().activeCount(), 0);
  EXPECT_EQ(currentRequestActivityId(), activityBefore + 2);
  EXPECT_EQ(requestTimes, (std::vector<std::int64_t>{1704067200000, 1704067200000}));

  // Every call gets its own once-id.
  auto third = client_->post<void>("/team/SetName", Json{{"name", "B"}});
  fakeLoop().flushMicrotasks();
  EXPECT_NE(http_->requests[2]->request.headers.get("X-Request-Once-Id"), onceId);
  http_->answer(200, "");
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(third.isCompleted() && !third.hasError());
}

TEST_F(ApiClientTest, TurnsAnswersIntoValuesOrTypedErrors) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    std::optional<Json> value;  // set: success
    const char* kind;           // errorKindName of the failure
    std::string text;           // describeFailure without the details parts
    std::optional<int> apiStatus;
    std::optional<std::int64_t> retryMs;
  };
  const Case cases[] = {
      {"empty body", 200, "", Json(), "", "", {}, {}},
      {"list body", 200, "[1,2]", Json(), "", "", {}, {}},
      {"number body", 200, "42", Json(), "", "", {}, {}},
      {"neither key", 200, R"({"other":1})", Json(), "", "", {}, {}},
      {"retry hint truncated", 200, R"({"error":{"code":"Retry","retryInMilliseconds":1500.7}})",
       std::nullopt, "ApiError", "Retry: Retry", {}, 1500},
      {"text retry hint dropped", 200, R"({"error":{"code":"Retry","retryInMilliseconds":"9"}})",
       std::nullopt, "ApiError", "Retry: Retry", {}, {}},
      {"error with a null code still counts", 200, R"({"error":{"code":null}})", std::nullopt,
       "ApiError", "", {}, {}},
      {"not JSON", 200, "<html>", std::nullopt, "Error",
       "The game API returned an invalid response.", {}, {}},
      {"error code with status", 409, R"({"error":{"code":"TacticChanged","description":"Reload"}})",
       std::nullopt, "ApiError", "TacticChanged: Reload", 409, {}},
      {"empty code is an http error", 500, R"({"error":{"code":""}})", std::nullopt,
       "ApiHttpError", "ApiHttpError: Request failed (500)", {}, {}},
      {"message text", 404, R"({"message":"No such team"})", std::nullopt, "ApiHttpError",
       "ApiHttpError: No such team", {}, {}},
      {"5xx without body", 503, "", std::nullopt, "ApiHttpError",
       "ApiHttpError: Request failed (503)", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = client_->post<Json>("/team/GetNextMatch", Json::object());
    result.ignore();  // inspected below
    fakeLoop().flushMicrotasks();
    http_->answer(c.status, c.body);
    fakeLoop().flushMicrotasks();
    ASSERT_TRUE(result.isCompleted());
    if (c.value) {
      EXPECT_EQ(result.peek(), *c.value);
      continue;
    }
    result.ignore();
    const auto error = result.errorOrNull();
    ASSERT_TRUE(error);
    EXPECT_EQ(errorKindName(error), c.kind);
    const std::string described = describeFailure(error);
    EXPECT_EQ(described.substr(0, c.text.size()), c.text);
    const auto details = errorDetailsOf(error);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->status, c.status);
    EXPECT_EQ(details->url, "http://127.0.0.1:4010/team/GetNextMatch");
    EXPECT_EQ(details->responseText, c.body);
    if (const auto* api = errorAs<ApiError>(error)) {
      EXPECT_EQ(api->status, c.apiStatus);
      EXPECT_EQ(api->retryInMilliseconds, c.retryMs);
    }
  }
}

TEST_F(ApiClientTest, TimesOutAfterTwelveSecondsAndIgnoresALateAnswer) {
  auto slow = client_->post<Json>("/a/B");
  slow.ignore();
  auto patient = client_->post<Json>("/a/C", {}, {.privacy = ApiPrivacy{.timeout = 30s}});
  fakeLoop().flushMicrotasks();
  fakeLoop().elapse(12s);
  ASSERT_TRUE(slow.isCompleted());
  EXPECT_FALSE(patient.isCompleted());
  EXPECT_EQ(failureOf<ApiTimeoutError>(slow).message(),
            "The game services are temporarily unavailable. Please try again.");
  EXPECT_TRUE(http_->requests[0]->cancelled);  // the transport abandoned the request
  http_->answer(200, R"({"response":1})");     // the patient one
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(patient.peek(), Json(1));
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
}

TEST_F(ApiClientTest, CancellingAbortsOnlyWhileNoAnswerArrived) {
  TransportCancel cancel;
  auto call = client_->post<Json>("/a/B", {}, {.cancel = cancel});
  call.ignore();
  TransportCancel late;
  auto answered = client_->post<Json>("/a/C", {}, {.cancel = late});
  fakeLoop().flushMicrotasks();
  cancel.cancel();
  fakeLoop().flushMicrotasks();
  failureOf<ApiAbortError>(call);
  http_->answer(200, R"({"response":2})");
  fakeLoop().flushMicrotasks();
  late.cancel();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(answered.peek(), Json(2));

  TransportCancel already;
  already.cancel();
  auto never = client_->post<Json>("/a/D", {}, {.cancel = already});
  never.ignore();
  fakeLoop().flushMicrotasks();
  failureOf<ApiAbortError>(never);
}

TEST_F(ApiClientTest, UnauthorizedListenersHearEach401WithTheGenerationAtSendTime) {
  std::vector<std::int64_t> generations;
  auto s = client_->addUnauthorizedListener(
      [&](const ApiUnauthorizedEvent& e) { generations.push_back(e.sessionGeneration); });
  auto first = client_->post<Json>("/user/GetMe");
  first.ignore();
  fakeLoop().flushMicrotasks();
  session_.generation = 8;  // a new session while the first request is in flight
  auto second = client_->post<Json>("/user/GetMe");
  second.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(401, "");
  http_->answer(401, R"({"error":{"code":"Unauthorized"}})");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(failureOf<ApiHttpError>(first).status, 401);
  EXPECT_EQ(*failureOf<ApiError>(second).status, 401);
  EXPECT_EQ(generations, (std::vector<std::int64_t>{7, 8}));
}

TEST_F(ApiClientTest, GameServerUnavailableTellsItsListenersBeforeFailing) {
  int told = 0;
  auto s = client_->addServerUnavailableListener([&] { ++told; });
  auto call = client_->post<Json>("/team/GetNextMatch");
  call.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(503, R"({"error":{"code":"GameServerUnavailable","description":"Maintenance"}})");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(failureOf<ApiError>(call).code, "GameServerUnavailable");
  EXPECT_EQ(told, 1);
}

TEST_F(ApiClientTest, RecognisesTheGatewayRedirect) {
  auto call = client_->post<Json>("/team/GetNextMatch");
  call.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(200, "<html>sign in</html>", "https://team.gateway.example/cdn-cgi/access/login");
  fakeLoop().flushMicrotasks();
  const ApiError& error = failureOf<ApiError>(call);
  EXPECT_EQ(error.code, "CloudflareAccessRequired");
  EXPECT_EQ(error.status, std::nullopt);
  // A redirect within the API, or to a host that merely contains the domain, is not it.
  auto other = client_->post<Json>("/team/GetNextMatch");
  fakeLoop().flushMicrotasks();
  http_->answer(200, R"({"response":3})", "https://gateway.example.evil.test/x");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(other.peek(), Json(3));
}

TEST_F(ApiClientTest, DiagnosticsCutLongBodiesAndRedactPrivateCalls) {
  const std::string exactly2000 = std::string(1992, 'a');  // {"k":"…"} adds 8
  auto whole = client_->post<Json>("/a/B", Json{{"k", exactly2000}});
  auto cut = client_->post<Json>("/a/B", Json{{"k", exactly2000 + "b"}});
  auto secret = client_->post<Json>("/developer/CreatePersonalToken", Json{{"name", "cli"}},
                                    {.privacy = ApiPrivacy{.redact = true}});
  for (const auto& f : {whole, cut, secret}) f.ignore();
  fakeLoop().flushMicrotasks();
  for (int i = 0; i < 3; ++i) http_->answer(500, R"({"secret":"abc"})");
  fakeLoop().flushMicrotasks();
  whole.ignore();
  cut.ignore();
  secret.ignore();
  EXPECT_EQ(errorDetailsOf(whole.errorOrNull())->requestText->size(), 2000u);
  EXPECT_TRUE(*errorDetailsOf(cut.errorOrNull())->requestText ==
              R"({"k":")" + exactly2000 + "b\"\u2026");
  const auto redacted = errorDetailsOf(secret.errorOrNull());
  EXPECT_EQ(redacted->requestText, std::nullopt);
  EXPECT_EQ(redacted->responseText, std::nullopt);
  EXPECT_EQ(redacted->status, 500);
  EXPECT_TRUE(redacted->requestOnceId.has_value());
}

TEST_F(ApiClientTest, DecodersRunInsideTheCall) {
  auto name = client_->post<std::string>(
      "/team/GetTeamIdentity", {},
      {.decode = [](const Json& v) { return v.at("name").get<std::string>(); }});
  auto broken = client_->post<std::string>(
      "/team/GetTeamIdentity", {},
      {.decode = [](const Json&) -> std::string { throw std::runtime_error("bad record"); }});
  broken.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(200, R"({"response":{"name":"Hoopers"}})");
  http_->answer(200, R"({"response":{}})");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(name.peek(), "Hoopers");
  broken.ignore();
  EXPECT_EQ(describeFailure(broken.errorOrNull()).substr(0, 25), "runtime_error: bad record");
}

TEST_F(ApiClientTest, RejectsBaseAddressesThatCouldLeakCredentials) {
  for (const char* base : {"http://api.example.com", "https://api.example.com/v1", ""}) {
    SCOPED_TRACE(base);
    ApiClientOptions options;
    options.baseAddress = base;
    options.http = http_;
    EXPECT_THROW(ApiClient::create(options), std::invalid_argument);
  }
}

TEST(IsTruthy, FollowsTheLanguageRules) {
  EXPECT_FALSE(isTruthy(Json()));
  EXPECT_FALSE(isTruthy(Json(false)));
  EXPECT_FALSE(isTruthy(Json("")));
  EXPECT_FALSE(isTruthy(Json(0)));
  EXPECT_FALSE(isTruthy(Json(std::nan(""))));
  EXPECT_TRUE(isTruthy(Json("0")));
  EXPECT_TRUE(isTruthy(Json::array()));
  EXPECT_TRUE(isTruthy(Json(-1.5)));
}

}  // namespace
}  // namespace hf
