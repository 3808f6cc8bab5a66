#include "app/api/client.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/api/api_texts.h"
#include "app/api/json_fields.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/api/request_activity.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/utf.h"
#include "toolkit/net/http_headers.h"

namespace hf {

namespace {

constexpr std::int64_t kRecordedTextLimit = 2000;

// The first 2000 UTF-16 code units of a body, followed by "…" when it was longer.
std::string recordedText(const std::string& text) {
  if (text.size() <= kRecordedTextLimit) return text;  // bytes >= code units
  if (static_cast<std::int64_t>(ui::utf16Length(text)) <= kRecordedTextLimit) return text;
  return ui::utf16Substring(text, 0, kRecordedTextLimit) + "\u2026";
}

// Sets `name` to `value`, replacing earlier entries of the same name (ignoring case).
void setHeader(HeaderList& headers, const std::string& name, std::string value) {
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&name](const auto& entry) {
                                 return ui::headerNameEquals(entry.first, name);
                               }),
                headers.end());
  headers.emplace_back(name, std::move(value));
}

// The host of an absolute URL, lower-cased, without port or user info.
std::string hostOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  std::string authority = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - scheme - 3);
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority.front() == '[') {
    authority = authority.substr(0, authority.find(']') + 1);
  } else if (const auto colon = authority.find(':'); colon != std::string::npos) {
    authority.erase(colon);
  }
  return ui::toLowerCase(authority);
}

bool isOnDomain(const std::string& host, std::string domain) {
  domain = ui::toLowerCase(domain);
  if (domain.empty() || host.empty()) return false;
  return host == domain ||
         (host.size() > domain.size() && host.ends_with(domain) &&
          host[host.size() - domain.size() - 1] == '.');
}

std::optional<std::int64_t> retryHint(const ui::Json& error) {
  const ui::Json& hint = jsonField(error, "retryInMilliseconds");
  return hint.is_number() ? tryJsonInt(hint) : std::nullopt;
}

}  // namespace

ApiBody::ApiBody(ui::Json json) : json_(std::make_shared<const ui::Json>(std::move(json))) {}

ApiBody ApiBody::shared(std::shared_ptr<const ui::Json> json) {
  ApiBody body;
  body.json_ = std::move(json);
  return body;
}

ApiBody::ApiBody(ApiMultipartBody body)
    : multipart_(std::make_shared<const ApiMultipartBody>(std::move(body))) {}

ApiClientOptions defaultApiClientOptions() {
  ApiClientOptions options;
  options.baseAddress = apiBaseAddress();
  options.accessGatewayDomain = accessGatewayDomain();
  options.accessHeaders = accessHeadersFromEnvironment();
  return options;
}

std::shared_ptr<ApiClient> ApiClient::create(ApiClientOptions options) {
  if (!isAllowedApiOrigin(options.baseAddress)) {
    throw std::invalid_argument("the API base address must be an https origin (http only to "
                                "a loopback host): " + options.baseAddress);
  }
  return std::shared_ptr<ApiClient>(new ApiClient(std::move(options)));
}

ApiClient::ApiClient(ApiClientOptions options)
    : baseAddress_(std::move(options.baseAddress)),
      accessGatewayDomain_(std::move(options.accessGatewayDomain)),
      accessHeaders_(std::move(options.accessHeaders)),
      transport_(std::move(options.http)),
      defaultTimeout_(options.defaultTimeout),
      maxResponseBytes_(options.maxResponseBytes),
      nowMs_(std::move(options.nowMs)),
      reads_(std::make_unique<ReadPostCache>(*this)) {}

ApiClient::~ApiClient() = default;

void ApiClient::setHooks(ApiClientHooks hooks) { hooks_ = std::move(hooks); }

std::int64_t ApiClient::nowMs() const {
  return nowMs_ ? nowMs_() : ui::wallClockMicros() / 1000;
}

ui::Future<ApiValue> ApiClient::postValue(std::string path, ApiBody body,
                                          std::optional<ApiPrivacy> privacy,
                                          ErasedDecoder decode, HeaderList headers,
                                          TransportCancel cancel) {
  const auto self = shared_from_this();  // a call keeps the client alive
  auto details = std::make_shared<ApiErrorDetails>();
  details->url = diagnosticUrl(path);
  RequestActivity& activity = requestActivity();
  const std::int64_t unit = activity.begin();
  std::exception_ptr failure;
  try {
    ApiValue raw = co_await send(std::move(path), std::move(body), std::move(headers),
                                 std::move(cancel), details, privacy);
    ApiValue result = decode ? decode(raw.as<ui::Json>()) : std::move(raw);
    activity.end(unit);
    co_return result;
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (const auto* api = errorAs<ApiError>(failure); api && api->code == "GameServerUnavailable") {
      serverUnavailableListeners_.emit();
    }
  } catch (...) {
    activity.end(unit);
    throw;
  }
  attachErrorDetails(failure, details);
  activity.end(unit);
  std::rethrow_exception(failure);
}

std::string ApiClient::nextOnceId() const {
  return hooks_.newRequestOnceId ? hooks_.newRequestOnceId() : randomUuidV4();
}

ui::Future<ApiValue> ApiClient::send(std::string path, ApiBody body, HeaderList callerHeaders,
                                     TransportCancel cancel,
                                     std::shared_ptr<ApiErrorDetails> details,
                                     std::optional<ApiPrivacy> privacy) {
  HF_DCHECK(!path.empty() && path.front() == '/');
  const auto self = shared_from_this();
  const bool redact = privacy && privacy->redact;
  if (hooks_.beforeRequest) co_await hooks_.beforeRequest();
  noteRequest();

  const bool multipart = body.multipart() != nullptr;
  const std::optional<std::string> callerOnceId = requestOnceIdOf(callerHeaders);
  const std::string onceId = callerOnceId ? *callerOnceId : nextOnceId();
  details->requestOnceId = onceId;

  std::optional<std::string> bodyText;
  if (!multipart && body.json()) {
    bodyText = hooks_.mirrorBodyId ? ui::jsonEncode(hooks_.mirrorBodyId(path, *body.json()))
                                   : ui::jsonEncode(*body.json());
    if (!redact) details->requestText = recordedText(*bodyText);
  }

  const SessionSnapshot session = hooks_.session ? hooks_.session() : currentSession();
  HeaderList headers = clientHeaders(session);
  if (!multipart) setHeader(headers, "Content-Type", "application/json");
  if (session.token && !session.token->empty()) {
    setHeader(headers, "Authorization", "Bearer " + *session.token);
  }
  std::vector<std::string> credentialHeaders;
  for (const auto& [name, value] : accessHeaders_) {
    setHeader(headers, name, value);
    credentialHeaders.push_back(name);
  }
  setHeader(headers, "X-Request-Once-Id", onceId);
  for (auto& [name, value] : callerHeaders) setHeader(headers, name, std::move(value));

  // The race between the answer, the time-out and the caller's cancellation: whichever
  // completes `answer` first wins; later outcomes are dropped.
  TransportCancel requestCancel;
  ui::Subscription linked = cancel.onCancel([requestCancel]() mutable { requestCancel.cancel(); });
  ui::Completer<HttpTransportResponse> answer;
  const ui::Duration limit = privacy && privacy->timeout ? *privacy->timeout : defaultTimeout_;
  ui::Timer timer = ui::Timer::run(limit, [answer, requestCancel]() mutable {
    if (answer.isCompleted()) return;
    answer.completeError(ApiTimeoutError(
        apiText("auth.theGameServicesAreTemporarilyUnavailablePleaseTryAgain")));
    requestCancel.cancel();
  });

  HttpTransportRequest request;
  request.uri = baseAddress_ + path;
  request.headers = std::move(headers);
  request.body = std::move(bodyText);
  request.multipart = body.multipart();
  request.credentialHeaders = std::move(credentialHeaders);
  request.maxResponseBytes = maxResponseBytes_;
  transport_.send(std::move(request), requestCancel)
      .onComplete([answer](const ui::Future<HttpTransportResponse>& done) {
        if (answer.isCompleted()) return;  // a late answer after the time-out
        if (auto error = done.errorOrNull()) return answer.completeError(error);
        answer.complete(done.peek());
      });

  HttpTransportResponse response = co_await answer.future();
  timer.cancel();
  linked.reset();
  details->status = response.status;

  if (response.redirected && isOnDomain(hostOf(response.finalUri), accessGatewayDomain_)) {
    throw ApiError("CloudflareAccessRequired",
                   apiText("other.cloudflareAccessBlockedTheGameApiConfigureTheLocalProxyAccess"
                           "HeadersAndTryAgain"));
  }

  if (response.status >= 200 && response.status <= 299) {
    if (!redact) details->responseText = recordedText(response.body);
    if (response.body.empty()) co_return ApiValue::of<ui::Json>(nullptr);
    auto parsed = ui::tryJsonDecode(response.body);
    if (!parsed) {
      throw ApiInvalidResponseError(apiText("other.theGameApiReturnedAnInvalidResponse"));
    }
    if (!parsed->is_object()) co_return ApiValue::of<ui::Json>(nullptr);
    const ui::Json& error = jsonField(*parsed, "error");
    if (error.is_object() && error.contains("code")) {
      const std::string code = jsonString(error["code"]);
      throw ApiError(code, jsonStringOrNull(jsonField(error, "description")).value_or(code),
                     {.status = std::nullopt, .retryInMilliseconds = retryHint(error)});
    }
    auto found = parsed->find("response");
    if (found == parsed->end()) co_return ApiValue::of<ui::Json>(nullptr);
    co_return ApiValue::of<ui::Json>(std::move(*found));
  }

  if (!redact) details->responseText = recordedText(response.body);
  const std::string fallback = apiText("other.requestFailedStatus", {{"status", response.status}});
  const ui::Json parsed = ui::tryJsonDecode(response.body).value_or(ui::Json());
  const ui::Json& error = jsonField(parsed, "error");
  std::exception_ptr failure;
  if (error.is_object() && isTruthy(jsonField(error, "code"))) {
    failure = std::make_exception_ptr(
        ApiError(jsonString(error["code"]),
                 jsonStringOrNull(jsonField(error, "description")).value_or(fallback),
                 {.status = response.status, .retryInMilliseconds = retryHint(error)}));
  } else {
    const ui::Json& message = jsonField(parsed, "message");
    failure = std::make_exception_ptr(ApiHttpError(
        response.status, message.is_string() ? message.get<std::string>() : fallback));
  }
  if (response.status == 401) reportUnauthorized(session.generation);
  std::rethrow_exception(failure);
}

void ApiClient::invalidate(const std::vector<std::string>& prefixes) {
  reads_->invalidate(prefixes);
}

void ApiClient::invalidate() {
  reads_->invalidateAll();
  invalidateAllListeners_.emit();
}

void ApiClient::handleSeasonTurnover() { reads_->invalidate({"/"}); }

ui::Subscription ApiClient::addUnauthorizedListener(
    std::function<void(const ApiUnauthorizedEvent&)> listener) {
  return unauthorizedListeners_.add(std::move(listener));
}

ui::Subscription ApiClient::addServerUnavailableListener(std::function<void()> listener) {
  return serverUnavailableListeners_.add(std::move(listener));
}

ui::Subscription ApiClient::addInvalidateAllListener(std::function<void()> listener) {
  return invalidateAllListeners_.add(std::move(listener));
}

ui::Subscription ApiClient::addRequestListener(std::function<void(std::int64_t)> listener) {
  return requestListeners_.add(std::move(listener));
}

void ApiClient::noteRequest() {
  lastRequestAtMs_ = nowMs();
  requestListeners_.emit(*lastRequestAtMs_);
}

void ApiClient::reportUnauthorized(std::int64_t sessionGeneration) {
  ui::EventLoop::current().scheduleMicrotask(
      [self = shared_from_this(), event = ApiUnauthorizedEvent{sessionGeneration}] {
        self->unauthorizedListeners_.emit(event);
      });
}

namespace {
std::shared_ptr<ApiClient>& sharedSlot() {
  static auto* slot = new std::shared_ptr<ApiClient>();
  return *slot;
}
}  // namespace

std::shared_ptr<ApiClient> sharedApiClient() {
  auto& slot = sharedSlot();
  if (!slot) slot = ApiClient::create(defaultApiClientOptions());
  return slot;
}

ApiClient& apiClient() { return *sharedApiClient(); }

std::shared_ptr<ApiClient> installApiClient(std::shared_ptr<ApiClient> client) {
  return std::exchange(sharedSlot(), std::move(client));
}

bool isTruthy(const ui::Json& value) {
  switch (value.type()) {
    case ui::Json::value_t::null:
    case ui::Json::value_t::discarded:
      return false;
    case ui::Json::value_t::boolean:
      return value.get<bool>();
    case ui::Json::value_t::string:
      return !value.get_ref<const std::string&>().empty();
    case ui::Json::value_t::number_integer:
    case ui::Json::value_t::number_unsigned:
      return value.get<std::int64_t>() != 0;
    case ui::Json::value_t::number_float: {
      const double d = value.get<double>();
      return d != 0 && !std::isnan(d);
    }
    default:
      return true;
  }
}

std::optional<std::string> requestOnceIdOf(const HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    if (ui::headerNameEquals(name, "X-Request-Once-Id")) return value;
  }
  return std::nullopt;
}

std::string randomUuidV4() {
  gchar* uuid = g_uuid_string_random();
  std::string text(uuid);
  g_free(uuid);
  return text;
}

}  // namespace hf
