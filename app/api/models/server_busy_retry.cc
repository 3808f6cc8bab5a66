#include "app/api/models/server_busy_retry.h"

#include <chrono>

#include "app/api/errors.h"

namespace hf {

std::optional<ui::Duration> serverBusyDelay(const std::exception_ptr& error, int attempt,
                                            int fallbackMs) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& e) {
    if (e.code != "Retry" && e.code != "GameServerUnavailable") return std::nullopt;
    const std::int64_t each = e.retryInMilliseconds && *e.retryInMilliseconds >= 0
                                  ? *e.retryInMilliseconds
                                  : fallbackMs;
    return std::chrono::milliseconds(each * attempt);
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace hf
