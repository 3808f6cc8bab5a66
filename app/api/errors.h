// The error family of the app. Every failure reported to a screen is an HfError thrown as an
// exception and carried by futures; the API members below say how a call of the game API
// failed. Features derive their own members from HfError. Server codes travel in
// ApiError::code and are compared as plain texts.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace hf {

// What one API call sent and received, for the diagnostics text; attached to any error the
// call throws. Bodies are cut to 2000 characters plus "…" and left out for redacted calls.
struct ApiErrorDetails {
  std::string url;  // base address and path (the path alone for a same-origin base)
  std::string method = "POST";
  std::optional<std::string> requestText;
  std::optional<int> status;  // none when no response arrived
  std::optional<std::string> responseText;
  std::optional<std::string> requestOnceId;
};

// The base of the family. Renders as its message alone when name() is "Error" or empty,
// else as name(), ": " and message().
class HfError : public std::exception {
 public:
  ~HfError() override = default;

  // The kind name shown in logs and diagnostics.
  virtual std::string name() const { return "Error"; }
  virtual std::string message() const = 0;
  std::string toString() const;
  // toString(), computed on first use.
  const char* what() const noexcept override;

  // Diagnostics carried with the thrown object (see read_failures.h). An error object is
  // shared by everyone who awaits the failed future, so these mark the object, not a copy.
  void attachDetails(std::shared_ptr<const ApiErrorDetails> details) const {
    details_ = std::move(details);
  }
  const std::shared_ptr<const ApiErrorDetails>& details() const { return details_; }
  // Marks the error as logged; true when it was not marked before.
  bool markReported() const { return !std::exchange(reported_, true); }

 private:
  mutable std::string what_;
  mutable std::shared_ptr<const ApiErrorDetails> details_;
  mutable bool reported_ = false;
};

// The server refused the call with an error code (inside a 2xx envelope: no status; or with
// any other status), or the client met the access gateway ("CloudflareAccessRequired").
// Creating one with the code "AccountBanned" fires the account-restriction event, with
// "ManagerNameRequired" the manager-name event (a throwing listener makes creation throw).
class ApiError : public HfError {
 public:
  struct Extra {
    std::optional<int> status;
    std::optional<std::int64_t> retryInMilliseconds;
  };
  ApiError(std::string code, std::string description, Extra extra = {});

  std::string name() const override { return "ApiError"; }
  std::string message() const override { return description; }

  std::string code;
  std::string description;
  std::optional<int> status;
  std::optional<std::int64_t> retryInMilliseconds;
};

// A non-2xx answer without a usable error code.
class ApiHttpError : public HfError {
 public:
  ApiHttpError(int status, std::string message);
  std::string name() const override { return "ApiHttpError"; }
  std::string message() const override { return message_; }

  int status;

 private:
  std::string message_;
};

// No response within the call's time-out.
class ApiTimeoutError : public HfError {
 public:
  explicit ApiTimeoutError(std::string message);
  std::string name() const override { return "ApiTimeoutError"; }
  std::string message() const override { return message_; }

 private:
  std::string message_;
};

// The HTTP client failed without a response (refused, unreachable, cut connection).
class ApiNetworkError : public HfError {
 public:
  std::string name() const override { return "TypeError"; }
  std::string message() const override { return "Network request failed"; }
};

// The call was cancelled by its caller.
class ApiAbortError : public HfError {
 public:
  std::string name() const override { return "AbortError"; }
  std::string message() const override { return "Aborted"; }
};

// An answer that cannot be used: a 2xx body that is not JSON, or one too large to hold.
class ApiInvalidResponseError : public HfError {
 public:
  explicit ApiInvalidResponseError(std::string message);
  std::string message() const override { return message_; }

 private:
  std::string message_;
};

// The HfError behind `error`, or null when it holds another kind of exception (or none).
const HfError* asHfError(const std::exception_ptr& error);
// The error as T when it is one, else null. The pointer lives as long as `error`.
template <class T>
const T* errorAs(const std::exception_ptr& error) {
  return dynamic_cast<const T*>(asHfError(error));
}

}  // namespace hf
