// What an HTTP exchange is made of, and the transport interface that carries one. Code that
// talks HTTP takes an HttpTransport (or a factory of them) so tests and later backends can
// replace the default libsoup transport (soup_http_transport.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/cancel_token.h"
#include "toolkit/async/future.h"
#include "toolkit/net/http_headers.h"

namespace ui {

// A multipart/form-data body: text fields and file fields, in order.
class MultipartForm {
 public:
  struct Field {
    std::string name;
    std::string value;                    // the text, or the file's bytes
    std::optional<std::string> fileName;  // set for file fields
    std::string contentType;              // file fields only; empty means octet-stream
  };

  void addText(std::string name, std::string value);
  void addFile(std::string name, std::string fileName, std::string contentType,
               std::string bytes);

  const std::vector<Field>& fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

// 64 MiB: the default ceiling of a response body held in memory.
inline constexpr std::size_t kDefaultMaxResponseBytes = std::size_t{64} << 20;

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // absolute http or https URL
  HttpHeaders headers;
  // Raw bytes sent as they are; Content-Type comes from `headers`. Ignored when `multipart`
  // is set (the form then provides the body and its Content-Type).
  std::string body;
  std::optional<MultipartForm> multipart;

  // Redirects are followed up to this many hops (0: a 3xx answer is returned as it is).
  // When a hop leaves the origin (scheme, host and port), Authorization, X-Session-Token,
  // Cookie, Proxy-Authorization and the names in `credentialHeaders` are dropped for the
  // rest of the chain. A hop from https to http, or to another scheme, fails with
  // NetError::Kind::redirectRefused.
  int maxRedirects = 10;
  std::vector<std::string> credentialHeaders;

  // A body longer than this fails with NetError::Kind::tooLarge instead of being buffered.
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
};

struct HttpResponse {
  int status = 0;
  std::string reason;
  HttpHeaders headers;
  std::string body;  // raw bytes, after content decoding
  std::string url;   // the URL that answered, after redirects
};

// Sends HTTP requests. Lives on the loop thread.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Sends `request` and buffers the whole answer. Any status is a successful result;
  // failures to get an answer are NetError. Cancelling `cancel` fails the future with
  // NetError::Kind::cancelled at once. There is no whole-call deadline: callers bound the
  // call themselves (ui::timeout + cancel).
  virtual Future<HttpResponse> send(HttpRequest request, CancelToken cancel = CancelToken()) = 0;
};

}  // namespace ui
