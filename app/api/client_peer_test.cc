// The request core against a real HTTP peer on 127.0.0.1, with the faults a game server and
// its network produce.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/client.h"
#include "app/api/read_failures.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;
using ui::testing::LocalPeer;
using ui::testing::PeerReply;
using namespace std::chrono_literals;

class ApiClientPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSession_ = setSessionSource([this] { return session_; });
  }
  void TearDown() override { setSessionSource(std::move(previousSession_)); }

  std::shared_ptr<ApiClient> clientFor(const std::string& origin, std::size_t maxBytes = 1 << 20) {
    ApiClientOptions options;
    options.baseAddress = origin;
    options.accessHeaders = {{"CF-Access-Client-Secret", "sekret"}};
    options.maxResponseBytes = maxBytes;
    return ApiClient::create(std::move(options));
  }
  // Runs the call to completion on the real loop; returns its failure (null on success).
  std::exception_ptr failureOf(ui::Future<Json> call) {
    call.ignore();
    try {
      ui::testing::awaitOnRealLoop(call, 5s);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  ui::testing::RealLoop loop_;
  LocalPeer peer_;
  SessionSnapshot session_{.token = "tok-1", .generation = 4};
  SessionSource previousSession_;
};

TEST_F(ApiClientPeerTest, RoundTripsAnAuthenticatedRequest) {
  peer_.on("/team/GetTeamIdentity", PeerReply::json(R"({"response":{"name":"Hoopers"}})"));
  auto client = clientFor(peer_.origin());
  const Json value = ui::testing::awaitOnRealLoop(
      client->post<Json>("/team/GetTeamIdentity", Json{{"teamId", "t1"}}));
  EXPECT_EQ(value, (Json{{"name", "Hoopers"}}));
  ASSERT_EQ(peer_.requests().size(), 1u);
  const auto& seen = peer_.requests()[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, R"({"teamId":"t1"})");
  EXPECT_EQ(seen.headers.get("Authorization"), "Bearer tok-1");
  EXPECT_EQ(seen.headers.get("CF-Access-Client-Secret"), "sekret");
  EXPECT_EQ(seen.headers.get("X-HF-Client-Platform"), "linux");
  EXPECT_EQ(seen.headers.get("X-Request-Once-Id").value_or("").size(), 36u);
}

TEST_F(ApiClientPeerTest, FaultsBecomeTypedErrors) {
  struct Case {
    const char* name;
    PeerReply reply;
    const char* kind;
  };
  std::string huge(2 << 20, 'x');
  const Case cases[] = {
      {"cut body", [] {
         PeerReply r = PeerReply::json(R"({"response":"0123456789012345678901234567890"})");
         r.cutAfter = 10;
         return r;
       }(), "TypeError"},
      {"closed without an answer", [] {
         PeerReply r;
         r.closeWithoutAnswer = true;
         return r;
       }(), "TypeError"},
      {"5xx", PeerReply::text("oops", 502), "ApiHttpError"},
      {"non-JSON body", PeerReply::text("<html>maintenance</html>"), "Error"},
      {"huge body", PeerReply::json(R"({"response":")" + huge + R"("})"), "Error"},
  };
  auto client = clientFor(peer_.origin());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.on("/a/B", c.reply);
    const auto error = failureOf(client->post<Json>("/a/B"));
    ASSERT_TRUE(error);
    EXPECT_EQ(errorKindName(error), c.kind);
  }
}

TEST_F(ApiClientPeerTest, EnvelopeWithNeitherKeyGivesNull) {
  peer_.on("/a/B", PeerReply::json(R"({"unexpected":true})"));
  auto client = clientFor(peer_.origin());
  EXPECT_TRUE(ui::testing::awaitOnRealLoop(client->post<Json>("/a/B")).is_null());
}

TEST_F(ApiClientPeerTest, RefusedConnectionIsANetworkFailure) {
  ui::testing::RefusedPort refused;
  auto client = clientFor("http://127.0.0.1:" + std::to_string(refused.port()));
  const auto error = failureOf(client->post<Json>("/a/B"));
  EXPECT_TRUE(errorAs<ApiNetworkError>(error));
  EXPECT_EQ(describeFailure(error).substr(0, 45), "The server could not be reached (no response)");
}

TEST_F(ApiClientPeerTest, AnAnswerAfterTheTimeOutIsIgnored) {
  PeerReply late = PeerReply::json(R"({"response":1})");
  late.delay = 600ms;
  peer_.on("/a/Slow", late);
  auto client = clientFor(peer_.origin());
  const auto error =
      failureOf(client->post<Json>("/a/Slow", {}, {.privacy = ApiPrivacy{.timeout = 150ms}}));
  EXPECT_TRUE(errorAs<ApiTimeoutError>(error));
  loop_.runFor(700ms);  // the late answer arrives (or is abandoned) without effect
}

TEST_F(ApiClientPeerTest, UnauthorizedAndUnavailableListenersAreTold) {
  std::vector<std::int64_t> generations;
  int unavailable = 0;
  auto client = clientFor(peer_.origin());
  auto a = client->addUnauthorizedListener(
      [&](const ApiUnauthorizedEvent& e) { generations.push_back(e.sessionGeneration); });
  auto b = client->addServerUnavailableListener([&] { ++unavailable; });
  peer_.on("/user/GetMe", PeerReply::json(R"({"message":"Sign in"})", 401));
  peer_.on("/team/GetNextMatch",
           PeerReply::json(R"({"error":{"code":"GameServerUnavailable","description":"Down"}})"));
  EXPECT_EQ(errorAs<ApiHttpError>(failureOf(client->post<Json>("/user/GetMe")))->message(),
            "Sign in");
  EXPECT_EQ(errorAs<ApiError>(failureOf(client->post<Json>("/team/GetNextMatch")))->code,
            "GameServerUnavailable");
  loop_.runFor(10ms);
  EXPECT_EQ(generations, std::vector<std::int64_t>{4});
  EXPECT_EQ(unavailable, 1);
}

TEST_F(ApiClientPeerTest, UploadsAMultipartFileField) {
  peer_.on("/sportcity/UploadCourtArtwork", PeerReply::json(R"({"response":{"url":"u"}})"));
  auto client = clientFor(peer_.origin());
  ApiMultipartBody upload;
  upload.fields = {{"TeamId", "t1"}};
  upload.files.push_back({.bytes = "\x89PNG", .fileName = "court.png", .contentType = "image/png"});
  ui::testing::awaitOnRealLoop(client->post<Json>("/sportcity/UploadCourtArtwork", upload));
  const auto& seen = peer_.requests().back();
  EXPECT_NE(seen.headers.get("Content-Type").value_or("").find("multipart/form-data"),
            std::string::npos);
  ASSERT_EQ(seen.multipart.size(), 2u);
  EXPECT_EQ(seen.multipart[0].name, "TeamId");
  EXPECT_EQ(seen.multipart[1].name, "File");
  EXPECT_EQ(seen.multipart[1].fileName, "court.png");
  EXPECT_EQ(seen.multipart[1].value, "\x89PNG");
}

TEST_F(ApiClientPeerTest, CredentialsDoNotFollowARedirectToAnotherOrigin) {
  LocalPeer elsewhere;
  elsewhere.on("/landing", PeerReply::json(R"({"response":"moved"})"));
  peer_.on("/a/Moved", PeerReply::redirect(307, elsewhere.url("/landing")));
  auto client = clientFor(peer_.origin());
  EXPECT_EQ(ui::testing::awaitOnRealLoop(client->post<Json>("/a/Moved")), Json("moved"));
  ASSERT_EQ(elsewhere.requests().size(), 1u);
  const auto& seen = elsewhere.requests()[0].headers;
  EXPECT_FALSE(seen.contains("Authorization"));
  EXPECT_FALSE(seen.contains("CF-Access-Client-Secret"));
}

}  // namespace
}  // namespace hf
