#include "toolkit/net/loopback_http_server.h"

#include <utility>

#include "toolkit/net/loopback_http_server_private.h"
#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_support_private.h"
#include "toolkit/net/soup_websocket_private.h"

namespace ui {
namespace {

using detail::FaultyResponse;
using detail::GRef;
using FaultyHandler = detail::LoopbackHttpServerAccess::FaultyHandler;
using ErrorPtr = std::unique_ptr<GError, detail::GErrorDeleter>;

std::map<std::string, std::string> queryFrom(GHashTable* table) {
  std::map<std::string, std::string> query;
  if (!table) return query;
  GHashTableIter iter;
  gpointer key = nullptr;
  gpointer value = nullptr;
  g_hash_table_iter_init(&iter, table);
  while (g_hash_table_iter_next(&iter, &key, &value)) {
    query[static_cast<const char*>(key)] = value ? static_cast<const char*>(value) : "";
  }
  return query;
}

HttpServerRequest requestFrom(SoupServerMessage* message, const char* path, GHashTable* query) {
  HttpServerRequest request;
  request.method = soup_server_message_get_method(message);
  request.path = path ? path : "/";
  request.query = queryFrom(query);
  request.headers = detail::headersFrom(soup_server_message_get_request_headers(message));
  GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
  request.body.assign(data ? data : "", size);
  g_bytes_unref(body);
  return request;
}

void applyResponse(SoupServerMessage* message, const HttpServerResponse& response) {
  soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  std::string contentType;
  for (const auto& [name, value] : response.headers.entries()) {
    if (headerNameEquals(name, "Content-Type")) {
      contentType = value;
    } else if (!headerNameEquals(name, "Content-Length")) {
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
  }
  if (response.body.empty() && contentType.empty()) {
    soup_server_message_set_response(message, nullptr, SOUP_MEMORY_COPY, nullptr, 0);
    return;
  }
  if (contentType.empty()) contentType = "application/octet-stream";
  soup_server_message_set_response(message, contentType.c_str(), SOUP_MEMORY_COPY,
                                   response.body.data(), response.body.size());
  // A chunked answer ends with its terminating chunk only once the body is complete.
  soup_message_body_complete(soup_server_message_get_response_body(message));
}

// Raw bytes written to a stolen connection, which is closed afterwards.
struct RawWrite {
  GRef<GIOStream> stream;
  std::string bytes;

  static void onWritten(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<RawWrite> self(static_cast<RawWrite*>(data));
    g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
    g_io_stream_close(self->stream.get(), nullptr, nullptr);
  }
};

void answerWithFault(SoupServerMessage* message, const FaultyResponse& faulty) {
  auto stream = GRef<GIOStream>::adopt(soup_server_message_steal_connection(message));
  if (!stream) return;
  if (faulty.closeWithoutAnswer || !faulty.cutAfterBytes) {
    g_io_stream_close(stream.get(), nullptr, nullptr);
    return;
  }
  const HttpServerResponse& response = faulty.response;
  const char* reason = soup_status_get_phrase(static_cast<guint>(response.status));
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     (reason ? reason : "Unknown") + "\r\n";
  for (const auto& [name, value] : response.headers.entries()) {
    if (headerNameEquals(name, "Content-Length") || headerNameEquals(name, "Connection")) continue;
    head += name + ": " + value + "\r\n";
  }
  head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  auto* write = new RawWrite{stream, std::move(head)};
  write->bytes.append(response.body, 0, std::min(*faulty.cutAfterBytes, response.body.size()));
  g_output_stream_write_all_async(g_io_stream_get_output_stream(stream.get()), write->bytes.data(),
                                  write->bytes.size(), G_PRIORITY_DEFAULT, nullptr,
                                  &RawWrite::onWritten, write);
}

// A request whose answer comes later: the message is paused and watched for disconnection.
class PendingMessage {
 public:
  explicit PendingMessage(SoupServerMessage* message)
      : message_(GRef<SoupServerMessage>::retain(message)) {
    handler_ = g_signal_connect(message, "disconnected",
                                G_CALLBACK(&PendingMessage::onDisconnected), this);
    soup_server_message_pause(message);
  }
  ~PendingMessage() { g_signal_handler_disconnect(message_.get(), handler_); }
  PendingMessage(const PendingMessage&) = delete;
  PendingMessage& operator=(const PendingMessage&) = delete;

  SoupServerMessage* message() const { return message_.get(); }
  bool disconnected() const { return disconnected_; }

 private:
  static void onDisconnected(SoupServerMessage*, gpointer data) {
    static_cast<PendingMessage*>(data)->disconnected_ = true;
  }

  GRef<SoupServerMessage> message_;
  gulong handler_ = 0;
  bool disconnected_ = false;
};

// Applies a completed handler future to `message`. Returns false when the connection was
// stolen (nothing more to do with the message).
bool finish(SoupServerMessage* message, const Future<FaultyResponse>& done) {
  done.ignore();
  if (auto error = done.errorOrNull()) {
    reportUncaughtError(error);
    applyResponse(message, HttpServerResponse::text(500, "Internal Server Error"));
    return true;
  }
  const FaultyResponse& faulty = done.peek();
  if (faulty.closeWithoutAnswer || faulty.cutAfterBytes) {
    answerWithFault(message, faulty);
    return false;
  }
  applyResponse(message, faulty.response);
  return true;
}

}  // namespace

HttpServerResponse HttpServerResponse::text(int status, std::string body, std::string contentType) {
  HttpServerResponse response;
  response.status = status;
  response.headers.set("Content-Type", std::move(contentType));
  response.body = std::move(body);
  return response;
}

struct LoopbackHttpServer::Impl : std::enable_shared_from_this<Impl> {
  GRef<SoupServer> server;
  std::uint16_t port = 0;

  struct Route {
    std::weak_ptr<Impl> owner;
    FaultyHandler handler;
  };
  struct WebSocketRoute {
    WebSocketHandler handler;
    std::size_t maxMessageBytes;
  };

  static void onRequest(SoupServer*, SoupServerMessage* message, const char* path,
                        GHashTable* query, gpointer data) {
    auto* route = static_cast<Route*>(data);
    Future<FaultyResponse> future;
    try {
      future = route->handler(requestFrom(message, path, query));
    } catch (...) {
      future = Future<FaultyResponse>::error(std::current_exception());
    }
    // Answers that are ready (and faults, whose stolen connection is best handled outside
    // libsoup's dispatch) go through the pause too when they need the stolen connection.
    if (future.isCompleted() && !needsSteal(future)) {
      finish(message, future);
      return;
    }
    auto pending = std::make_shared<PendingMessage>(message);
    std::weak_ptr<Impl> owner = route->owner;
    future.onComplete([pending, owner](const Future<FaultyResponse>& done) {
      if (owner.expired() || pending->disconnected()) {
        if (auto error = done.errorOrNull()) reportUncaughtError(error);
        return;
      }
      if (finish(pending->message(), done)) soup_server_message_unpause(pending->message());
    });
  }

  static bool needsSteal(const Future<FaultyResponse>& future) {
    if (future.hasError()) return false;
    const FaultyResponse& faulty = future.peek();
    return faulty.closeWithoutAnswer || faulty.cutAfterBytes.has_value();
  }

  static void onWebSocket(SoupServer*, SoupServerMessage* message, const char* path,
                          SoupWebsocketConnection* connection, gpointer data) {
    auto* route = static_cast<WebSocketRoute*>(data);
    std::shared_ptr<WebSocket> socket = detail::wrapSoupWebSocket(connection, route->maxMessageBytes);
    GUri* uri = soup_server_message_get_uri(message);
    GHashTable* query = g_uri_get_query(uri) ? soup_form_decode(g_uri_get_query(uri)) : nullptr;
    HttpServerRequest request = requestFrom(message, path, query);
    if (query) g_hash_table_unref(query);
    try {
      route->handler(std::move(socket), request);
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
};

LoopbackHttpServer::LoopbackHttpServer(std::uint16_t port) : impl_(std::make_shared<Impl>()) {
  impl_->server = GRef<SoupServer>::adopt(static_cast<SoupServer*>(g_object_new(SOUP_TYPE_SERVER, nullptr)));
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, port);
  GError* rawError = nullptr;
  const gboolean listening = soup_server_listen(impl_->server.get(), address,
                                                static_cast<SoupServerListenOptions>(0), &rawError);
  ErrorPtr error(rawError);
  g_object_unref(address);
  g_object_unref(loopback);
  if (!listening) {
    throw detail::netErrorFrom(error.get(), "listen on 127.0.0.1:" + std::to_string(port));
  }
  GSList* uris = soup_server_get_uris(impl_->server.get());
  if (uris) impl_->port = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

LoopbackHttpServer::~LoopbackHttpServer() {
  soup_server_disconnect(impl_->server.get());
}

std::uint16_t LoopbackHttpServer::port() const { return impl_->port; }

std::string LoopbackHttpServer::origin() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port);
}

void LoopbackHttpServer::addRoute(const std::string& path, Handler handler) {
  detail::LoopbackHttpServerAccess::addFaultyRoute(
      *this, path, [handler = std::move(handler)](HttpServerRequest request) {
        return handler(std::move(request)).then([](const HttpServerResponse& response) {
          return FaultyResponse{response, std::nullopt, false};
        });
      });
}

void LoopbackHttpServer::addRoute(const std::string& path, SyncHandler handler) {
  detail::LoopbackHttpServerAccess::addFaultyRoute(
      *this, path, [handler = std::move(handler)](HttpServerRequest request) {
        return Future<FaultyResponse>::value(
            FaultyResponse{handler(std::move(request)), std::nullopt, false});
      });
}

void LoopbackHttpServer::removeRoute(const std::string& path) {
  soup_server_remove_handler(impl_->server.get(), path.c_str());
}

void LoopbackHttpServer::addWebSocketRoute(const std::string& path, WebSocketHandler handler,
                                           std::vector<std::string> protocols,
                                           std::size_t maxMessageBytes) {
  std::vector<char*> offered;
  for (auto& protocol : protocols) offered.push_back(protocol.data());
  offered.push_back(nullptr);
  auto* route = new Impl::WebSocketRoute{std::move(handler), maxMessageBytes};
  soup_server_add_websocket_handler(
      impl_->server.get(), path.c_str(), nullptr, protocols.empty() ? nullptr : offered.data(),
      &Impl::onWebSocket, route,
      [](gpointer data) { delete static_cast<Impl::WebSocketRoute*>(data); });
}

namespace detail {

void LoopbackHttpServerAccess::addFaultyRoute(LoopbackHttpServer& server, const std::string& path,
                                              FaultyHandler handler) {
  auto* route = new LoopbackHttpServer::Impl::Route{server.impl_, std::move(handler)};
  soup_server_add_handler(server.impl_->server.get(), path.c_str(),
                          &LoopbackHttpServer::Impl::onRequest, route,
                          [](gpointer data) { delete static_cast<LoopbackHttpServer::Impl::Route*>(data); });
}

}  // namespace detail
}  // namespace ui
