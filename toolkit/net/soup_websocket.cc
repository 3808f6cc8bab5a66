#include "toolkit/net/soup_websocket.h"

#include <chrono>
#include <utility>

#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_support_private.h"
#include "toolkit/net/soup_websocket_private.h"

namespace ui {
namespace {

using detail::GRef;
using ErrorPtr = std::unique_ptr<GError, detail::GErrorDeleter>;

bool isValidCloseCode(int code) {
  return code == 1000 || (code >= 1001 && code <= 1003) || (code >= 1007 && code <= 1011) ||
         (code >= 3000 && code <= 4999);
}

class SoupWebSocket final : public WebSocket {
 public:
  SoupWebSocket(SoupWebsocketConnection* connection, std::size_t maxMessageBytes)
      : connection_(GRef<SoupWebsocketConnection>::retain(connection)),
        what_(detail::describeUri(soup_websocket_connection_get_uri(connection))) {
    soup_websocket_connection_set_max_incoming_payload_size(connection, maxMessageBytes);
    handlers_[0] = g_signal_connect(connection, "message", G_CALLBACK(&SoupWebSocket::onMessage), this);
    handlers_[1] = g_signal_connect(connection, "error", G_CALLBACK(&SoupWebSocket::onError), this);
    handlers_[2] = g_signal_connect(connection, "closed", G_CALLBACK(&SoupWebSocket::onClosed), this);
  }

  ~SoupWebSocket() override {
    SoupWebsocketConnection* connection = connection_.get();
    for (gulong handler : handlers_) g_signal_handler_disconnect(connection, handler);
    if (soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN) {
      soup_websocket_connection_close(connection, kWebSocketCloseGoingAway, nullptr);
    }
    // Nobody can hear about the rest of the connection: settle what listeners wait for.
    if (!closed_.isCompleted() && EventLoop::currentOrNull()) {
      controller_.close();
      closed_.complete(WebSocketClose{kWebSocketCloseGoingAway, {}});
    }
  }

  Stream<WebSocketMessage> messages() const override { return controller_.stream(); }
  Future<WebSocketClose> closed() const override { return closed_.future(); }

  void send(WebSocketMessage message) override {
    if (state() != State::open) {
      throw NetError(NetError::Kind::closed,
                     "Connection closed (" + what_ + "): the WebSocket is not open");
    }
    GBytes* bytes = g_bytes_new(message.data.data(), message.data.size());
    soup_websocket_connection_send_message(connection_.get(),
                                           message.type == WebSocketMessage::Type::text
                                               ? SOUP_WEBSOCKET_DATA_TEXT
                                               : SOUP_WEBSOCKET_DATA_BINARY,
                                           bytes);
    g_bytes_unref(bytes);
  }

  void close(int code, std::string reason) override {
    HF_DCHECK(isValidCloseCode(code));
    HF_DCHECK(reason.size() <= 123);
    if (state() != State::open || !isValidCloseCode(code)) return;
    if (reason.size() > 123) reason.resize(123);
    soup_websocket_connection_close(connection_.get(), static_cast<gushort>(code),
                                    reason.empty() ? nullptr : reason.c_str());
  }

  State state() const override {
    switch (soup_websocket_connection_get_state(connection_.get())) {
      case SOUP_WEBSOCKET_STATE_OPEN: return State::open;
      case SOUP_WEBSOCKET_STATE_CLOSING: return State::closing;
      default: return State::closed;
    }
  }

  std::string protocol() const override {
    const char* protocol = soup_websocket_connection_get_protocol(connection_.get());
    return protocol ? protocol : "";
  }

  void drop() { g_io_stream_close(soup_websocket_connection_get_io_stream(connection_.get()), nullptr, nullptr); }

 private:
  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
    auto* self = static_cast<SoupWebSocket*>(data);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
    self->controller_.add(WebSocketMessage{type == SOUP_WEBSOCKET_DATA_BINARY
                                               ? WebSocketMessage::Type::binary
                                               : WebSocketMessage::Type::text,
                                           std::string(bytes ? bytes : "", size)});
  }

  static void onError(SoupWebsocketConnection*, GError* error, gpointer data) {
    auto* self = static_cast<SoupWebSocket*>(data);
    if (self->controller_.isClosed()) return;
    self->reportedError_ = true;
    // libsoup closes with the code of its WebSocket errors (1002, 1009, ...).
    if (error && error->domain == SOUP_WEBSOCKET_ERROR && error->code >= 1000) {
      self->errorCloseCode_ = error->code;
    }
    self->controller_.addError(std::make_exception_ptr(detail::netErrorFrom(error, self->what_)));
  }

  static void onClosed(SoupWebsocketConnection* connection, gpointer data) {
    auto* self = static_cast<SoupWebSocket*>(data);
    if (self->closed_.isCompleted()) return;
    WebSocketClose info;
    info.code = soup_websocket_connection_get_close_code(connection);
    if (info.code == 0 && self->errorCloseCode_ != 0) {
      info.code = self->errorCloseCode_;
    } else if (info.code == 0) {
      info.code = kWebSocketCloseAbnormal;
      if (!self->reportedError_) {
        self->controller_.addError(std::make_exception_ptr(NetError(
            NetError::Kind::connectionLost,
            "Connection lost (" + self->what_ + "): closed without a closing handshake")));
      }
    } else {
      const char* reason = soup_websocket_connection_get_close_data(connection);
      info.reason = reason ? reason : "";
    }
    self->controller_.close();
    self->closed_.complete(std::move(info));
  }

  GRef<SoupWebsocketConnection> connection_;
  std::string what_;
  gulong handlers_[3] = {};
  StreamController<WebSocketMessage> controller_;
  Completer<WebSocketClose> closed_;
  bool reportedError_ = false;
  int errorCloseCode_ = 0;
};

// One connect() call, kept alive by the GIO callback in flight.
class ConnectAttempt final : public std::enable_shared_from_this<ConnectAttempt> {
 public:
  ConnectAttempt(GRef<SoupSession> session, WebSocketRequest request, CancelToken cancel)
      : session_(std::move(session)),
        request_(std::move(request)),
        cancel_(std::move(cancel)),
        cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {}

  Future<std::shared_ptr<WebSocket>> start() {
    auto future = completer_.future();
    std::string url = request_.url;
    if (g_ascii_strncasecmp(url.c_str(), "ws://", 5) == 0) {
      url = "http://" + url.substr(5);
    } else if (g_ascii_strncasecmp(url.c_str(), "wss://", 6) == 0) {
      url = "https://" + url.substr(6);
    }
    what_ = detail::withoutQuery(request_.url);
    std::unique_ptr<GUri, detail::GUriDeleter> uri(
        g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr));
    const char* scheme = uri ? g_uri_get_scheme(uri.get()) : nullptr;
    const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
    if (!scheme || !host || !*host ||
        (g_ascii_strcasecmp(scheme, "http") != 0 && g_ascii_strcasecmp(scheme, "https") != 0)) {
      completer_.completeError(NetError(
          NetError::Kind::invalidUrl, "Invalid URL (" + what_ + "): not an absolute ws or wss URL"));
      return future;
    }
    if (cancel_.isCancelled()) {
      completer_.completeError(cancelledError());
      return future;
    }
    message_ = GRef<SoupMessage>::adopt(soup_message_new_from_uri("GET", uri.get()));
    soup_message_add_flags(message_.get(), SOUP_MESSAGE_NO_REDIRECT);
    detail::copyHeaders(request_.headers, soup_message_get_request_headers(message_.get()));
    std::vector<char*> protocols;
    for (auto& protocol : request_.protocols) protocols.push_back(protocol.data());
    protocols.push_back(nullptr);

    std::weak_ptr<ConnectAttempt> weak = weak_from_this();
    cancelSubscription_ = cancel_.onCancel([weak] {
      auto self = weak.lock();
      if (!self || self->completer_.isCompleted()) return;
      self->completer_.completeError(self->cancelledError());
      g_cancellable_cancel(self->cancellable_.get());
    });
    soup_session_websocket_connect_async(
        session_.get(), message_.get(), request_.origin.empty() ? nullptr : request_.origin.c_str(),
        request_.protocols.empty() ? nullptr : protocols.data(), G_PRIORITY_DEFAULT,
        cancellable_.get(), &ConnectAttempt::onConnected,
        new std::shared_ptr<ConnectAttempt>(shared_from_this()));
    return future;
  }

 private:
  NetError cancelledError() const {
    return NetError(NetError::Kind::cancelled, "Cancelled (" + what_ + ")");
  }

  static void onConnected(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<ConnectAttempt>> holder(
        static_cast<std::shared_ptr<ConnectAttempt>*>(data));
    ConnectAttempt& self = **holder;
    GError* rawError = nullptr;
    auto connection = GRef<SoupWebsocketConnection>::adopt(
        soup_session_websocket_connect_finish(SOUP_SESSION(source), result, &rawError));
    ErrorPtr error(rawError);
    if (self.completer_.isCompleted()) {
      if (connection) {
        soup_websocket_connection_close(connection.get(), kWebSocketCloseGoingAway, nullptr);
      }
      return;
    }
    if (!connection) {
      const int status = static_cast<int>(soup_message_get_status(self.message_.get()));
      if (error && error->domain == SOUP_WEBSOCKET_ERROR && status >= 200) {
        const char* reason = soup_message_get_reason_phrase(self.message_.get());
        self.completer_.completeError(NetError(
            NetError::Kind::protocol,
            "Protocol error (" + self.what_ + "): the server answered the WebSocket handshake with HTTP " +
                std::to_string(status) + (reason && *reason ? std::string(" ") + reason : ""),
            status));
        return;
      }
      self.completer_.completeError(detail::netErrorFrom(error.get(), self.what_));
      return;
    }
    self.completer_.complete(detail::wrapSoupWebSocket(connection.get(), self.request_.maxMessageBytes));
  }

  GRef<SoupSession> session_;
  WebSocketRequest request_;
  CancelToken cancel_;
  Subscription cancelSubscription_;
  GRef<GCancellable> cancellable_;
  GRef<SoupMessage> message_;
  Completer<std::shared_ptr<WebSocket>> completer_;
  std::string what_;
};

guint wholeSeconds(Duration duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  return seconds <= 0 ? 0u : static_cast<guint>(seconds);
}

}  // namespace

namespace detail {

std::shared_ptr<WebSocket> wrapSoupWebSocket(SoupWebsocketConnection* connection,
                                             std::size_t maxMessageBytes) {
  return std::make_shared<SoupWebSocket>(connection, maxMessageBytes);
}

void dropSoupWebSocket(WebSocket& socket) {
  auto* soup = dynamic_cast<SoupWebSocket*>(&socket);
  HF_DCHECK(soup);
  if (soup) soup->drop();
}

}  // namespace detail

struct SoupWebSocketConnector::Impl {
  GRef<SoupSession> session;
};

SoupWebSocketConnector::SoupWebSocketConnector() : SoupWebSocketConnector(Options{}) {}

SoupWebSocketConnector::SoupWebSocketConnector(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->session = GRef<SoupSession>::adopt(soup_session_new());
  soup_session_set_timeout(impl_->session.get(), wholeSeconds(options.ioTimeout));
  if (!options.userAgent.empty()) {
    soup_session_set_user_agent(impl_->session.get(), options.userAgent.c_str());
  }
}

SoupWebSocketConnector::~SoupWebSocketConnector() = default;

Future<std::shared_ptr<WebSocket>> SoupWebSocketConnector::connect(WebSocketRequest request,
                                                                   CancelToken cancel) {
  auto attempt = std::make_shared<ConnectAttempt>(impl_->session, std::move(request), std::move(cancel));
  return attempt->start();
}

}  // namespace ui
