#include "app/api/event_stream_io.h"

#include <exception>
#include <utility>

#include "app/api/errors.h"
#include "toolkit/net/soup_http_stream.h"

namespace hf {

ui::Future<EventStreamResponse> openEventStream(std::string url, HeaderList headers,
                                                std::string body, bool /*withCredentials*/,
                                                TransportCancel cancel) {
  ui::HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  for (auto& [name, value] : headers) request.headers.add(name, value);
  request.body = std::move(body);
  request.maxRedirects = 0;
  // The future is made outside the co_await expression: GCC 12 mishandles temporaries
  // (default arguments included) that live across a suspension.
  const ui::SoupHttpTransport::Options options;
  ui::Future<ui::HttpStreamResponse> opening =
      ui::openSoupHttpStream(std::move(request), cancel, options);
  ui::HttpStreamResponse response;
  std::exception_ptr failure;
  try {
    response = co_await opening;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (cancel.isCancelled()) throw ApiAbortError();
    std::rethrow_exception(failure);
  }
  co_return EventStreamResponse{.status = response.status, .body = std::move(response.body)};
}

}  // namespace hf
