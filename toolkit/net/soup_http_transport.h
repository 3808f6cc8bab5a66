// The default HttpTransport: a libsoup 3 session on the thread-default GLib main context of
// the thread that creates it (the loop's). Owned by its user; lives on the loop thread.
//
// Certificates are always verified against the system trust store; an untrusted one fails
// with NetError::Kind::tls. Redirects are followed by this class (not by libsoup) so the
// credential rules of HttpRequest hold on every hop.
#pragma once

#include <memory>
#include <string>

#include "toolkit/foundation/duration.h"
#include "toolkit/net/http_transport.h"

namespace ui {

class SoupHttpTransport final : public HttpTransport {
 public:
  struct Options {
    // libsoup's per-step time-out (connecting, each read and write); whole-call deadlines
    // are the caller's. Whole seconds; zero disables it.
    Duration ioTimeout = std::chrono::seconds(30);
    // How long an idle keep-alive connection is kept. Whole seconds.
    Duration idleTimeout = std::chrono::seconds(60);
    // Sent as User-Agent unless a request sets its own.
    std::string userAgent;
  };

  SoupHttpTransport();
  explicit SoupHttpTransport(Options options);
  ~SoupHttpTransport() override;
  SoupHttpTransport(const SoupHttpTransport&) = delete;
  SoupHttpTransport& operator=(const SoupHttpTransport&) = delete;

  // Requests still in flight when the transport is destroyed finish normally.
  Future<HttpResponse> send(HttpRequest request, CancelToken cancel = CancelToken()) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
