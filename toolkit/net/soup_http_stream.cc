#include "toolkit/net/soup_http_stream.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "toolkit/foundation/subscription.h"
#include "toolkit/net/soup_support_private.h"

namespace ui {
namespace {

using detail::GRef;
using ErrorPtr = std::unique_ptr<GError, detail::GErrorDeleter>;

constexpr gsize kReadChunk = 64 * 1024;

guint wholeSeconds(Duration duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  return seconds <= 0 ? 0u : static_cast<guint>(seconds);
}

// One streamed exchange. Kept alive by the GIO callback in flight (a heap shared_ptr passed
// as user data); the body controller and the cancel subscription hold it weakly.
class StreamExchange final : public std::enable_shared_from_this<StreamExchange> {
 public:
  StreamExchange(HttpRequest request, CancelToken cancel, const SoupHttpTransport::Options& options)
      : request_(std::move(request)),
        cancel_(std::move(cancel)),
        session_(GRef<SoupSession>::adopt(soup_session_new())),
        cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {
    soup_session_set_timeout(session_.get(), wholeSeconds(options.ioTimeout));
    if (!options.userAgent.empty()) {
      soup_session_set_user_agent(session_.get(), options.userAgent.c_str());
    }
  }

  Future<HttpStreamResponse> start() {
    Future<HttpStreamResponse> future = head_.future();
    GUri* uri = g_uri_parse(request_.url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
    const char* scheme = uri ? g_uri_get_scheme(uri) : nullptr;
    const char* host = uri ? g_uri_get_host(uri) : nullptr;
    const bool http = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 ||
                                 g_ascii_strcasecmp(scheme, "https") == 0);
    if (!http || !host || !*host) {
      if (uri) g_uri_unref(uri);
      fail(NetError(NetError::Kind::invalidUrl, "Invalid URL (" + detail::withoutQuery(request_.url) +
                                                    "): not an absolute http or https URL"));
      return future;
    }
    message_ = GRef<SoupMessage>::adopt(soup_message_new_from_uri(request_.method.c_str(), uri));
    g_uri_unref(uri);
    if (!message_) {
      fail(NetError(NetError::Kind::invalidUrl, "Invalid request (" + what() + ")"));
      return future;
    }
    if (cancel_.isCancelled()) {
      fail(cancelledError());
      return future;
    }
    std::weak_ptr<StreamExchange> weak = weak_from_this();
    cancelSubscription_ = cancel_.onCancel([weak] {
      if (auto self = weak.lock()) self->fail(self->cancelledError());
    });
    // A listener that goes away needs no more bytes.
    body_.setOnCancel([weak] {
      if (auto self = weak.lock()) self->close();
    });
    soup_message_add_flags(message_.get(), SOUP_MESSAGE_NO_REDIRECT);
    detail::copyHeaders(request_.headers, soup_message_get_request_headers(message_.get()));
    const bool bodyless = request_.method == "GET" || request_.method == "HEAD";
    if (!request_.body.empty() || !bodyless) {
      GBytes* bytes = g_bytes_new(request_.body.data(), request_.body.size());
      soup_message_set_request_body_from_bytes(message_.get(), nullptr, bytes);
      g_bytes_unref(bytes);
    }
    soup_session_send_async(session_.get(), message_.get(), G_PRIORITY_DEFAULT, cancellable_.get(),
                            &StreamExchange::onSent, holder());
    return future;
  }

 private:
  using Holder = std::shared_ptr<StreamExchange>;

  std::string what() const { return request_.method + " " + detail::withoutQuery(request_.url); }

  NetError cancelledError() const {
    return NetError(NetError::Kind::cancelled, "Cancelled (" + what() + ")");
  }

  void* holder() { return new Holder(shared_from_this()); }
  static Holder reclaim(void* data) {
    std::unique_ptr<Holder> holder(static_cast<Holder*>(data));
    return std::move(*holder);
  }

  // Drops the session's connections at once; idempotent.
  void close() {
    if (closed_) return;
    closed_ = true;
    cancelSubscription_ = Subscription();
    g_cancellable_cancel(cancellable_.get());
    soup_session_abort(session_.get());
    stream_.reset();
  }

  // Ends the exchange with `error`: the head's future when it has not completed yet, else
  // the body stream.
  void fail(const NetError& error) {
    if (finished_) return;
    finished_ = true;
    if (!head_.isCompleted()) {
      head_.completeError(error);
    } else {
      body_.addError(std::make_exception_ptr(error));
      body_.close();
    }
    close();
  }

  void finish() {
    if (finished_) return;
    finished_ = true;
    close();
    body_.close();
  }

  static void onSent(GObject* source, GAsyncResult* result, gpointer data) {
    Holder self = reclaim(data);
    GError* rawError = nullptr;
    auto stream = GRef<GInputStream>::adopt(
        soup_session_send_finish(SOUP_SESSION(source), result, &rawError));
    ErrorPtr error(rawError);
    if (self->finished_) return;
    if (!stream) return self->fail(detail::netErrorFrom(error.get(), self->what()));
    self->handleHead(std::move(stream));
  }

  void handleHead(GRef<GInputStream> stream) {
    SoupMessage* message = message_.get();
    HttpStreamResponse response;
    response.status = static_cast<int>(soup_message_get_status(message));
    const char* reason = soup_message_get_reason_phrase(message);
    response.reason = reason ? reason : "";
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    response.headers = detail::headersFrom(headers);
    response.url = request_.url;
    response.body = body_.stream();
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
        !soup_message_headers_get_one(headers, "Content-Encoding")) {
      expectedLength_ = static_cast<std::size_t>(
          std::max<goffset>(0, soup_message_headers_get_content_length(headers)));
    }
    stream_ = std::move(stream);
    head_.complete(std::move(response));
    readMore();
  }

  void readMore() {
    // Whole chunks only: libsoup's chunked decoder fails on reads shorter than a delimiter.
    g_input_stream_read_bytes_async(stream_.get(), kReadChunk, G_PRIORITY_DEFAULT,
                                    cancellable_.get(), &StreamExchange::onRead, holder());
  }

  static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
    Holder self = reclaim(data);
    GError* rawError = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &rawError);
    ErrorPtr error(rawError);
    if (self->finished_ || self->closed_) {
      if (bytes) g_bytes_unref(bytes);
      return;
    }
    if (!bytes) return self->fail(detail::netErrorFrom(error.get(), self->what()));
    gsize size = 0;
    const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(chunk ? chunk : "", size);
    g_bytes_unref(bytes);
    if (size == 0) {
      if (self->expectedLength_ && self->received_ < *self->expectedLength_) {
        return self->fail(NetError(NetError::Kind::connectionLost,
                                   "Connection lost (" + self->what() + "): the body ended after " +
                                       std::to_string(self->received_) + " of " +
                                       std::to_string(*self->expectedLength_) + " bytes"));
      }
      return self->finish();
    }
    self->received_ += size;
    self->body_.add(std::move(text));
    self->readMore();
  }

  HttpRequest request_;
  CancelToken cancel_;
  GRef<SoupSession> session_;
  GRef<GCancellable> cancellable_;
  GRef<SoupMessage> message_;
  GRef<GInputStream> stream_;
  Subscription cancelSubscription_;
  Completer<HttpStreamResponse> head_;
  StreamController<std::string> body_;
  std::optional<std::size_t> expectedLength_;
  std::size_t received_ = 0;
  bool finished_ = false;  // the head failed, or the body closed
  bool closed_ = false;    // the session was aborted
};

}  // namespace

Future<HttpStreamResponse> openSoupHttpStream(HttpRequest request, CancelToken cancel,
                                              SoupHttpTransport::Options options) {
  auto exchange = std::make_shared<StreamExchange>(std::move(request), std::move(cancel), options);
  return exchange->start();
}

}  // namespace ui
