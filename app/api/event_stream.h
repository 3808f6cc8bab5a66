// Server-sent event streams of the game's services (the coach's streamed answers): the
// framing that cuts decoded text into events, and postEventStream, which POSTs a JSON body to
// an API path and hands every event to a callback as the bytes arrive. The HTTP side goes
// through the replaceable eventStreamOpener (default: openEventStream, event_stream_io.h).
// Loop thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/client_headers.h"
#include "app/api/transport.h"
#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/foundation/json.h"

namespace hf {

// One event: its name ("message" when the block names none) and its decoded data.
struct StreamEvent {
  std::string event = "message";
  std::shared_ptr<const ui::Json> data;  // never null
};

struct ParsedStreamEvents {
  std::vector<StreamEvent> events;
  std::string rest;  // the unterminated tail, to be prefixed to the next text
};

// Cuts `text` into the complete events it holds. CR LF counts as LF (a lone CR does not);
// events end at a blank line; "event:" names an event (trimmed), "data:" adds a data line
// (leading white space removed); other lines (comments, id, retry) are ignored. Data lines
// are joined with LF and decoded as JSON; a block without data, or whose data is not JSON,
// yields nothing.
ParsedStreamEvents parseStreamEvents(std::string_view text);

// Incremental UTF-8 decoding of a byte stream: ill-formed sequences become U+FFFD, a
// sequence split between chunks is decoded whole.
class Utf8ChunkDecoder {
 public:
  std::string decode(std::string_view bytes);
  // The held tail of an unfinished sequence, decoded (U+FFFD), and a fresh start.
  std::string flush();

 private:
  std::string pending_;
};

// What an opener returns: the status and the body's byte chunks (closing at the end).
struct EventStreamResponse {
  int status = 0;
  ui::Stream<std::string> body;
};

// Opens one POST event stream: (address, headers, body text, withCredentials, cancel).
// Cancelling closes the connection; failures after the cancel are ApiAbortError.
using EventStreamOpener = std::function<ui::Future<EventStreamResponse>(
    std::string url, HeaderList headers, std::string body, bool withCredentials,
    TransportCancel cancel)>;

// The opener in use (default openEventStream); replacing it returns the previous one, and
// an empty function restores the default.
EventStreamOpener setEventStreamOpener(EventStreamOpener opener);
const EventStreamOpener& eventStreamOpener();

struct EventStreamOptions {
  // The longest unterminated event kept while waiting for its end: a stream that goes on
  // without ending an event fails with ApiInvalidResponseError instead of growing forever.
  std::size_t maxPendingBytes = std::size_t{1} << 20;
  // The most of a refused answer's body read to find its error code.
  std::size_t maxErrorBodyBytes = std::size_t{64} << 10;
};

// POSTs `body` as JSON to the API client's base address + `path` with the client headers,
// "Content-Type: application/json", "Accept: text/event-stream" and the session's bearer
// token, and calls onEvent with every event in arrival order; completes once the stream has
// ended and the last events (an unterminated final event included) were delivered.
// Fails with: ApiAbortError (cancelled before or while reading), ApiNetworkError (no
// connection, or the stream broke), ApiError (a non-2xx answer with a JSON error code,
// carrying the status), ApiHttpError ("HTTP 502" otherwise), ApiInvalidResponseError (an
// event longer than maxPendingBytes); an HfError thrown by onEvent ends the read with it.
ui::Future<void> postEventStream(std::string path, ui::Json body,
                                 std::function<void(const StreamEvent&)> onEvent,
                                 TransportCancel cancel = TransportCancel(),
                                 EventStreamOptions options = {});

}  // namespace hf
