// The HTTP side of the update package: one BeaconTransport per client, over an injected
// ui::HttpTransport, with a fixed whole-call time-out; plus body decoding and the way every
// fire-and-forget operation of the package hands its failure to the error sink. Loop thread
// only.
#pragma once

#include <memory>
#include <string>

#include "beacon_updates/util.h"
#include "toolkit/async/cancel_token.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"
#include "toolkit/net/http_transport.h"

namespace beacon {

// Responses of the service are small documents: a larger body fails the request.
inline constexpr std::size_t kMaxBeaconResponseBytes = std::size_t{4} << 20;

class BeaconTransport {
 public:
  // `http` must be non-null; it is shared with nobody else in the package.
  explicit BeaconTransport(std::shared_ptr<ui::HttpTransport> http,
                           ui::Duration timeout = std::chrono::seconds(10));

  // A GET with exactly `headers`. Any status is a success; the call fails with
  // ui::TimeoutError after the time-out (the request itself is not cancelled then).
  ui::Future<ui::HttpResponse> get(std::string url, ui::HttpHeaders headers) const;
  // A POST of the JSON text of `body` with the single header Content-Type: application/json.
  ui::Future<ui::HttpResponse> postJson(std::string url, const ui::Json& body) const;

  // Fails every request still in flight (they end with a cancelled NetError) and every later
  // one. Used when the client is disposed.
  void close();
  bool closed() const { return cancel_.isCancelled(); }

  ui::Duration timeout() const { return timeout_; }

 private:
  ui::Future<ui::HttpResponse> send(ui::HttpRequest request) const;

  std::shared_ptr<ui::HttpTransport> http_;
  ui::Duration timeout_;
  ui::CancelToken cancel_;
};

// The body bytes as UTF-8 text; malformed sequences become U+FFFD.
std::string decodeBody(const ui::HttpResponse& response);

// Parses JSON text: a text of 65536 characters or more on a worker, a shorter one at once.
// Fails with ui::FormatException.
ui::Future<ui::Json> decodeJson(std::string text);
inline constexpr std::size_t kWorkerJsonThreshold = 65536;

// Sends the failure of `result` (if any) to `sink`; its value is ignored.
template <class T>
void reportFailures(const ui::Future<T>& result, BeaconErrorSink sink) {
  result.onComplete([sink = std::move(sink)](const ui::Future<T>& done) {
    if (auto error = done.errorOrNull()) report(sink, error);
  });
}

}  // namespace beacon
