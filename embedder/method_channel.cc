#include "embedder/method_channel.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace hf::embedder {
namespace {

std::string dump(const Json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

MethodResult badReply(const std::string& message) {
  MethodResult result;
  result.kind = MethodResult::Kind::kError;
  result.errorCode = "BadReply";
  result.errorMessage = message;
  result.value = std::make_shared<const Json>(nullptr);
  return result;
}

}  // namespace

std::string encodeMethodCall(const std::string& method, const Json& args) {
  Json call = Json::object();
  call["method"] = method;
  call["args"] = args;
  return dump(call);
}

std::string encodeSuccess(const Json& value) {
  Json reply = Json::object();
  reply["ok"] = value;
  return dump(reply);
}

std::string encodeError(const std::string& code, const std::string& message,
                        const Json& details) {
  Json error = Json::object();
  error["code"] = code;
  error["message"] = message;
  error["details"] = details;
  Json reply = Json::object();
  reply["error"] = std::move(error);
  return dump(reply);
}

MethodResult decodeReply(const std::optional<std::string>& reply) {
  if (!reply || reply->empty()) return MethodResult{};
  Json json = Json::parse(*reply, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return badReply("The reply is not a JSON object");
  MethodResult result;
  if (auto ok = json.find("ok"); ok != json.end()) {
    result.kind = MethodResult::Kind::kSuccess;
    result.value = std::make_shared<const Json>(*ok);
    return result;
  }
  auto error = json.find("error");
  if (error == json.end() || !error->is_object()) return badReply("The reply has no result");
  result.kind = MethodResult::Kind::kError;
  auto code = error->find("code");
  auto message = error->find("message");
  auto details = error->find("details");
  result.errorCode = code != error->end() && code->is_string() ? code->get<std::string>() : "";
  result.errorMessage =
      message != error->end() && message->is_string() ? message->get<std::string>() : "";
  result.value = std::make_shared<const Json>(details != error->end() ? *details : Json());
  return result;
}

MethodCall::MethodCall(std::string method, std::unique_ptr<Json> args, MessageResponse response)
    : method_(std::move(method)), args_(std::move(args)), response_(std::move(response)) {
  if (!args_) args_ = std::make_unique<Json>();
}

MethodCall::MethodCall(MethodCall&&) noexcept = default;
MethodCall& MethodCall::operator=(MethodCall&&) noexcept = default;

MethodCall::~MethodCall() {
  if (!response_.answered()) {
    response_.respond(encodeError("Unanswered", "The platform dropped the call to " + method_,
                                  nullptr));
  }
}

void MethodCall::success(const Json& value) { response_.respond(encodeSuccess(value)); }

void MethodCall::successNull() { success(nullptr); }

void MethodCall::error(const std::string& code, const std::string& message) {
  error(code, message, nullptr);
}

void MethodCall::error(const std::string& code, const std::string& message,
                       const Json& details) {
  response_.respond(encodeError(code, message, details));
}

void MethodCall::notImplemented() { response_.respondNotImplemented(); }

MethodChannel::MethodChannel(std::shared_ptr<BinaryMessenger> messenger, std::string name)
    : messenger_(std::move(messenger)), name_(std::move(name)) {}

MethodChannel::~MethodChannel() { messenger_->setMessageHandler(name_, nullptr); }

void MethodChannel::setMethodCallHandler(CallHandler handler) {
  if (!handler) {
    messenger_->setMessageHandler(name_, nullptr);
    return;
  }
  messenger_->setMessageHandler(
      name_, [handler = std::move(handler)](const std::string& message,
                                            MessageResponse response) {
        Json json = Json::parse(message, nullptr, /*allow_exceptions=*/false);
        auto method = json.is_object() ? json.find("method") : json.end();
        if (!json.is_object() || method == json.end() || !method->is_string()) {
          response.respond(encodeError(
              "BadMessage", "A method call is a JSON object with a text \"method\"", nullptr));
          return;
        }
        auto args = json.find("args");
        handler(MethodCall(method->get<std::string>(),
                           std::make_unique<Json>(args != json.end() ? *args : Json()),
                           std::move(response)));
      });
}

void MethodChannel::invokeMethod(const std::string& method, const Json& args,
                                 ResultHandler onResult) {
  messenger_->sendToApp(name_, encodeMethodCall(method, args),
                        [onResult = std::move(onResult)](std::optional<std::string> reply) {
                          if (onResult) onResult(decodeReply(reply));
                        });
}

}  // namespace hf::embedder
