// The loopback server that hands scene documents and their assets to the web view.
//
// It listens on 127.0.0.1 only. The first start of the process takes a free port; a later
// start (after stop) tries the same port first, so the documents keep their addresses while
// the port stays free, and takes a new free port when another process holds it. The bound
// base address ("http://127.0.0.1:<port>") is published in baseAddress(). Loop thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/net/loopback_http_server.h"

namespace hf {

class SceneServer {
 public:
  // Serves every request of the server; the default answers 404.
  explicit SceneServer(ui::LoopbackHttpServer::Handler handler = {});
  ~SceneServer();
  SceneServer(const SceneServer&) = delete;
  SceneServer& operator=(const SceneServer&) = delete;

  // The base address of a bound server at once; otherwise a start.
  ui::Future<std::string> ensureStarted();

  // Binds (the remembered port first, else a free one) and publishes the base address. A
  // taken remembered port falls back to a free port; any other failure, and a failure to bind
  // a free port, fails the future.
  ui::Future<std::string> start();

  // Closes the listener and every open connection; the port stays remembered.
  void stop();

  bool running() const { return server_ != nullptr; }
  // The port of the last successful bind; none before the first start.
  std::optional<std::uint16_t> port() const { return port_; }
  // The published base address (listeners hear each new one); none before the first start.
  ui::ValueNotifier<std::optional<std::string>>& baseAddress() { return baseAddress_; }

 private:
  ui::LoopbackHttpServer::Handler handler_;
  std::unique_ptr<ui::LoopbackHttpServer> server_;
  std::optional<std::uint16_t> port_;
  ui::ValueNotifier<std::optional<std::string>> baseAddress_{std::nullopt};
};

}  // namespace hf
