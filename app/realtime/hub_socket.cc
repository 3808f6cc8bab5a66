#include "app/realtime/hub_socket.h"

#include <utility>

#include "toolkit/net/soup_websocket.h"

namespace hf {

ChannelHubSocket::ChannelHubSocket(std::shared_ptr<ui::WebSocket> socket)
    : socket_(std::move(socket)) {}

void ChannelHubSocket::send(std::string text) { socket_->sendText(std::move(text)); }

ui::Stream<ui::WebSocketMessage> ChannelHubSocket::frames() { return socket_->messages(); }

void ChannelHubSocket::close() noexcept {
  try {
    socket_->close();
  } catch (...) {
    // Closing an already failed socket has nothing left to do.
  }
}

HubSocketConnector connectHubSocket(std::shared_ptr<ui::WebSocketConnector> connector,
                                    std::size_t maxMessageBytes) {
  return [connector = std::move(connector), maxMessageBytes](
             std::string address, ui::HttpHeaders headers) mutable
         -> ui::Future<std::shared_ptr<HubSocket>> {
    if (!connector) connector = std::make_shared<ui::SoupWebSocketConnector>();
    ui::WebSocketRequest request;
    request.url = std::move(address);
    request.headers = std::move(headers);
    request.maxMessageBytes = maxMessageBytes;
    return connector->connect(std::move(request))
        .then([](const std::shared_ptr<ui::WebSocket>& socket) -> std::shared_ptr<HubSocket> {
          return std::make_shared<ChannelHubSocket>(socket);
        });
  };
}

}  // namespace hf
