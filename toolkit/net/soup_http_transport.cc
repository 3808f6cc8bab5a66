#include "toolkit/net/soup_http_transport.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/foundation/subscription.h"
#include "toolkit/net/soup_http_transport_private.h"
#include "toolkit/net/soup_support_private.h"

namespace ui {
namespace detail {
namespace {

using UriPtr = std::unique_ptr<GUri, GUriDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

constexpr auto kUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

bool schemeIs(GUri* uri, const char* scheme) {
  const char* actual = g_uri_get_scheme(uri);
  return actual && g_ascii_strcasecmp(actual, scheme) == 0;
}

bool isHttpUri(GUri* uri) { return schemeIs(uri, "http") || schemeIs(uri, "https"); }

UriPtr parseHttpUrl(const std::string& url) {
  UriPtr uri(g_uri_parse(url.c_str(), kUriFlags, nullptr));
  const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
  if (!uri || !isHttpUri(uri.get()) || !host || !*host) {
    throw NetError(NetError::Kind::invalidUrl,
                   "Invalid URL (" + withoutQuery(url) + "): not an absolute http or https URL");
  }
  return uri;
}

std::string uriToString(GUri* uri) {
  char* text = g_uri_to_string(uri);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

bool sameOrigin(GUri* a, GUri* b) {
  return g_ascii_strcasecmp(g_uri_get_scheme(a), g_uri_get_scheme(b)) == 0 &&
         g_ascii_strcasecmp(g_uri_get_host(a), g_uri_get_host(b)) == 0 &&
         effectivePort(a) == effectivePort(b);
}

}  // namespace

bool isRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

RedirectPlan planRedirect(const std::string& currentUrl, const std::string& method, int status,
                          const std::string& location) {
  UriPtr base = parseHttpUrl(currentUrl);
  UriPtr next(g_uri_parse_relative(base.get(), location.c_str(), kUriFlags, nullptr));
  if (next && !isHttpUri(next.get())) {
    throw NetError(NetError::Kind::redirectRefused,
                   "Redirect refused (" + describeUri(base.get()) +
                       "): the target is not an http or https URL");
  }
  if (!next || !g_uri_get_host(next.get()) || !*g_uri_get_host(next.get())) {
    throw NetError(NetError::Kind::invalidUrl,
                   "Invalid URL (redirect from " + describeUri(base.get()) + ")");
  }
  if (schemeIs(base.get(), "https") && schemeIs(next.get(), "http")) {
    throw NetError(NetError::Kind::redirectRefused,
                   "Redirect refused (" + describeUri(base.get()) + "): https to http (" +
                       describeUri(next.get()) + ")");
  }
  RedirectPlan plan;
  plan.url = uriToString(next.get());
  plan.method = method;
  plan.crossOrigin = !sameOrigin(base.get(), next.get());
  const bool toGet = (status == 303 && method != "HEAD") ||
                     ((status == 301 || status == 302) && method == "POST");
  if (toGet) {
    plan.method = "GET";
    plan.dropBody = true;
  }
  return plan;
}

void dropCredentialHeaders(HttpHeaders& headers, const std::vector<std::string>& extra) {
  for (const char* name : {"Authorization", "X-Session-Token", "Cookie", "Proxy-Authorization"}) {
    headers.remove(name);
  }
  for (const auto& name : extra) headers.remove(name);
}

}  // namespace detail

namespace {

using detail::GRef;
using ErrorPtr = std::unique_ptr<GError, detail::GErrorDeleter>;

constexpr gsize kReadChunk = 64 * 1024;

guint wholeSeconds(Duration duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  return seconds <= 0 ? 0u : static_cast<guint>(seconds);
}

// Turns the form into bytes once, so a 307/308 hop can send the same body again.
void encodeMultipart(HttpRequest& request) {
  SoupMultipart* multipart = soup_multipart_new(SOUP_FORM_MIME_TYPE_MULTIPART);
  for (const auto& field : request.multipart->fields()) {
    if (field.fileName) {
      GBytes* bytes = g_bytes_new(field.value.data(), field.value.size());
      soup_multipart_append_form_file(
          multipart, field.name.c_str(), field.fileName->c_str(),
          field.contentType.empty() ? "application/octet-stream" : field.contentType.c_str(),
          bytes);
      g_bytes_unref(bytes);
    } else {
      soup_multipart_append_form_string(multipart, field.name.c_str(), field.value.c_str());
    }
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_REQUEST);
  GBytes* body = nullptr;
  soup_multipart_to_message(multipart, headers, &body);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
  request.body.assign(data ? data : "", size);
  const char* contentType = soup_message_headers_get_one(headers, "Content-Type");
  request.headers.set("Content-Type", contentType ? contentType : "multipart/form-data");
  g_bytes_unref(body);
  soup_message_headers_unref(headers);
  soup_multipart_free(multipart);
  request.multipart.reset();
}

// One call to send(): the hops of a redirect chain and the reading of the final body.
// Kept alive by the GIO callback in flight (a heap shared_ptr passed as user data).
class Exchange final : public std::enable_shared_from_this<Exchange> {
 public:
  Exchange(GRef<SoupSession> session, HttpRequest request, CancelToken cancel)
      : session_(std::move(session)),
        request_(std::move(request)),
        cancel_(std::move(cancel)),
        cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {}

  Future<HttpResponse> start() {
    Future<HttpResponse> future = completer_.future();
    try {
      detail::parseHttpUrl(request_.url);
      if (request_.multipart) encodeMultipart(request_);
    } catch (const NetError& error) {
      fail(error);
      return future;
    }
    if (cancel_.isCancelled()) {
      fail(cancelledError());
      return future;
    }
    std::weak_ptr<Exchange> weak = weak_from_this();
    cancelSubscription_ = cancel_.onCancel([weak] {
      if (auto self = weak.lock()) self->onCancelled();
    });
    sendHop();
    return future;
  }

 private:
  using Holder = std::shared_ptr<Exchange>;

  std::string what() const { return request_.method + " " + detail::withoutQuery(request_.url); }

  NetError cancelledError() const {
    return NetError(NetError::Kind::cancelled, "Cancelled (" + what() + ")");
  }

  void onCancelled() {
    if (completer_.isCompleted()) return;
    fail(cancelledError());
    g_cancellable_cancel(cancellable_.get());
  }

  void fail(const NetError& error) {
    if (completer_.isCompleted()) return;
    completer_.completeError(error);
  }

  void failFrom(const GError* error) { fail(detail::netErrorFrom(error, what())); }

  void* holder() { return new Holder(shared_from_this()); }
  static Holder reclaim(void* data) {
    std::unique_ptr<Holder> holder(static_cast<Holder*>(data));
    return std::move(*holder);
  }

  void sendHop() {
    detail::UriPtr uri = detail::parseHttpUrl(request_.url);
    message_ = GRef<SoupMessage>::adopt(soup_message_new_from_uri(request_.method.c_str(), uri.get()));
    if (!message_) {
      fail(NetError(NetError::Kind::invalidUrl, "Invalid request (" + what() + ")"));
      return;
    }
    soup_message_add_flags(message_.get(), SOUP_MESSAGE_NO_REDIRECT);
    detail::copyHeaders(request_.headers, soup_message_get_request_headers(message_.get()));
    const bool bodyless = request_.method == "GET" || request_.method == "HEAD";
    if (!request_.body.empty() || !bodyless) {
      GBytes* bytes = g_bytes_new(request_.body.data(), request_.body.size());
      soup_message_set_request_body_from_bytes(message_.get(), nullptr, bytes);
      g_bytes_unref(bytes);
    }
    soup_session_send_async(session_.get(), message_.get(), G_PRIORITY_DEFAULT,
                            cancellable_.get(), &Exchange::onSent, holder());
  }

  static void onSent(GObject* source, GAsyncResult* result, gpointer data) {
    Holder self = reclaim(data);
    GError* rawError = nullptr;
    auto stream = GRef<GInputStream>::adopt(
        soup_session_send_finish(SOUP_SESSION(source), result, &rawError));
    ErrorPtr error(rawError);
    if (self->completer_.isCompleted()) return;
    if (!stream) return self->failFrom(error.get());
    self->handleHead(std::move(stream));
  }

  void handleHead(GRef<GInputStream> stream) {
    SoupMessage* message = message_.get();
    const int status = static_cast<int>(soup_message_get_status(message));
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    const char* location = soup_message_headers_get_one(headers, "Location");
    if (detail::isRedirectStatus(status) && location && request_.maxRedirects > 0) {
      if (redirects_ >= request_.maxRedirects) {
        return fail(NetError(NetError::Kind::redirectRefused,
                             "Redirect refused (" + what() + "): more than " +
                                 std::to_string(request_.maxRedirects) + " redirects"));
      }
      try {
        detail::RedirectPlan plan =
            detail::planRedirect(request_.url, request_.method, status, location);
        ++redirects_;
        if (plan.crossOrigin) detail::dropCredentialHeaders(request_.headers, request_.credentialHeaders);
        if (plan.dropBody) {
          request_.body.clear();
          request_.headers.remove("Content-Type");
          request_.headers.remove("Content-Length");
        }
        request_.method = plan.method;
        request_.url = plan.url;
      } catch (const NetError& error) {
        return fail(error);
      }
      // The unread body of the 3xx is dropped with its stream.
      stream.reset();
      return sendHop();
    }

    response_.status = status;
    const char* reason = soup_message_get_reason_phrase(message);
    response_.reason = reason ? reason : "";
    response_.headers = detail::headersFrom(headers);
    response_.url = request_.url;
    const bool hasBody = request_.method != "HEAD" && status != 204 && status != 304;
    if (hasBody && soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
        !soup_message_headers_get_one(headers, "Content-Encoding")) {
      const goffset length = soup_message_headers_get_content_length(headers);
      if (length > 0 && static_cast<std::uint64_t>(length) > request_.maxResponseBytes) {
        return fail(tooLarge());
      }
      expectedLength_ = static_cast<std::size_t>(length);
      response_.body.reserve(*expectedLength_);
    }
    stream_ = std::move(stream);
    readMore();
  }

  NetError tooLarge() const {
    return NetError(NetError::Kind::tooLarge,
                    "Too large (" + what() + "): the response body exceeds " +
                        std::to_string(request_.maxResponseBytes) + " bytes");
  }

  void readMore() {
    // Always whole chunks: libsoup's chunked decoder fails on reads shorter than its
    // chunk delimiter. The body may pass the cap by less than a chunk before it is caught.
    g_input_stream_read_bytes_async(stream_.get(), kReadChunk, G_PRIORITY_DEFAULT, cancellable_.get(), &Exchange::onRead,
                                    holder());
  }

  static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
    Holder self = reclaim(data);
    GError* rawError = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &rawError);
    ErrorPtr error(rawError);
    if (self->completer_.isCompleted()) {
      if (bytes) g_bytes_unref(bytes);
      return;
    }
    if (!bytes) return self->failFrom(error.get());
    gsize size = 0;
    const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    if (size > 0) self->response_.body.append(chunk, size);
    g_bytes_unref(bytes);
    if (size == 0) {
      self->stream_.reset();
      const auto expected = self->expectedLength_;
      if (expected && self->response_.body.size() < *expected) {
        return self->fail(NetError(NetError::Kind::connectionLost,
                                   "Connection lost (" + self->what() + "): the body ended after " +
                                       std::to_string(self->response_.body.size()) + " of " +
                                       std::to_string(*expected) + " bytes"));
      }
      self->completer_.complete(std::move(self->response_));
      return;
    }
    if (self->response_.body.size() > self->request_.maxResponseBytes) {
      self->response_.body.clear();
      self->response_.body.shrink_to_fit();
      return self->fail(self->tooLarge());
    }
    self->readMore();
  }

  GRef<SoupSession> session_;
  HttpRequest request_;
  CancelToken cancel_;
  Subscription cancelSubscription_;
  GRef<GCancellable> cancellable_;
  GRef<SoupMessage> message_;
  GRef<GInputStream> stream_;
  Completer<HttpResponse> completer_;
  HttpResponse response_;
  int redirects_ = 0;
  std::optional<std::size_t> expectedLength_;  // from Content-Length, for unencoded bodies
};

}  // namespace

void MultipartForm::addText(std::string name, std::string value) {
  fields_.push_back(Field{std::move(name), std::move(value), std::nullopt, {}});
}

void MultipartForm::addFile(std::string name, std::string fileName, std::string contentType,
                            std::string bytes) {
  fields_.push_back(
      Field{std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)});
}

struct SoupHttpTransport::Impl {
  GRef<SoupSession> session;
};

SoupHttpTransport::SoupHttpTransport() : SoupHttpTransport(Options{}) {}

SoupHttpTransport::SoupHttpTransport(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->session = GRef<SoupSession>::adopt(soup_session_new());
  SoupSession* session = impl_->session.get();
  soup_session_set_timeout(session, wholeSeconds(options.ioTimeout));
  soup_session_set_idle_timeout(session, wholeSeconds(options.idleTimeout));
  if (!options.userAgent.empty()) soup_session_set_user_agent(session, options.userAgent.c_str());
}

SoupHttpTransport::~SoupHttpTransport() = default;

Future<HttpResponse> SoupHttpTransport::send(HttpRequest request, CancelToken cancel) {
  auto exchange = std::make_shared<Exchange>(impl_->session, std::move(request), std::move(cancel));
  return exchange->start();
}

}  // namespace ui
