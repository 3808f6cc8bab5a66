// A small HTTP server for this machine only: it listens on 127.0.0.1 (never on other
// addresses), on a given or an ephemeral port, and answers through handlers registered per
// path; it also accepts WebSocket upgrades on paths. Serves local pages (scene documents)
// and the browser sign-in listener; tests build their peer on it.
//
// Runs on the thread-default GLib main context of the thread that creates it (the loop's).
// Owned by its user; destroying it closes the listener and every open connection.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/net/http_headers.h"
#include "toolkit/net/websocket.h"

namespace ui {

namespace detail {
struct LoopbackHttpServerAccess;
}

struct HttpServerRequest {
  std::string method;
  std::string path;                          // as sent (percent-encoded)
  std::map<std::string, std::string> query;  // decoded; a repeated name keeps its last value
  HttpHeaders headers;
  std::string body;  // raw bytes
};

struct HttpServerResponse {
  int status = 200;
  HttpHeaders headers;  // Content-Type here types the body (octet-stream when missing)
  std::string body;

  static HttpServerResponse text(int status, std::string body,
                                 std::string contentType = "text/plain; charset=utf-8");
};

class LoopbackHttpServer {
 public:
  // Answers one request. A handler that throws or whose future fails gets a 500 answer and
  // its error goes to the uncaught error handler.
  using Handler = std::function<Future<HttpServerResponse>(HttpServerRequest)>;
  using SyncHandler = std::function<HttpServerResponse(HttpServerRequest)>;
  // Receives each WebSocket accepted on a path, with the upgrade request.
  using WebSocketHandler =
      std::function<void(std::shared_ptr<WebSocket> socket, const HttpServerRequest& request)>;

  // Listens on 127.0.0.1:`port` (0 picks a free port). Throws NetError (addressInUse, ...)
  // when it cannot listen.
  explicit LoopbackHttpServer(std::uint16_t port = 0);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const;
  // "http://127.0.0.1:<port>"
  std::string origin() const;

  // Routes requests for `path` and every path below it ("/a" serves "/a" and "/a/b"; "/"
  // serves everything); the longest registered path wins, and a path without a route gets
  // 404. Registering a path again replaces its handler.
  void addRoute(const std::string& path, Handler handler);
  void addRoute(const std::string& path, SyncHandler handler);
  void removeRoute(const std::string& path);

  // Accepts WebSocket upgrades on `path` (exact path), offering `protocols` (none: any
  // protocol the client offers is declined). Incoming messages above `maxMessageBytes` fail
  // the socket's stream and close it with 1009.
  void addWebSocketRoute(const std::string& path, WebSocketHandler handler,
                         std::vector<std::string> protocols = {},
                         std::size_t maxMessageBytes = kDefaultMaxWebSocketMessageBytes);

 private:
  friend struct detail::LoopbackHttpServerAccess;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace ui
