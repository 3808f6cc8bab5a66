// The desktop opener of event streams: one HTTP client (libsoup session) per call, separate
// from the API client's transport. Loop thread only.
#pragma once

#include <string>

#include "app/api/event_stream.h"

namespace hf {

// POSTs `body` (UTF-8) with `headers` to `url` and completes with the status and the body's
// chunks as they arrive. The client is closed forcibly when the body ends, when opening
// fails and when `cancel` fires (at most once). Opening fails with ApiAbortError after a
// cancel, else with the ui::NetError; the body stream fails with ui::NetError (kind
// cancelled after a cancel; postEventStream reports that as ApiAbortError). Redirects are
// not followed. `withCredentials` has no meaning on the desktop and is ignored.
ui::Future<EventStreamResponse> openEventStream(std::string url, HeaderList headers,
                                                std::string body, bool withCredentials,
                                                TransportCancel cancel);

}  // namespace hf
