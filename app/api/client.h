// The one client of the game's HTTP JSON API. Every read (readPost) and write (apiPost) ends
// in ApiClient::post: exactly one authenticated JSON POST to base address + path, whose
// envelope's "response" becomes the value and whose failures become members of the error
// family, each carrying the call's ApiErrorDetails. The client counts every call as request
// activity, tells listeners of 401 answers and of an unavailable game server, and owns the
// read cache. Created on first use (apiClient()) and kept for the process; tests create their
// own with loopback addresses. Loop thread only.
//
// Security: credentials (the bearer token and the proxy access headers) are sent only to the
// configured origin and are dropped when a redirect leaves it; https never downgrades to
// http; the access headers are never recorded in diagnostics.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/api/api_value.h"
#include "app/api/client_headers.h"
#include "app/api/errors.h"
#include "app/api/listener_list.h"
#include "app/api/transport.h"
#include "app/config/api_settings.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/subscription.h"

namespace ui {
class HttpTransport;
}  // namespace ui

namespace hf {

class ReadPostCache;

// Per-call options: redact keeps both bodies out of the diagnostics; timeout replaces the
// client's default (12 s).
struct ApiPrivacy {
  bool redact = false;
  std::optional<ui::Duration> timeout;
};

struct ApiUnauthorizedEvent {
  std::int64_t sessionGeneration = 0;  // the session's generation when the request was sent
};

// A request body: none, a JSON value, or a multipart upload.
class ApiBody {
 public:
  ApiBody() = default;
  ApiBody(std::nullptr_t) {}       // NOLINT: implicit on purpose
  ApiBody(ui::Json json);          // NOLINT
  ApiBody(ApiMultipartBody body);  // NOLINT
  // A JSON body shared with its owner (not copied).
  static ApiBody shared(std::shared_ptr<const ui::Json> json);

  bool isNone() const { return !json_ && !multipart_; }
  const ui::Json* json() const { return json_.get(); }
  const std::shared_ptr<const ApiMultipartBody>& multipart() const { return multipart_; }

 private:
  std::shared_ptr<const ui::Json> json_;
  std::shared_ptr<const ApiMultipartBody> multipart_;
};

// Turns the envelope's value into the result; may throw (the call then fails with it).
template <class T>
using ApiDecoder = std::function<T(const ui::Json&)>;
using ErasedDecoder = std::function<ApiValue(const ui::Json&)>;

template <class T>
struct ApiCallOptions {
  std::optional<ApiPrivacy> privacy;
  ApiDecoder<T> decode;  // required unless T is ui::Json (the raw value) or void
  HeaderList headers;    // override the client's own headers of the same name
  TransportCancel cancel;
};

struct ApiClientOptions {
  // "https://host[:port]", or "http://" to a loopback host (tests, a local stand-in server).
  std::string baseAddress;
  // Sign-in domain of the access gateway; a request redirected there fails with
  // "CloudflareAccessRequired". Empty: never checked.
  std::string accessGatewayDomain;
  // Sent with every request to the base address, never anywhere else.
  AccessHeaders accessHeaders;
  std::shared_ptr<ui::HttpTransport> http;  // null: libsoup
  ui::Duration defaultTimeout = std::chrono::seconds(12);
  std::size_t maxResponseBytes = std::size_t{32} << 20;
  std::function<std::int64_t()> nowMs;  // wall clock in epoch ms; null: the loop's wall clock
};

// The build's settings: base address, gateway domain and the access headers from the
// environment.
ApiClientOptions defaultApiClientOptions();

// 0.N services the client calls, installed by their owners when those areas start.
struct ApiClientHooks {
  SessionSource session;  // null: currentSession()
  // Awaited before every request (the realtime connection's subscription gates).
  std::function<ui::Future<void>()> beforeRequest;
  // A new once-id, remembered as this client's own; null: a random version 4 UUID.
  std::function<std::string()> newRequestOnceId;
  // The body to send for a path (mirrors a specific id key into "id" and back).
  std::function<ui::Json(const std::string& path, const ui::Json& body)> mirrorBodyId;
};

class ApiClient : public std::enable_shared_from_this<ApiClient> {
 public:
  // Throws std::invalid_argument when the base address is not an allowed origin.
  static std::shared_ptr<ApiClient> create(ApiClientOptions options);
  ~ApiClient();
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  void setHooks(ApiClientHooks hooks);

  // One POST of `body` to base address + path. The value: decode(response) when a decoder is
  // given, else the raw "response" value (T = ui::Json) or nothing (T = void).
  template <class T>
  ui::Future<T> post(std::string path, ApiBody body = {}, ApiCallOptions<T> options = {});

  // The untyped core of post: decode null gives the raw JSON value.
  ui::Future<ApiValue> postValue(std::string path, ApiBody body, std::optional<ApiPrivacy> privacy,
                                 ErasedDecoder decode, HeaderList headers,
                                 TransportCancel cancel);

  ReadPostCache& reads() { return *reads_; }

  // Drops cached reads whose key begins with one of the prefixes.
  void invalidate(const std::vector<std::string>& prefixes);
  // Drops every cached read, then tells the invalidate-all listeners.
  void invalidate();
  // The season turned over: drops every cached and in-flight read, without telling anyone.
  void handleSeasonTurnover();

  [[nodiscard]] ui::Subscription addUnauthorizedListener(
      std::function<void(const ApiUnauthorizedEvent&)> listener);
  [[nodiscard]] ui::Subscription addServerUnavailableListener(std::function<void()> listener);
  [[nodiscard]] ui::Subscription addInvalidateAllListener(std::function<void()> listener);
  [[nodiscard]] ui::Subscription addRequestListener(std::function<void(std::int64_t)> listener);

  // Records now as the last request time and tells the request listeners.
  void noteRequest();
  // Tells the unauthorized listeners, in a later microtask.
  void reportUnauthorized(std::int64_t sessionGeneration);
  std::optional<std::int64_t> lastRequestAtMs() const { return lastRequestAtMs_; }

  // Base address + path: the URL a call records in its details.
  std::string diagnosticUrl(const std::string& path) const { return baseAddress_ + path; }
  const std::string& baseAddress() const { return baseAddress_; }
  std::int64_t nowMs() const;

 private:
  explicit ApiClient(ApiClientOptions options);

  // Sends and unwraps; fills `details` as it goes.
  ui::Future<ApiValue> send(std::string path, ApiBody body, HeaderList headers,
                            TransportCancel cancel, std::shared_ptr<ApiErrorDetails> details,
                            std::optional<ApiPrivacy> privacy);
  std::string nextOnceId() const;

  std::string baseAddress_;
  std::string accessGatewayDomain_;
  AccessHeaders accessHeaders_;
  ClientHttpTransport transport_;
  ui::Duration defaultTimeout_;
  std::size_t maxResponseBytes_;
  std::function<std::int64_t()> nowMs_;
  ApiClientHooks hooks_;
  std::unique_ptr<ReadPostCache> reads_;
  ListenerList<> serverUnavailableListeners_;
  std::optional<std::int64_t> lastRequestAtMs_;
  ListenerList<std::int64_t> requestListeners_;
  ListenerList<const ApiUnauthorizedEvent&> unauthorizedListeners_;
  ListenerList<> invalidateAllListeners_;
};

// The shared client, created from defaultApiClientOptions() on first use.
ApiClient& apiClient();
std::shared_ptr<ApiClient> sharedApiClient();
// Replaces the shared client (app wiring, tests); returns the previous one (may be null).
std::shared_ptr<ApiClient> installApiClient(std::shared_ptr<ApiClient> client);

// False for null, false, "", 0 and NaN; true for everything else.
bool isTruthy(const ui::Json& value);

// The caller's "X-Request-Once-Id" (name matched ignoring case), if any.
std::optional<std::string> requestOnceIdOf(const HeaderList& headers);

// A random version 4 UUID in lower-case canonical form.
std::string randomUuidV4();

namespace detail {
template <class T>
ErasedDecoder eraseDecoder(ApiDecoder<T> decode) {
  if constexpr (std::is_void_v<T>) {
    return [](const ui::Json&) { return ApiValue(); };
  } else {
    if (!decode) return nullptr;  // the raw value
    return [decode = std::move(decode)](const ui::Json& raw) { return ApiValue::of<T>(decode(raw)); };
  }
}

template <class T>
ui::Future<T> typedResult(ui::Future<ApiValue> value) {
  if constexpr (std::is_void_v<T>) {
    return value.then([](const ApiValue&) {});
  } else {
    return value.then([](const ApiValue& v) -> T { return v.as<T>(); });
  }
}
}  // namespace detail

template <class T>
ui::Future<T> ApiClient::post(std::string path, ApiBody body, ApiCallOptions<T> options) {
  return detail::typedResult<T>(postValue(std::move(path), std::move(body), options.privacy,
                                          detail::eraseDecoder<T>(std::move(options.decode)),
                                          std::move(options.headers), std::move(options.cancel)));
}

}  // namespace hf
