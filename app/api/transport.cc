#include "app/api/transport.h"

#include "app/api/api_texts.h"
#include "app/api/errors.h"
#include "toolkit/foundation/utf.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_http_transport.h"

namespace hf {

namespace {

ui::HttpRequest toHttpRequest(HttpTransportRequest request) {
  ui::HttpRequest http;
  http.method = std::move(request.method);
  http.url = request.uri;
  for (auto& [name, value] : request.headers) http.headers.add(name, value);
  if (request.multipart) {
    ui::MultipartForm form;
    for (const auto& [name, value] : request.multipart->fields) form.addText(name, value);
    for (const ApiMultipartFile& file : request.multipart->files) {
      form.addFile("File", file.fileName, file.contentType.value_or(""), file.bytes);
    }
    http.multipart = std::move(form);
  } else if (request.body) {
    http.body = std::move(*request.body);
  }
  http.maxRedirects = request.followRedirects ? 10 : 0;
  http.credentialHeaders = std::move(request.credentialHeaders);
  http.maxResponseBytes = request.maxResponseBytes;
  return http;
}

// Runs the send and maps HTTP-client failures onto the error family.
ui::Future<HttpTransportResponse> sendMapped(std::shared_ptr<ui::HttpTransport> http,
                                             HttpTransportRequest request,
                                             TransportCancel cancel) {
  const std::string requestUri = request.uri;
  std::exception_ptr failure;
  try {
    ui::HttpResponse response = co_await http->send(toHttpRequest(std::move(request)), cancel);
    HttpTransportResponse result;
    result.status = response.status;
    result.body = ui::isValidUtf8(response.body) ? std::move(response.body)
                                                 : ui::repairUtf8(response.body);
    result.finalUri = response.url.empty() ? requestUri : response.url;
    result.redirected =
        (response.status >= 300 && response.status < 400) || result.finalUri != requestUri;
    co_return result;
  } catch (const ui::NetError& error) {
    switch (error.kind()) {
      case ui::NetError::Kind::cancelled:
        failure = std::make_exception_ptr(ApiAbortError());
        break;
      case ui::NetError::Kind::tooLarge:
        failure = std::make_exception_ptr(
            ApiInvalidResponseError(apiText("other.theGameApiReturnedAnInvalidResponse")));
        break;
      default:
        failure = std::make_exception_ptr(ApiNetworkError());
        break;
    }
  }
  std::rethrow_exception(failure);
}

}  // namespace

ClientHttpTransport::ClientHttpTransport(std::shared_ptr<ui::HttpTransport> http)
    : http_(http ? std::move(http) : std::make_shared<ui::SoupHttpTransport>()) {}

ui::Future<HttpTransportResponse> ClientHttpTransport::send(HttpTransportRequest request,
                                                            TransportCancel cancel) const {
  if (cancel.isCancelled()) return ui::Future<HttpTransportResponse>::error(ApiAbortError());
  return sendMapped(http_, std::move(request), std::move(cancel));
}

}  // namespace hf
