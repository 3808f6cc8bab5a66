#include "toolkit/services/platform_channel.h"

#include <nlohmann/json.hpp>

#include "toolkit/foundation/check.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"

namespace ui {

namespace {
PlatformMessenger* installedMessenger = nullptr;

std::string describePlatformError(const std::string& code, const std::optional<std::string>& message) {
  return "PlatformException(" + code + ", " + message.value_or("null") + ")";
}
}  // namespace

PlatformException::PlatformException(std::string code, std::optional<std::string> message)
    : PlatformException(std::move(code), std::move(message), Json()) {}

PlatformException::PlatformException(std::string code, std::optional<std::string> message,
                                     Json details)
    : std::runtime_error(describePlatformError(code, message)),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::make_shared<const Json>(std::move(details))) {}

MissingPluginException::MissingPluginException(std::string_view method, std::string_view channel)
    : std::runtime_error("No implementation found for method " + std::string(method) +
                         " on channel " + std::string(channel)) {}

std::string JsonMethodCodec::encodeMethodCall(std::string_view method, const Json& args) {
  Json call = Json::object();
  call["method"] = std::string(method);
  call["args"] = args;
  return jsonEncode(call);
}

std::pair<std::string, Json> JsonMethodCodec::decodeMethodCall(std::string_view message) {
  Json call = jsonDecode(message);
  if (!call.is_object() || !call.contains("method") || !call["method"].is_string()) {
    throw FormatException("Invalid method call: " + std::string(message));
  }
  Json args = call.contains("args") ? call["args"] : Json();
  return {call["method"].get<std::string>(), std::move(args)};
}

std::string JsonMethodCodec::encodeSuccessEnvelope(const Json& result) {
  Json envelope = Json::object();
  envelope["ok"] = result;
  return jsonEncode(envelope);
}

std::string JsonMethodCodec::encodeErrorEnvelope(std::string_view code,
                                                 const std::optional<std::string>& message,
                                                 const Json& details) {
  Json error = Json::object();
  error["code"] = std::string(code);
  error["message"] = message ? Json(*message) : Json();
  error["details"] = details;
  Json envelope = Json::object();
  envelope["error"] = std::move(error);
  return jsonEncode(envelope);
}

Json JsonMethodCodec::decodeEnvelope(std::string_view reply) {
  Json envelope = jsonDecode(reply);
  if (envelope.is_object() && envelope.size() == 1 && envelope.contains("ok")) {
    return envelope["ok"];
  }
  if (envelope.is_object() && envelope.size() == 1 && envelope.contains("error")) {
    const Json& error = envelope["error"];
    if (error.is_object() && error.contains("code") && error["code"].is_string()) {
      std::optional<std::string> message;
      if (error.contains("message") && error["message"].is_string()) {
        message = error["message"].get<std::string>();
      }
      throw PlatformException(error["code"].get<std::string>(), std::move(message),
                              error.contains("details") ? error["details"] : Json());
    }
  }
  throw FormatException("Invalid envelope: " + std::string(reply));
}

PlatformMessenger& platformMessenger() {
  HF_CHECK(installedMessenger != nullptr);
  return *installedMessenger;
}

PlatformMessenger* installedPlatformMessenger() { return installedMessenger; }

PlatformMessenger* setPlatformMessenger(PlatformMessenger* messenger) {
  return std::exchange(installedMessenger, messenger);
}

MethodChannel::MethodChannel(std::string name, PlatformMessenger* messenger)
    : name_(std::move(name)), messenger_(messenger) {}

PlatformMessenger& MethodChannel::messenger() const {
  return messenger_ ? *messenger_ : platformMessenger();
}

Future<Json> MethodChannel::invokeMethod(std::string method) const {
  return invokeMethod(std::move(method), Json());
}

Future<Json> MethodChannel::invokeMethod(std::string method, Json args) const {
  Completer<Json> completer;
  std::string message = JsonMethodCodec::encodeMethodCall(method, args);
  messenger().send(name_, std::move(message),
                   [completer, method, channel = name_](std::optional<std::string> reply) {
                     if (completer.isCompleted()) return;  // a messenger that replied twice
                     if (!reply) return completer.completeError(MissingPluginException(method, channel));
                     try {
                       completer.complete(JsonMethodCodec::decodeEnvelope(*reply));
                     } catch (...) {
                       completer.completeError(std::current_exception());
                     }
                   });
  return completer.future();
}

namespace {

void answer(const Future<Json>& done, const PlatformMessenger::Reply& reply) {
  try {
    reply(JsonMethodCodec::encodeSuccessEnvelope(done.peek()));
  } catch (const PlatformException& e) {
    reply(JsonMethodCodec::encodeErrorEnvelope(e.code(), e.message(), e.details()));
  } catch (const MissingPluginException&) {
    reply(std::nullopt);
  } catch (...) {
    reply(JsonMethodCodec::encodeErrorEnvelope("error", describeException(std::current_exception()),
                                               Json()));
  }
}

}  // namespace

void MethodChannel::setMethodCallHandler(CallHandler handler) const {
  if (!handler) return messenger().setMessageHandler(name_, nullptr);
  messenger().setMessageHandler(
      name_, [handler = std::move(handler)](std::string message, PlatformMessenger::Reply reply) {
        Future<Json> result;
        try {
          auto [method, args] = JsonMethodCodec::decodeMethodCall(message);
          result = handler(std::move(method), std::move(args));
        } catch (...) {
          result = Future<Json>::error(std::current_exception());
        }
        result.onComplete([reply = std::move(reply)](const Future<Json>& done) { answer(done, reply); });
      });
}

}  // namespace ui
