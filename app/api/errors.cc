#include "app/api/errors.h"

#include "app/api/account_restriction_events.h"
#include "app/api/manager_name_events.h"

namespace hf {

std::string HfError::toString() const {
  const std::string kind = name();
  if (kind.empty() || kind == "Error") return message();
  return kind + ": " + message();
}

const char* HfError::what() const noexcept {
  if (what_.empty()) {
    try {
      what_ = toString();
    } catch (...) {
      return "HfError";
    }
  }
  return what_.c_str();
}

ApiError::ApiError(std::string code, std::string description, Extra extra)
    : code(std::move(code)),
      description(std::move(description)),
      status(extra.status),
      retryInMilliseconds(extra.retryInMilliseconds) {
  if (this->code == "AccountBanned") emitAccountRestriction();
  if (this->code == "ManagerNameRequired") emitManagerNameRequired();
}

ApiHttpError::ApiHttpError(int status, std::string message)
    : status(status), message_(std::move(message)) {}

ApiTimeoutError::ApiTimeoutError(std::string message) : message_(std::move(message)) {}

ApiInvalidResponseError::ApiInvalidResponseError(std::string message)
    : message_(std::move(message)) {}

const HfError* asHfError(const std::exception_ptr& error) {
  if (!error) return nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const HfError& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace hf
