#include "app/components/chat/data/chat_api.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "app/api/client.h"
#include "app/api/errors.h"
#include "app/api/json_fields.h"
#include "app/api/read_post.h"

namespace hf::chat {
namespace {

constexpr int kMaxBusyRetries = 5;

template <class T>
ui::Future<T> retryWhileServerBusy(std::function<ui::Future<T>()> request) {
  for (int attempt = 0;; ++attempt) {
    std::exception_ptr failure;
    try {
      co_return co_await request();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::optional<ui::Duration> delay = serverBusyRetryDelay(failure);
    if (!delay || attempt >= kMaxBusyRetries) std::rethrow_exception(failure);
    co_await ui::delayed(*delay);
  }
}

template <class T>
ui::Future<T> post(std::string path, ApiBody body, ApiDecoder<T> decode) {
  std::function<ui::Future<T>()> request = [path = std::move(path), body = std::move(body),
                                            decode = std::move(decode)] {
    return apiPost<T>(path, body, {.decode = decode});
  };
  return retryWhileServerBusy<T>(std::move(request));
}

}  // namespace

std::optional<ui::Duration> serverBusyRetryDelay(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ApiError& e) {
    if (e.code != "Retry" && e.code != "GameServerUnavailable") return std::nullopt;
    if (e.retryInMilliseconds && *e.retryInMilliseconds >= 0) {
      return std::chrono::milliseconds(*e.retryInMilliseconds);
    }
    return std::chrono::milliseconds(200);
  } catch (...) {
  }
  return std::nullopt;
}

ui::Json getDirectsBody(const std::optional<ChatDirectsCursor>& before, std::optional<int> size,
                        bool unreadOnly) {
  ui::Json body = {{"before", before ? before->toJson() : ui::Json(nullptr)},
                   {"size", size ? ui::Json(*size) : ui::Json(nullptr)}};
  if (unreadOnly) body["unreadOnly"] = true;
  return body;
}

ui::Future<ChatDirectsPage> ChatApi::getDirects(std::optional<ChatDirectsCursor> before,
                                                std::optional<int> size, bool unreadOnly) const {
  return post<ChatDirectsPage>("/chat/GetDirects", getDirectsBody(before, size, unreadOnly),
                               &ChatDirectsPage::fromJson);
}

ui::Future<ChatDirect> ChatApi::getDirect(std::string conversationId) const {
  return post<ChatDirect>("/chat/GetDirect", {{"conversationId", std::move(conversationId)}},
                          &ChatDirect::fromJson);
}

ui::Future<std::vector<ChatCountry>> ChatApi::getCountries() const {
  return post<std::vector<ChatCountry>>("/chat/GetCountries", ApiBody(), [](const ui::Json& answer) {
    return jsonList(jsonField(answer, "countries"),
                    [](const ui::Json& item) { return ChatCountry::fromJson(item); });
  });
}

}  // namespace hf::chat
