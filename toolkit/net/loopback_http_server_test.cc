#include "toolkit/net/loopback_http_server.h"

#include <gtest/gtest.h>

#include <chrono>

#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_http_transport.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"
#include "toolkit/testing/uncaught_errors.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::awaitOnRealLoop;

class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  HttpResponse get(const std::string& url) { return awaitOnRealLoop(http.send({.url = url})); }

  testing::RealLoop real;
  LoopbackHttpServer server;
  SoupHttpTransport http;
};

TEST_F(LoopbackHttpServerTest, ListensOnlyOn127001) {
  server.addRoute("/", [](HttpServerRequest) { return HttpServerResponse::text(200, "hi"); });
  EXPECT_EQ(server.origin(), "http://127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(get(server.origin() + "/").body, "hi");
  // 127.0.0.2 is loopback too: a socket bound to any address would accept it.
  for (const std::string host : {"127.0.0.2", "[::1]"}) {
    SCOPED_TRACE(host);
    try {
      get("http://" + host + ":" + std::to_string(server.port()) + "/");
      ADD_FAILURE() << "answered on " << host;
    } catch (const NetError& error) {
      EXPECT_EQ(error.kind(), NetError::Kind::connectionRefused) << error.what();
    }
  }
}

TEST_F(LoopbackHttpServerTest, GivenPortAndBusyPort) {
  const std::uint16_t port = server.port();
  testing::RefusedPort busy;
  try {
    LoopbackHttpServer clash(busy.port());
    ADD_FAILURE() << "listened on a bound port";
  } catch (const NetError& error) {
    EXPECT_EQ(error.kind(), NetError::Kind::addressInUse) << error.what();
  }
  LoopbackHttpServer again(0);
  EXPECT_NE(again.port(), port);
}

TEST_F(LoopbackHttpServerTest, RoutesByLongestPathWithSyncAndAsyncHandlers) {
  server.addRoute("/", [](HttpServerRequest r) { return HttpServerResponse::text(200, "root " + r.path); });
  server.addRoute("/api", [](HttpServerRequest r) -> Future<HttpServerResponse> {
    co_await delayed(20ms);
    HttpServerResponse response = HttpServerResponse::text(202, r.method + " " + r.path + " " + r.body);
    response.headers.add("X-Query", r.query["q"]);
    co_return response;
  });
  EXPECT_EQ(get(server.origin() + "/other").body, "root /other");
  HttpResponse api = awaitOnRealLoop(
      http.send({.method = "POST", .url = server.origin() + "/api/teams?q=x%20y", .body = "b"}));
  EXPECT_EQ(api.status, 202);
  EXPECT_EQ(api.body, "POST /api/teams b");
  EXPECT_EQ(api.headers.get("X-Query"), "x y");

  server.removeRoute("/");
  EXPECT_EQ(get(server.origin() + "/other").status, 404);
}

TEST_F(LoopbackHttpServerTest, FailingHandlerAnswers500AndReportsTheError) {
  testing::UncaughtErrors uncaught;
  server.addRoute("/sync", [](HttpServerRequest) -> HttpServerResponse {
    throw std::runtime_error("sync broke");
  });
  server.addRoute("/async", [](HttpServerRequest) -> Future<HttpServerResponse> {
    co_await delayed(1ms);
    throw std::runtime_error("async broke");
  });
  EXPECT_EQ(get(server.origin() + "/sync").status, 500);
  EXPECT_EQ(get(server.origin() + "/async").status, 500);
  EXPECT_EQ(uncaught.messages(), (std::vector<std::string>{"sync broke", "async broke"}));
}

TEST_F(LoopbackHttpServerTest, AnswerForADisconnectedClientIsDropped) {
  Completer<HttpServerResponse> answer;
  server.addRoute("/wait", [answer](HttpServerRequest) { return answer.future(); });
  CancelToken cancel;
  auto pending = http.send({.url = server.origin() + "/wait"}, cancel);
  real.runFor(50ms);
  cancel.cancel();
  EXPECT_THROW(awaitOnRealLoop(pending), NetError);
  real.runFor(50ms);
  answer.complete(HttpServerResponse::text(200, "too late"));
  real.runFor(20ms);
  server.addRoute("/next", [](HttpServerRequest) { return HttpServerResponse::text(200, "next"); });
  EXPECT_EQ(get(server.origin() + "/next").body, "next");
}

}  // namespace
}  // namespace ui
