// A scripted HTTP and WebSocket peer on 127.0.0.1 for network tests (on LoopbackHttpServer).
// Routes answer with a status, headers and body, or act out faults: a late answer (real
// timers), a body cut mid-way, a connection closed without an answer, redirects. Every
// request is recorded for assertions. WebSocket routes echo, send scripted frames, close
// with a code or drop the connection. Lives on the loop thread of a RealLoop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/duration.h"
#include "toolkit/net/http_headers.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/loopback_http_server.h"
#include "toolkit/net/websocket.h"

namespace ui::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  HttpHeaders headers;
  std::string body;
  // The fields of a multipart/form-data body, parsed.
  std::vector<MultipartForm::Field> multipart;
};

struct PeerReply {
  int status = 200;
  HttpHeaders headers;
  std::string body;
  Duration delay{0};                     // real time before answering
  std::optional<std::size_t> cutAfter;   // send the head and this many body bytes, then close
  bool closeWithoutAnswer = false;

  static PeerReply json(std::string body, int status = 200);
  static PeerReply text(std::string body, int status = 200);
  static PeerReply redirect(int status, std::string location);
};

struct PeerWebSocketScript {
  bool echo = true;                          // answer each message with the same message
  std::vector<WebSocketMessage> greeting;    // sent right after the handshake
  std::optional<WebSocketClose> closeAfterGreeting;
  bool dropAfterGreeting = false;            // cut the TCP connection without a close frame
  std::vector<std::string> protocols;
  std::size_t maxMessageBytes = kDefaultMaxWebSocketMessageBytes;
};

// What the peer saw on one WebSocket connection.
struct PeerWebSocketLog {
  std::vector<WebSocketMessage> received;
  std::optional<WebSocketClose> closed;
  HttpHeaders upgradeHeaders;
};

class LocalPeer {
 public:
  LocalPeer();
  ~LocalPeer();
  LocalPeer(const LocalPeer&) = delete;
  LocalPeer& operator=(const LocalPeer&) = delete;

  std::uint16_t port() const;
  std::string origin() const;                     // http://127.0.0.1:<port>
  std::string url(const std::string& path) const;  // origin + path
  std::string webSocketUrl(const std::string& path) const;  // ws://127.0.0.1:<port> + path

  // Answers requests to exactly `path` (others below it get 404) with `reply`, or with what
  // `script` makes of the recorded request.
  void on(const std::string& path, PeerReply reply);
  void on(const std::string& path, std::function<PeerReply(const RecordedRequest&)> script);
  void onWebSocket(const std::string& path, PeerWebSocketScript script);

  // Every request, in arrival order.
  const std::vector<RecordedRequest>& requests() const { return requests_; }
  std::vector<RecordedRequest> requestsTo(const std::string& path) const;
  // One entry per accepted WebSocket connection, in order.
  const std::vector<std::shared_ptr<PeerWebSocketLog>>& webSockets() const { return sockets_; }

  LoopbackHttpServer& server() { return *server_; }

 private:
  std::unique_ptr<LoopbackHttpServer> server_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::shared_ptr<PeerWebSocketLog>> sockets_;
  struct Connection;
  std::vector<std::shared_ptr<Connection>> connections_;
};

// A 127.0.0.1 port where nothing listens (bound, never listening) for as long as it lives:
// connecting to it is refused.
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url(const std::string& path) const;

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace ui::testing
