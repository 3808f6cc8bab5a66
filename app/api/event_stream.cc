#include "app/api/event_stream.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/api/client.h"
#include "app/api/errors.h"
#include "app/api/event_stream_io.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

EventStreamOpener& openerSlot() {
  static EventStreamOpener opener = &openEventStream;
  return opener;
}

std::string withLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::optional<StreamEvent> parseBlock(std::string_view block) {
  StreamEvent event;
  std::string data;
  bool hasData = false;
  std::size_t start = 0;
  while (start <= block.size()) {
    std::size_t end = block.find('\n', start);
    if (end == std::string_view::npos) end = block.size();
    const std::string_view line = block.substr(start, end - start);
    if (line.substr(0, 6) == "event:") {
      event.event = ui::trim(line.substr(6));
    } else if (line.substr(0, 5) == "data:") {
      if (hasData) data += '\n';
      data += ui::trimLeft(line.substr(5));
      hasData = true;
    }
    start = end + 1;
  }
  if (!hasData) return std::nullopt;
  try {
    event.data = std::make_shared<const ui::Json>(ui::jsonDecode(data));
  } catch (...) {
    return std::nullopt;  // not JSON: the block is dropped, the stream goes on
  }
  return event;
}

// Length of the tail of `bytes` that starts a multi-byte sequence it does not finish.
std::size_t unfinishedTail(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back && byte >= 0xC2 && byte <= 0xF4 ? back : 0;
  }
  return 0;
}

// The shared state of one read of a 2xx stream; lives until the read completes.
struct EventReader : std::enable_shared_from_this<EventReader> {
  std::function<void(const StreamEvent&)> onEvent;
  TransportCancel cancel;
  EventStreamOptions options;
  Utf8ChunkDecoder decoder;
  std::string buffer;
  ui::Completer<void> done;
  ui::StreamSubscription subscription;
  ui::Subscription cancelSubscription;

  void start(const ui::Stream<std::string>& body) {
    auto self = shared_from_this();
    cancelSubscription = cancel.onCancel([self] { self->fail(std::make_exception_ptr(ApiAbortError())); });
    subscription = body.listen(
        [self](const std::string& chunk) { self->onChunk(chunk); },
        [self](std::exception_ptr error) { self->fail(mapped(error, self->cancel)); },
        [self] { self->onEnd(); });
  }

  static std::exception_ptr mapped(std::exception_ptr error, const TransportCancel& cancel) {
    if (asHfError(error)) return error;
    if (cancel.isCancelled()) return std::make_exception_ptr(ApiAbortError());
    return std::make_exception_ptr(ApiNetworkError());
  }

  void fail(std::exception_ptr error) {
    if (done.isCompleted()) return;
    done.completeError(error);
    release();
  }

  // Ends the subscriptions (which also breaks the reference cycle through the callbacks).
  void release() {
    cancelSubscription = ui::Subscription();
    subscription.cancel();
  }

  // False when delivery failed (the read has ended).
  bool deliver(std::string_view text, bool last) {
    ParsedStreamEvents parsed = parseStreamEvents(text);
    buffer = last ? std::string() : std::move(parsed.rest);
    for (const StreamEvent& event : parsed.events) {
      try {
        onEvent(event);
      } catch (...) {
        fail(mapped(std::current_exception(), cancel));
        return false;
      }
      if (done.isCompleted()) return false;
    }
    return true;
  }

  void onChunk(const std::string& chunk) {
    if (done.isCompleted()) return;
    if (cancel.isCancelled()) return fail(std::make_exception_ptr(ApiAbortError()));
    if (!deliver(buffer + decoder.decode(chunk), false)) return;
    if (buffer.size() > options.maxPendingBytes) {
      fail(std::make_exception_ptr(ApiInvalidResponseError(
          "The event stream sent more than " + std::to_string(options.maxPendingBytes) +
          " bytes without ending an event")));
    }
  }

  void onEnd() {
    if (done.isCompleted()) return;
    if (!deliver(buffer + decoder.flush() + "\n\n", true)) return;
    done.complete();
    release();
  }
};

// The whole body of a refused answer, up to `limit` bytes (the rest is not read).
ui::Future<std::string> readBody(ui::Stream<std::string> body, std::size_t limit) {
  struct State {
    std::string bytes;
    ui::Completer<std::string> done;
    ui::StreamSubscription subscription;
  };
  auto state = std::make_shared<State>();
  // The callbacks hold the state; completing cancels the subscription, which drops them.
  auto finish = [](const std::shared_ptr<State>& self, std::exception_ptr error) {
    if (self->done.isCompleted()) return;
    if (error) {
      self->done.completeError(error);
    } else {
      self->done.complete(std::move(self->bytes));
    }
    self->subscription.cancel();
  };
  state->subscription = body.listen(
      [state, limit, finish](const std::string& chunk) {
        state->bytes += chunk;
        if (state->bytes.size() >= limit) {
          state->bytes.resize(limit);
          finish(state, nullptr);
        }
      },
      [state, finish](std::exception_ptr error) { finish(state, error); },
      [state, finish] { finish(state, nullptr); });
  return state->done.future();
}

// ApiError with the body's "error"."code", else ApiHttpError "HTTP <status>".
std::exception_ptr refusal(int status, const std::string& body) {
  if (ui::isValidUtf8(body)) {
    try {
      const ui::Json json = ui::jsonDecode(body);
      if (json.is_object() && json.contains("error") && json["error"].is_object() &&
          json["error"].contains("code") && json["error"]["code"].is_string()) {
        const std::string code = json["error"]["code"];
        return std::make_exception_ptr(ApiError(code, code, {.status = status}));
      }
    } catch (const HfError&) {
      return std::current_exception();  // an error listener of ApiError refused it
    } catch (...) {
    }
  }
  return std::make_exception_ptr(ApiHttpError(status, "HTTP " + std::to_string(status)));
}

}  // namespace

ParsedStreamEvents parseStreamEvents(std::string_view text) {
  const std::string normalized = withLineFeeds(text);
  ParsedStreamEvents parsed;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = normalized.find("\n\n", start);
    if (end == std::string::npos) break;
    if (auto event = parseBlock(std::string_view(normalized).substr(start, end - start))) {
      parsed.events.push_back(std::move(*event));
    }
    start = end + 2;
  }
  parsed.rest = normalized.substr(start);
  return parsed;
}

std::string Utf8ChunkDecoder::decode(std::string_view bytes) {
  std::string joined = std::move(pending_);
  joined.append(bytes);
  const std::size_t tail = unfinishedTail(joined);
  pending_ = joined.substr(joined.size() - tail);
  joined.resize(joined.size() - tail);
  return ui::repairUtf8(joined);
}

std::string Utf8ChunkDecoder::flush() {
  std::string rest = ui::repairUtf8(pending_);
  pending_.clear();
  return rest;
}

EventStreamOpener setEventStreamOpener(EventStreamOpener opener) {
  if (!opener) opener = &openEventStream;
  return std::exchange(openerSlot(), std::move(opener));
}

const EventStreamOpener& eventStreamOpener() { return openerSlot(); }

ui::Future<void> postEventStream(std::string path, ui::Json body,
                                 std::function<void(const StreamEvent&)> onEvent,
                                 TransportCancel cancel, EventStreamOptions options) {
  const SessionSnapshot session = currentSession();
  HeaderList headers = clientHeaders(session);
  headers.emplace_back("Content-Type", "application/json");
  headers.emplace_back("Accept", "text/event-stream");
  if (session.token && !session.token->empty()) {
    headers.emplace_back("Authorization", "Bearer " + *session.token);
  }
  const std::string url = apiClient().baseAddress() + path;
  // Futures are made outside co_await expressions: GCC 12 mishandles temporaries that live
  // across a suspension.
  std::exception_ptr openFailure;
  ui::Future<EventStreamResponse> opening;
  try {
    opening = eventStreamOpener()(url, std::move(headers), ui::jsonEncode(body),
                                  /*withCredentials=*/false, cancel);
  } catch (...) {
    openFailure = std::current_exception();
  }
  EventStreamResponse response;
  try {
    if (!openFailure) response = co_await opening;
  } catch (...) {
    openFailure = std::current_exception();
  }
  if (openFailure) {
    if (asHfError(openFailure)) std::rethrow_exception(openFailure);
    if (cancel.isCancelled()) throw ApiAbortError();
    throw ApiNetworkError();
  }

  if (response.status < 200 || response.status > 299) {
    ui::Future<std::string> reading = readBody(response.body, options.maxErrorBodyBytes);
    std::string text;
    std::exception_ptr readFailure;
    try {
      text = co_await reading;
    } catch (...) {
      readFailure = std::current_exception();
    }
    if (readFailure) {
      if (cancel.isCancelled()) throw ApiAbortError();
      throw ApiNetworkError();
    }
    std::rethrow_exception(refusal(response.status, text));
  }

  auto reader = std::make_shared<EventReader>();
  reader->onEvent = std::move(onEvent);
  reader->cancel = cancel;
  reader->options = options;
  if (cancel.isCancelled()) throw ApiAbortError();
  reader->start(response.body);
  ui::Future<void> reading = reader->done.future();
  co_await reading;
}

}  // namespace hf
