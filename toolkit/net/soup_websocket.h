// The default WebSocketConnector: libsoup 3 on the thread-default GLib main context of the
// thread that creates it (the loop's). Certificates are always verified; the handshake does
// not follow redirects. Owned by its user; lives on the loop thread.
#pragma once

#include <memory>
#include <string>

#include "toolkit/foundation/duration.h"
#include "toolkit/net/websocket.h"

namespace ui {

class SoupWebSocketConnector final : public WebSocketConnector {
 public:
  struct Options {
    // libsoup's per-step time-out of the handshake. Whole seconds; zero disables it.
    Duration ioTimeout = std::chrono::seconds(30);
    std::string userAgent;
  };

  SoupWebSocketConnector();
  explicit SoupWebSocketConnector(Options options);
  ~SoupWebSocketConnector() override;
  SoupWebSocketConnector(const SoupWebSocketConnector&) = delete;
  SoupWebSocketConnector& operator=(const SoupWebSocketConnector&) = delete;

  // Connections outlive the connector.
  Future<std::shared_ptr<WebSocket>> connect(WebSocketRequest request,
                                             CancelToken cancel = CancelToken()) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
