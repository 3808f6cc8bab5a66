#include "toolkit/services/fake_platform_messenger.h"

#include <nlohmann/json.hpp>

#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"

namespace ui {

FakePlatformMessenger::FakePlatformMessenger() : previous_(setPlatformMessenger(this)) {}

FakePlatformMessenger::~FakePlatformMessenger() { setPlatformMessenger(previous_); }

void FakePlatformMessenger::setMockMethodCallHandler(std::string_view channel, MockHandler handler) {
  if (handler) {
    mocks_.insert_or_assign(std::string(channel), std::move(handler));
  } else if (auto it = mocks_.find(channel); it != mocks_.end()) {
    mocks_.erase(it);
  }
}

void FakePlatformMessenger::send(std::string_view channel, std::string message, Reply reply) {
  std::optional<std::string> answer;
  try {
    auto [method, args] = JsonMethodCodec::decodeMethodCall(message);
    calls_.push_back({std::string(channel), method, jsonEncode(args)});
    if (auto it = mocks_.find(channel); it != mocks_.end()) {
      try {
        answer = JsonMethodCodec::encodeSuccessEnvelope(it->second(method, args));
      } catch (const PlatformException& e) {
        answer = JsonMethodCodec::encodeErrorEnvelope(e.code(), e.message(), e.details());
      } catch (const MissingPluginException&) {
        answer.reset();
      }
    }
  } catch (const FormatException&) {
    calls_.push_back({std::string(channel), "", message});
    answer = JsonMethodCodec::encodeErrorEnvelope("bad-message", "not a method call", Json());
  }
  EventLoop::current().scheduleMicrotask(
      [reply = std::move(reply), answer = std::move(answer)] { reply(answer); });
}

void FakePlatformMessenger::setMessageHandler(std::string_view channel, Handler handler) {
  if (handler) {
    handlers_.insert_or_assign(std::string(channel), std::move(handler));
  } else if (auto it = handlers_.find(channel); it != handlers_.end()) {
    handlers_.erase(it);
  }
}

Future<std::optional<std::string>> FakePlatformMessenger::sendFromPlatform(
    std::string_view channel, std::string method, const Json& args) {
  Completer<std::optional<std::string>> completer;
  auto it = handlers_.find(channel);
  if (it == handlers_.end()) {
    completer.complete(std::nullopt);
  } else {
    Handler handler = it->second;  // a handler may replace itself while running
    handler(JsonMethodCodec::encodeMethodCall(method, args),
            [completer](std::optional<std::string> reply) {
              if (!completer.isCompleted()) completer.complete(std::move(reply));
            });
  }
  return completer.future();
}

}  // namespace ui
