// The libsoup-backed WebSocket, shared by the connector and the loopback server.
#pragma once

#include <libsoup/soup.h>

#include <cstddef>
#include <memory>

#include "toolkit/net/websocket.h"

namespace ui::detail {

// Wraps an open libsoup connection (client or server side); takes a reference.
std::shared_ptr<WebSocket> wrapSoupWebSocket(SoupWebsocketConnection* connection,
                                             std::size_t maxMessageBytes);

// Cuts the connection under `socket` without a closing handshake (test peers use it to act
// out a dropped connection). `socket` must come from wrapSoupWebSocket.
void dropSoupWebSocket(WebSocket& socket);

}  // namespace ui::detail
