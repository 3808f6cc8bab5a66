// The one error family of toolkit/net: every failure of the HTTP client, the WebSocket client
// and the loopback server reaches callers as a NetError carried by a future or a stream.
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

class NetError : public std::runtime_error {
 public:
  enum class Kind {
    connectionRefused,  // nothing listens at the address
    hostNotFound,       // the name did not resolve
    unreachable,        // no route to the host or network
    tls,                // handshake failed or the certificate is not trusted
    connectionLost,     // the peer closed or cut the connection before the answer was complete
    timedOut,           // one I/O step took longer than the transport's I/O time-out
    cancelled,          // the caller's CancelToken fired
    tooLarge,           // a body or message exceeded the caller's size limit
    protocol,           // malformed answer, failed WebSocket handshake, bad frame
    redirectRefused,    // https to http, an unsupported scheme, or too many redirects
    addressInUse,       // the server could not bind its port
    closed,             // sending on a WebSocket that is no longer open
    invalidUrl,         // not an absolute http(s) or ws(s) URL
    other,
  };

  // `message` is the full user-visible text; `httpStatus` is the status of the answer that
  // caused the failure when there was one (a refused WebSocket handshake), else 0.
  NetError(Kind kind, std::string message, int httpStatus = 0);

  Kind kind() const { return kind_; }
  int httpStatus() const { return httpStatus_; }

 private:
  Kind kind_;
  int httpStatus_;
};

// The kind's name as written above ("connectionRefused"), for diagnostics and tests.
const char* toString(NetError::Kind kind);

}  // namespace ui
