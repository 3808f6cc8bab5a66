// WebSocket connections and the connector interface that opens them. Code that needs a
// WebSocket takes a WebSocketConnector so tests and later backends can replace the default
// libsoup one (soup_websocket.h). Everything lives on the loop thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/async/cancel_token.h"
#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/net/http_headers.h"

namespace ui {

struct WebSocketMessage {
  enum class Type { text, binary };
  Type type = Type::text;
  std::string data;  // UTF-8 for text, raw bytes for binary

  static WebSocketMessage text(std::string data) { return {Type::text, std::move(data)}; }
  static WebSocketMessage binary(std::string data) { return {Type::binary, std::move(data)}; }
  friend bool operator==(const WebSocketMessage&, const WebSocketMessage&) = default;
};

// How a connection ended: the code and reason of the peer's close frame; without one, the
// code this side closed with after a failure (1009 for a message above the limit, 1002 for
// a protocol error), else 1006 (abnormal). The reason is then empty.
struct WebSocketClose {
  int code = 0;
  std::string reason;
  friend bool operator==(const WebSocketClose&, const WebSocketClose&) = default;
};

inline constexpr int kWebSocketCloseNormal = 1000;
inline constexpr int kWebSocketCloseGoingAway = 1001;
inline constexpr int kWebSocketCloseAbnormal = 1006;
inline constexpr int kWebSocketCloseTooBig = 1009;

// 16 MiB: the default ceiling of one incoming message.
inline constexpr std::size_t kDefaultMaxWebSocketMessageBytes = std::size_t{16} << 20;

// An open WebSocket connection. Shared by its users; destroying the last handle of an open
// connection closes it with 1001 (going away).
class WebSocket {
 public:
  enum class State { open, closing, closed };

  virtual ~WebSocket() = default;

  // The incoming messages, in order. A single-subscription stream: messages are buffered
  // until it is listened to. Failures (a message above the size limit, a protocol error, a
  // lost connection) arrive as NetError before the end; the stream ends when the connection
  // is closed.
  virtual Stream<WebSocketMessage> messages() const = 0;
  // Completes once the connection is closed, for whatever reason; never fails.
  virtual Future<WebSocketClose> closed() const = 0;

  // Queues a message. Throws NetError::Kind::closed unless the state is open.
  virtual void send(WebSocketMessage message) = 0;
  void sendText(std::string text) { send(WebSocketMessage::text(std::move(text))); }
  void sendBinary(std::string bytes) { send(WebSocketMessage::binary(std::move(bytes))); }

  // Starts the closing handshake (codes 1000 or 3000-4999; `reason` at most 123 bytes).
  // Does nothing unless open. closed() reports the peer's answer.
  virtual void close(int code = kWebSocketCloseNormal, std::string reason = {}) = 0;

  virtual State state() const = 0;
  // The subprotocol the server chose, or empty.
  virtual std::string protocol() const = 0;
};

struct WebSocketRequest {
  std::string url;  // ws, wss, http or https
  HttpHeaders headers;
  std::vector<std::string> protocols;  // offered subprotocols, in order of preference
  std::string origin;                  // sent as Origin when not empty
  // An incoming message above this fails the stream with NetError::Kind::tooLarge and
  // closes the connection with 1009.
  std::size_t maxMessageBytes = kDefaultMaxWebSocketMessageBytes;
};

// Opens WebSocket connections. Lives on the loop thread.
class WebSocketConnector {
 public:
  virtual ~WebSocketConnector() = default;

  // Completes with the open connection once the handshake succeeded. Fails with NetError:
  // connection failures as for HTTP, protocol (with httpStatus()) when the server answers
  // the upgrade with anything else, cancelled when `cancel` fires first.
  virtual Future<std::shared_ptr<WebSocket>> connect(WebSocketRequest request,
                                                     CancelToken cancel = CancelToken()) = 0;
};

}  // namespace ui
