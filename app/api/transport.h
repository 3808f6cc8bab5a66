// The only place where the API client touches the network: one request in, one response out
// for any HTTP status (judging statuses and bodies is the request core's job). Failures of
// the HTTP client become ApiAbortError (cancelled) or ApiNetworkError (no answer); an answer
// larger than the request's limit becomes ApiInvalidResponseError. Loop thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/api/client_headers.h"
#include "toolkit/async/cancel_token.h"
#include "toolkit/async/future.h"

namespace ui {
class HttpTransport;
}  // namespace ui

namespace hf {

// A one-shot cancellation signal; cancelling twice does nothing.
using TransportCancel = ui::CancelToken;

struct ApiMultipartFile {
  std::string fieldName = "File";  // every upload of the system uses "File"
  std::string bytes;
  std::string fileName;
  std::optional<std::string> contentType;  // "image/png"; none: application/octet-stream
};

// A multipart upload: plain fields (UpperCamelCase names such as "TeamId") and files.
struct ApiMultipartBody {
  std::vector<ApiMultipartFile> files;
  HeaderList fields;
};

struct HttpTransportRequest {
  std::string method = "POST";
  std::string uri;  // absolute
  HeaderList headers;
  std::optional<std::string> body;  // JSON text
  std::shared_ptr<const ApiMultipartBody> multipart;
  bool withCredentials = false;
  bool followRedirects = true;
  // Dropped from the request when a redirect leaves the origin, as Authorization is.
  std::vector<std::string> credentialHeaders;
  std::size_t maxResponseBytes = std::size_t{32} << 20;
};

struct HttpTransportResponse {
  int status = 0;
  std::string body;  // UTF-8, malformed sequences replaced
  std::string finalUri;
  bool redirected = false;  // a 3xx answer, or at least one redirect followed
};

class ClientHttpTransport {
 public:
  // `http` null: the default libsoup transport.
  explicit ClientHttpTransport(std::shared_ptr<ui::HttpTransport> http = nullptr);

  // Fails only with ApiAbortError, ApiNetworkError, ApiInvalidResponseError, or an error
  // that did not come from the HTTP client (passed through unchanged).
  ui::Future<HttpTransportResponse> send(HttpTransportRequest request,
                                         TransportCancel cancel = TransportCancel()) const;

 private:
  std::shared_ptr<ui::HttpTransport> http_;
};

}  // namespace hf
