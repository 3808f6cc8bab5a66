// Misbehaviour on purpose, for test peers that act out network faults.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/net/loopback_http_server.h"

namespace ui::detail {

struct FaultyResponse {
  HttpServerResponse response;
  // Sends the head (with the full Content-Length) and this many body bytes, then closes.
  std::optional<std::size_t> cutAfterBytes;
  // Closes the connection without sending anything.
  bool closeWithoutAnswer = false;
};

struct LoopbackHttpServerAccess {
  using FaultyHandler = std::function<Future<FaultyResponse>(HttpServerRequest)>;
  static void addFaultyRoute(LoopbackHttpServer& server, const std::string& path,
                             FaultyHandler handler);
};

}  // namespace ui::detail
