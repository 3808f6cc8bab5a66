// The transport seen by a hub connection: one WebSocket carrying text frames, reduced to
// send, the incoming frames and close, so connection tests can use a scripted socket.
// ChannelHubSocket wraps a ui::WebSocket; connectHubSocket opens one through an injected
// ui::WebSocketConnector. Loop thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/net/http_headers.h"
#include "toolkit/net/websocket.h"

namespace hf {

class HubSocket {
 public:
  virtual ~HubSocket() = default;
  // Sends one text frame. Throws ui::NetError when the socket is no longer open.
  virtual void send(std::string text) = 0;
  // The incoming frames (text or bytes); single subscription. Errors arrive before the end.
  virtual ui::Stream<ui::WebSocketMessage> frames() = 0;
  // Starts closing; never fails.
  virtual void close() noexcept = 0;
};

class ChannelHubSocket final : public HubSocket {
 public:
  explicit ChannelHubSocket(std::shared_ptr<ui::WebSocket> socket);
  void send(std::string text) override;
  ui::Stream<ui::WebSocketMessage> frames() override;
  void close() noexcept override;

 private:
  std::shared_ptr<ui::WebSocket> socket_;
};

// Opens a hub socket at a ws/wss address with the upgrade headers.
using HubSocketConnector = std::function<ui::Future<std::shared_ptr<HubSocket>>(
    std::string address, ui::HttpHeaders headers)>;

// 1 MiB: the largest incoming WebSocket message and unterminated hub record accepted.
inline constexpr std::size_t kMaxHubRecordBytes = std::size_t{1} << 20;

// A connector over `connector` (null: a process-wide libsoup connector) whose sockets
// refuse messages above `maxMessageBytes` (the socket then fails with NetError tooLarge).
HubSocketConnector connectHubSocket(std::shared_ptr<ui::WebSocketConnector> connector = nullptr,
                                    std::size_t maxMessageBytes = kMaxHubRecordBytes);

}  // namespace hf
