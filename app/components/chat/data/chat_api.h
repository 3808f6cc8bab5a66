// The chat area's reads of the game API ("/chat/..."): direct conversations page by page, one
// direct, and the countries with a public room. Each read is retried while the server says
// it is busy ("Retry", "GameServerUnavailable"), five times at most; other failures reach the
// caller unchanged. Stateless; loop thread.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "toolkit/async/future.h"

namespace hf::chat {

class ChatApi {
 public:
  // "/chat/GetDirects": the page after `before` (the first page without it).
  ui::Future<ChatDirectsPage> getDirects(std::optional<ChatDirectsCursor> before = std::nullopt,
                                         std::optional<int> size = std::nullopt,
                                         bool unreadOnly = false) const;
  // "/chat/GetDirect".
  ui::Future<ChatDirect> getDirect(std::string conversationId) const;
  // "/chat/GetCountries": the answer's "countries" (none when absent).
  ui::Future<std::vector<ChatCountry>> getCountries() const;
};

// {"before": cursor or null, "size": size or null}, plus "unreadOnly": true only when asked.
ui::Json getDirectsBody(const std::optional<ChatDirectsCursor>& before, std::optional<int> size,
                        bool unreadOnly);

// The wait before retrying a read that failed with `error`: the ApiError's retry hint (or
// 200 ms) for the codes "Retry" and "GameServerUnavailable"; nullopt for any other failure.
std::optional<ui::Duration> serverBusyRetryDelay(const std::exception_ptr& error);

}  // namespace hf::chat
