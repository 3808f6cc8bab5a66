#include "app/scenes/scene_server.h"

#include <utility>

#include "toolkit/net/net_error.h"

namespace hf {

SceneServer::SceneServer(ui::LoopbackHttpServer::Handler handler) : handler_(std::move(handler)) {
  if (!handler_) {
    handler_ = [](ui::HttpServerRequest) {
      return ui::Future<ui::HttpServerResponse>::value(
          ui::HttpServerResponse::text(404, "Not found"));
    };
  }
}

SceneServer::~SceneServer() = default;

ui::Future<std::string> SceneServer::ensureStarted() {
  // Binding is synchronous, so a start never overlaps another one.
  if (server_ && baseAddress_.value()) return ui::Future<std::string>::value(*baseAddress_.value());
  return start();
}

ui::Future<std::string> SceneServer::start() {
  try {
    std::unique_ptr<ui::LoopbackHttpServer> server;
    if (port_) {
      try {
        server = std::make_unique<ui::LoopbackHttpServer>(*port_);
      } catch (const ui::NetError& error) {
        if (error.kind() != ui::NetError::Kind::addressInUse) throw;
      }
    }
    if (!server) server = std::make_unique<ui::LoopbackHttpServer>(0);
    // The server never compresses its answers: the documents are read on this machine.
    server->addRoute("/", handler_);
    port_ = server->port();
    server_ = std::move(server);
    std::string address = server_->origin();
    baseAddress_.setValue(address);
    return ui::Future<std::string>::value(std::move(address));
  } catch (...) {
    return ui::Future<std::string>::error(std::current_exception());
  }
}

void SceneServer::stop() {
  server_.reset();
}

}  // namespace hf
