#include "toolkit/testing/local_peer.h"

#include <arpa/inet.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/net/loopback_http_server_private.h"
#include "toolkit/net/soup_websocket_private.h"

namespace ui::testing {
namespace {

std::vector<MultipartForm::Field> parseMultipart(const HttpHeaders& headers,
                                                 const std::string& body) {
  std::vector<MultipartForm::Field> fields;
  const auto contentType = headers.get("Content-Type");
  if (!contentType || contentType->rfind("multipart/", 0) != 0) return fields;
  SoupMessageHeaders* soupHeaders = soup_message_headers_new(SOUP_MESSAGE_HEADERS_REQUEST);
  soup_message_headers_append(soupHeaders, "Content-Type", contentType->c_str());
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  SoupMultipart* multipart = soup_multipart_new_from_message(soupHeaders, bytes);
  if (multipart) {
    for (int i = 0; i < soup_multipart_get_length(multipart); ++i) {
      SoupMessageHeaders* partHeaders = nullptr;
      GBytes* partBody = nullptr;
      if (!soup_multipart_get_part(multipart, i, &partHeaders, &partBody)) continue;
      MultipartForm::Field field;
      char* disposition = nullptr;
      GHashTable* params = nullptr;
      if (soup_message_headers_get_content_disposition(partHeaders, &disposition, &params)) {
        if (auto* name = static_cast<const char*>(g_hash_table_lookup(params, "name"))) field.name = name;
        if (auto* file = static_cast<const char*>(g_hash_table_lookup(params, "filename"))) {
          field.fileName = file;
        }
        g_free(disposition);
        g_hash_table_destroy(params);
      }
      if (const char* type = soup_message_headers_get_content_type(partHeaders, nullptr)) {
        field.contentType = type;
      }
      gsize size = 0;
      const auto* data = static_cast<const char*>(g_bytes_get_data(partBody, &size));
      field.value.assign(data ? data : "", size);
      fields.push_back(std::move(field));
    }
    soup_multipart_free(multipart);
  }
  g_bytes_unref(bytes);
  soup_message_headers_unref(soupHeaders);
  return fields;
}

}  // namespace

PeerReply PeerReply::json(std::string body, int status) {
  PeerReply reply;
  reply.status = status;
  reply.headers.set("Content-Type", "application/json");
  reply.body = std::move(body);
  return reply;
}

PeerReply PeerReply::text(std::string body, int status) {
  PeerReply reply;
  reply.status = status;
  reply.headers.set("Content-Type", "text/plain; charset=utf-8");
  reply.body = std::move(body);
  return reply;
}

PeerReply PeerReply::redirect(int status, std::string location) {
  PeerReply reply;
  reply.status = status;
  reply.headers.set("Location", std::move(location));
  return reply;
}

struct LocalPeer::Connection {
  std::shared_ptr<WebSocket> socket;
  StreamSubscription subscription;
};

LocalPeer::LocalPeer() : server_(std::make_unique<LoopbackHttpServer>()) {}

LocalPeer::~LocalPeer() = default;

std::uint16_t LocalPeer::port() const { return server_->port(); }
std::string LocalPeer::origin() const { return server_->origin(); }
std::string LocalPeer::url(const std::string& path) const { return origin() + path; }
std::string LocalPeer::webSocketUrl(const std::string& path) const {
  return "ws://127.0.0.1:" + std::to_string(port()) + path;
}

void LocalPeer::on(const std::string& path, PeerReply reply) {
  on(path, [reply](const RecordedRequest&) { return reply; });
}

void LocalPeer::on(const std::string& path,
                   std::function<PeerReply(const RecordedRequest&)> script) {
  using detail::FaultyResponse;
  detail::LoopbackHttpServerAccess::addFaultyRoute(
      *server_, path, [this, path, script](HttpServerRequest request) -> Future<FaultyResponse> {
        if (request.path != path) {
          return Future<FaultyResponse>::value(
              FaultyResponse{HttpServerResponse::text(404, "Not Found"), std::nullopt, false});
        }
        RecordedRequest recorded{request.method, request.path, request.query, request.headers,
                                 request.body, parseMultipart(request.headers, request.body)};
        requests_.push_back(recorded);
        PeerReply reply = script(recorded);
        FaultyResponse response{HttpServerResponse{reply.status, reply.headers, reply.body},
                                reply.cutAfter, reply.closeWithoutAnswer};
        if (reply.delay <= Duration::zero()) return Future<FaultyResponse>::value(std::move(response));
        // A bare timer rather than delayed().then(): if the loop goes away first, dropping
        // the timer releases the whole pending answer.
        Completer<FaultyResponse> later;
        EventLoop::current().addTimer(
            reply.delay, [later, response] { later.complete(response); }, false);
        return later.future();
      });
}

void LocalPeer::onWebSocket(const std::string& path, PeerWebSocketScript script) {
  server_->addWebSocketRoute(
      path,
      [this, script](std::shared_ptr<WebSocket> socket, const HttpServerRequest& request) {
        auto log = std::make_shared<PeerWebSocketLog>();
        log->upgradeHeaders = request.headers;
        sockets_.push_back(log);
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        std::weak_ptr<WebSocket> weak = socket;
        const bool echo = script.echo;
        connection->subscription = socket->messages().listen(
            [log, weak, echo](const WebSocketMessage& message) {
              log->received.push_back(message);
              auto socket = weak.lock();
              if (echo && socket && socket->state() == WebSocket::State::open) socket->send(message);
            },
            [](std::exception_ptr) {});
        socket->closed().onComplete([log](const Future<WebSocketClose>& done) {
          log->closed = done.peek();
        });
        for (const auto& message : script.greeting) socket->send(message);
        if (script.closeAfterGreeting) {
          socket->close(script.closeAfterGreeting->code, script.closeAfterGreeting->reason);
        } else if (script.dropAfterGreeting) {
          detail::dropSoupWebSocket(*socket);
        }
        connections_.push_back(std::move(connection));
      },
      script.protocols, script.maxMessageBytes);
}

std::vector<RecordedRequest> LocalPeer::requestsTo(const std::string& path) const {
  std::vector<RecordedRequest> out;
  for (const auto& request : requests_) {
    if (request.path == path) out.push_back(request);
  }
  return out;
}

RefusedPort::RefusedPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) throw std::runtime_error("RefusedPort: socket() failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd_);
    throw std::runtime_error("RefusedPort: bind() failed");
  }
  port_ = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RefusedPort::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace ui::testing
