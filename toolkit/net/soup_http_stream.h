// A streamed HTTP exchange: the answer's head as soon as it arrives and its body as a stream
// of byte chunks, for bodies read while they are written (server-sent events). Each call
// runs on a libsoup session of its own, closed forcibly (connections dropped) when the body
// ends, fails, is no longer listened to, or the CancelToken fires. Loop thread only.
//
// Unlike SoupHttpTransport::send, redirects are not followed (a 3xx answer is returned as it
// is) and HttpRequest::maxResponseBytes does not apply: the reader of the chunks bounds what
// it keeps. Certificates are verified as in SoupHttpTransport.
#pragma once

#include <string>

#include "toolkit/async/cancel_token.h"
#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/net/http_headers.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/soup_http_transport.h"

namespace ui {

struct HttpStreamResponse {
  int status = 0;
  std::string reason;
  HttpHeaders headers;
  std::string url;
  // The body's bytes in order (after content decoding), in chunks of at most 64 KiB. Closes
  // after the last chunk; fails with NetError (connectionLost for a body cut short,
  // cancelled when the token fires while reading). Single subscription; chunks that arrive
  // before it is listened to are buffered.
  Stream<std::string> body;
};

// Sends `request` and completes with the answer's head. Failures before the head arrives
// are NetError (cancelled when `cancel` fired). Only ioTimeout and userAgent of `options`
// apply.
Future<HttpStreamResponse> openSoupHttpStream(HttpRequest request, CancelToken cancel = CancelToken(),
                                              SoupHttpTransport::Options options = {});

}  // namespace ui
