// Test doubles for hub connections: a scripted socket and a connector whose sockets the test
// opens, fails or leaves pending. Tests only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/realtime/hub_connection.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/net/net_error.h"

namespace hf::testing {

class FakeHubSocket final : public HubSocket {
 public:
  void send(std::string text) override {
    if (closed) throw ui::NetError(ui::NetError::Kind::closed, "socket closed");
    sent.push_back(std::move(text));
  }
  ui::Stream<ui::WebSocketMessage> frames() override { return incoming.stream(); }
  void close() noexcept override { closed = true; }

  void receive(std::string text) { incoming.add(ui::WebSocketMessage::text(std::move(text))); }
  void fail(std::exception_ptr error) { incoming.addError(std::move(error)); }
  void drop() { incoming.close(); }

  ui::StreamController<ui::WebSocketMessage> incoming;
  std::vector<std::string> sent;
  bool closed = false;
};

// Hands out FakeHubSockets: opened at once (autoOpen) or left pending for the test.
class FakeHubServer {
 public:
  HubSocketConnector connector() {
    return [this](std::string address, ui::HttpHeaders headers) {
      addresses.push_back(std::move(address));
      this->headers.push_back(std::move(headers));
      ui::Completer<std::shared_ptr<HubSocket>> opening;
      if (!failWith.empty()) {
        opening.completeError(ui::NetError(ui::NetError::Kind::connectionRefused, failWith));
      } else if (autoOpen) {
        auto socket = std::make_shared<FakeHubSocket>();
        sockets.push_back(socket);
        if (autoHandshake) socket->receive("{}\x1e");
        opening.complete(std::shared_ptr<HubSocket>(socket));
      } else {
        pendingOpens.push_back(opening);
      }
      return opening.future();
    };
  }

  FakeHubSocket& last() { return *sockets.back(); }

  bool autoOpen = true;
  bool autoHandshake = true;
  std::string failWith;  // non-empty: every connect is refused with this text
  std::vector<std::string> addresses;
  std::vector<ui::HttpHeaders> headers;
  std::vector<std::shared_ptr<FakeHubSocket>> sockets;
  std::deque<ui::Completer<std::shared_ptr<HubSocket>>> pendingOpens;
};

inline ui::FakeEventLoop& fakeLoop() {
  return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current());
}

}  // namespace hf::testing
