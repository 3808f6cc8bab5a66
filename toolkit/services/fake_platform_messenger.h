// A PlatformMessenger for tests: answers the app's calls with mock handlers (asynchronously,
// like a real plugin), records every call, and delivers messages "from the platform" to the
// handlers the app registered. Installs itself as the process's messenger while it lives.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/services/platform_channel.h"

namespace ui {

class FakePlatformMessenger final : public PlatformMessenger {
 public:
  FakePlatformMessenger();
  ~FakePlatformMessenger() override;
  FakePlatformMessenger(const FakePlatformMessenger&) = delete;
  FakePlatformMessenger& operator=(const FakePlatformMessenger&) = delete;

  // Answers method calls on `channel`: the handler's return value becomes {"ok": ...};
  // throwing PlatformException answers with an error, MissingPluginException with "no
  // handler". Without a mock handler, calls on the channel get "no handler".
  using MockHandler = std::function<Json(const std::string& method, const Json& args)>;
  void setMockMethodCallHandler(std::string_view channel, MockHandler handler);

  struct Call {
    std::string channel;
    std::string method;
    std::string argsJson;  // the args as JSON text
  };
  // Every method call the app sent, in order.
  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  // Sends a method call from the platform to the app's handler; the future is the raw reply
  // (nullopt when the app has no handler).
  Future<std::optional<std::string>> sendFromPlatform(std::string_view channel, std::string method,
                                                      const Json& args);

  void send(std::string_view channel, std::string message, Reply reply) override;
  void setMessageHandler(std::string_view channel, Handler handler) override;

 private:
  std::map<std::string, MockHandler, std::less<>> mocks_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::vector<Call> calls_;
  PlatformMessenger* previous_;
};

}  // namespace ui
