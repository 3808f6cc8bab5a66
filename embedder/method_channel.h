// JSON method calls over a named channel: what every plugin speaks.
//
// Wire form (UTF-8 JSON): a call is {"method": text, "args": value}; a reply is {"ok": value}
// or {"error": {"code": text, "message": text, "details": value}}; an empty reply means the
// method is not implemented.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "embedder/binary_messenger.h"

namespace hf::embedder {

using Json = nlohmann::ordered_json;

// The outcome of a method call as the caller sees it.
struct MethodResult {
  enum class Kind { kSuccess, kError, kNotImplemented };
  Kind kind = Kind::kNotImplemented;
  std::shared_ptr<const Json> value;  // kSuccess: the "ok" value; kError: the details
  std::string errorCode;
  std::string errorMessage;
};

// Codec, exposed for tests and for the app-side tools of the tests.
std::string encodeMethodCall(const std::string& method, const Json& args);
std::string encodeSuccess(const Json& value);
std::string encodeError(const std::string& code, const std::string& message,
                        const Json& details);
// A malformed reply decodes as an error with the code "BadReply".
MethodResult decodeReply(const std::optional<std::string>& reply);

// One incoming call. Move-only; answer it once with success, error or notImplemented, now or
// later (keep it in a callback of an asynchronous operation). A call destroyed unanswered
// answers the error "Unanswered", so the app never waits forever.
class MethodCall {
 public:
  MethodCall(std::string method, std::unique_ptr<Json> args, MessageResponse response);
  MethodCall(MethodCall&&) noexcept;
  MethodCall& operator=(MethodCall&&) noexcept;
  ~MethodCall();

  const std::string& method() const { return method_; }
  const Json& args() const { return *args_; }  // null when the call had none

  void success(const Json& value);
  void successNull();
  void error(const std::string& code, const std::string& message);
  void error(const std::string& code, const std::string& message, const Json& details);
  void notImplemented();

 private:
  std::string method_;
  std::unique_ptr<Json> args_;
  MessageResponse response_;
};

// The platform end of one named channel. Owned by a plugin; registers its handler on the
// messenger while it lives and removes it when destroyed.
class MethodChannel {
 public:
  using CallHandler = std::function<void(MethodCall call)>;
  using ResultHandler = std::function<void(const MethodResult& result)>;

  MethodChannel(std::shared_ptr<BinaryMessenger> messenger, std::string name);
  ~MethodChannel();
  MethodChannel(const MethodChannel&) = delete;
  MethodChannel& operator=(const MethodChannel&) = delete;

  const std::string& name() const { return name_; }

  // Calls that are not JSON objects with a text "method" are answered with the error
  // "BadMessage" and never reach `handler`.
  void setMethodCallHandler(CallHandler handler);

  // Calls `method` on the app's end of the channel; `onResult` may be empty.
  void invokeMethod(const std::string& method, const Json& args, ResultHandler onResult = {});

 private:
  std::shared_ptr<BinaryMessenger> messenger_;
  std::string name_;
};

}  // namespace hf::embedder
