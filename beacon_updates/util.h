// Small shared pieces of the update package: errors and their texts, the failure reporting
// rule, random identifiers, the retry back-off and value helpers. Loop thread only unless
// stated.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"

namespace beacon {

// "Beacon <what> HTTP <status>" for what in "config", "exposure", "track".
class BeaconHttpException : public std::runtime_error {
 public:
  BeaconHttpException(std::string what, int status);
  const std::string& request() const { return request_; }
  int status() const { return status_; }

 private:
  std::string request_;
  int status_;
};

// "BeaconConfigException: <message>".
class BeaconConfigException : public std::runtime_error {
 public:
  explicit BeaconConfigException(std::string message);
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// Receives every failure of the package with its trace (may be empty).
using BeaconErrorSink = std::function<void(std::exception_ptr error, const std::string& trace)>;
// Calls the sink; anything it throws is swallowed.
void report(const BeaconErrorSink& sink, std::exception_ptr error, const std::string& trace = {});

// A version 4 UUID in lower-case text from the kernel's secure random source (getrandom);
// never from a fixed seed. Thread-safe.
std::string newUuid();

// Wait before retry `attempt`: 2 s doubling per attempt up to 120 s, plus (with jitter) a
// random part below a quarter of it.
ui::Duration backoff(int attempt, bool jitter = true);

std::optional<std::string> trimToNull(const std::optional<std::string>& text);
std::string trimTrailingSlashes(std::string text);
// Maps compare by entries regardless of order, lists by position, numbers by value.
bool deepEquals(const ui::Json& a, const ui::Json& b);
// Every UTF-16 code unit in 32..126.
bool isPrintableAscii(std::string_view text);

}  // namespace beacon
