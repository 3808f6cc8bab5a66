#include "toolkit/net/soup_websocket.h"

#include <gtest/gtest.h>

#include "toolkit/net/net_error.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace ui {
namespace {

using testing::awaitOnRealLoop;
using testing::LocalPeer;
using testing::PeerWebSocketScript;

// Everything a client socket delivered.
struct Received {
  std::vector<WebSocketMessage> messages;
  std::vector<std::exception_ptr> errors;
  bool done = false;
};

class SoupWebSocketTest : public ::testing::Test {
 protected:
  std::shared_ptr<WebSocket> connect(WebSocketRequest request) {
    auto socket = awaitOnRealLoop(connector.connect(std::move(request)));
    subscription = socket->messages().listen(
        [this](const WebSocketMessage& m) { received.messages.push_back(m); },
        [this](std::exception_ptr e) { received.errors.push_back(e); },
        [this] { received.done = true; });
    return socket;
  }

  NetError connectFailure(WebSocketRequest request) {
    try {
      awaitOnRealLoop(connector.connect(std::move(request)));
    } catch (const NetError& error) {
      return error;
    }
    ADD_FAILURE() << "connected";
    return NetError(NetError::Kind::other, "none");
  }

  bool waitFor(std::function<bool()> predicate) {
    return testing::runLoopUntil(real.loop(), predicate);
  }

  static NetError::Kind kindOf(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const NetError& e) {
      return e.kind();
    } catch (...) {
      return NetError::Kind::other;
    }
  }

  testing::RealLoop real;
  LocalPeer peer;
  SoupWebSocketConnector connector;
  Received received;
  StreamSubscription subscription;
};

TEST_F(SoupWebSocketTest, TextAndBinaryRoundTripWithHeadersAndSubprotocol) {
  peer.onWebSocket("/live", {.protocols = {"hf.v2", "hf.v1"}});
  auto socket = connect({.url = peer.webSocketUrl("/live?room=3"),
                         .headers = {{"X-Session-Token", "s1"}},
                         .protocols = {"hf.v1"}});
  EXPECT_EQ(socket->protocol(), "hf.v1");
  EXPECT_EQ(socket->state(), WebSocket::State::open);

  const std::string bytes("\x00\xff\x10", 3);
  socket->sendText("héllo");
  socket->sendBinary(bytes);
  ASSERT_TRUE(waitFor([&] { return received.messages.size() == 2; }));
  EXPECT_EQ(received.messages[0], WebSocketMessage::text("héllo"));
  EXPECT_EQ(received.messages[1], WebSocketMessage::binary(bytes));
  ASSERT_EQ(peer.webSockets().size(), 1u);
  EXPECT_EQ(peer.webSockets()[0]->received, received.messages);
  EXPECT_EQ(peer.webSockets()[0]->upgradeHeaders.get("X-Session-Token"), "s1");
}

TEST_F(SoupWebSocketTest, ClientCloseReportsTheCodeAndReasonBothWays) {
  peer.onWebSocket("/live", {});
  auto socket = connect({.url = peer.webSocketUrl("/live")});
  socket->close(4000, "switching teams");
  EXPECT_EQ(awaitOnRealLoop(socket->closed()), (WebSocketClose{4000, "switching teams"}));
  ASSERT_TRUE(waitFor([&] { return received.done && peer.webSockets()[0]->closed; }));
  EXPECT_EQ(*peer.webSockets()[0]->closed, (WebSocketClose{4000, "switching teams"}));
  EXPECT_TRUE(received.errors.empty());
  EXPECT_EQ(socket->state(), WebSocket::State::closed);
  try {
    socket->sendText("late");
    ADD_FAILURE() << "sent on a closed socket";
  } catch (const NetError& error) {
    EXPECT_EQ(error.kind(), NetError::Kind::closed);
  }
}

TEST_F(SoupWebSocketTest, PeerCloseAfterScriptedFrames) {
  peer.onWebSocket("/live", {.greeting = {WebSocketMessage::text(R"({"type":"hello"})"),
                                          WebSocketMessage::binary("\x01")},
                             .closeAfterGreeting = WebSocketClose{4401, "session expired"}});
  auto socket = connect({.url = peer.webSocketUrl("/live")});
  EXPECT_EQ(awaitOnRealLoop(socket->closed()), (WebSocketClose{4401, "session expired"}));
  ASSERT_TRUE(waitFor([&] { return received.done; }));
  EXPECT_EQ(received.messages.size(), 2u);
  EXPECT_TRUE(received.errors.empty());
}

TEST_F(SoupWebSocketTest, DroppedConnectionIsAnErrorThenAnAbnormalClose) {
  peer.onWebSocket("/live", {.greeting = {WebSocketMessage::text("bye")}, .dropAfterGreeting = true});
  auto socket = connect({.url = peer.webSocketUrl("/live")});
  EXPECT_EQ(awaitOnRealLoop(socket->closed()).code, kWebSocketCloseAbnormal);
  ASSERT_TRUE(waitFor([&] { return received.done; }));
  EXPECT_EQ(received.messages, std::vector<WebSocketMessage>{WebSocketMessage::text("bye")});
  ASSERT_EQ(received.errors.size(), 1u);
  EXPECT_EQ(kindOf(received.errors[0]), NetError::Kind::connectionLost);
}

TEST_F(SoupWebSocketTest, MessagesAboveLibsoupsDefaultAreAcceptedUpToTheLimit) {
  const std::string big(512 * 1024, 'q');  // four times libsoup's default limit
  peer.onWebSocket("/live", {});
  auto socket = connect({.url = peer.webSocketUrl("/live")});
  socket->sendBinary(big);
  ASSERT_TRUE(waitFor([&] { return !received.messages.empty(); }));
  EXPECT_EQ(received.messages[0].data.size(), big.size());
  EXPECT_TRUE(received.errors.empty());
}

TEST_F(SoupWebSocketTest, MessageAboveTheLimitFailsTheStreamAndCloses) {
  peer.onWebSocket("/live", {.greeting = {WebSocketMessage::binary(std::string(300 * 1024, 'z'))}});
  auto socket = connect({.url = peer.webSocketUrl("/live"), .maxMessageBytes = 256 * 1024});
  ASSERT_TRUE(waitFor([&] { return received.done; }));
  EXPECT_TRUE(received.messages.empty());
  ASSERT_EQ(received.errors.size(), 1u);
  EXPECT_EQ(kindOf(received.errors[0]), NetError::Kind::tooLarge);
  EXPECT_EQ(awaitOnRealLoop(socket->closed()).code, kWebSocketCloseTooBig);
}

TEST_F(SoupWebSocketTest, FailedConnects) {
  testing::RefusedPort refused;
  EXPECT_EQ(connectFailure({.url = "ws://127.0.0.1:" + std::to_string(refused.port()) + "/x"}).kind(),
            NetError::Kind::connectionRefused);

  peer.on("/plain", testing::PeerReply::json(R"({"error":"unauthorized"})", 401));
  NetError refusedHandshake = connectFailure({.url = peer.webSocketUrl("/plain")});
  EXPECT_EQ(refusedHandshake.kind(), NetError::Kind::protocol);
  EXPECT_EQ(refusedHandshake.httpStatus(), 401);
  EXPECT_STREQ(refusedHandshake.what(),
               ("Protocol error (" + peer.webSocketUrl("/plain") +
                "): the server answered the WebSocket handshake with HTTP 401 Unauthorized")
                   .c_str());

  CancelToken cancel;
  cancel.cancel();
  peer.onWebSocket("/live", {});
  try {
    awaitOnRealLoop(connector.connect({.url = peer.webSocketUrl("/live")}, cancel));
    ADD_FAILURE() << "connected";
  } catch (const NetError& error) {
    EXPECT_EQ(error.kind(), NetError::Kind::cancelled);
  }
}

}  // namespace
}  // namespace ui
