// Platform channels: named, asynchronous message passing between the app and the embedder's
// plugins, with a JSON method codec. Loop thread only.
//
// Wire format (UTF-8 JSON, one message per call):
//   call   {"method": "<name>", "args": <any JSON, null when absent>}
//   reply  {"ok": <result>}  or  {"error": {"code": "...", "message": "..."|null, "details": <any>}}
// A reply of "no message" (std::nullopt) means no plugin handles the channel or method.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace ui {

// An error answered by the platform side (or thrown by a handler to answer with one).
class PlatformException : public std::runtime_error {
 public:
  explicit PlatformException(std::string code, std::optional<std::string> message = std::nullopt);
  PlatformException(std::string code, std::optional<std::string> message, Json details);

  const std::string& code() const { return code_; }
  const std::optional<std::string>& message() const { return message_; }
  // null when there are none.
  const Json& details() const { return *details_; }

 private:
  std::string code_;
  std::optional<std::string> message_;
  std::shared_ptr<const Json> details_;
};

// Nothing on the other side handles the channel or the method. Handlers throw it to answer
// "not implemented".
class MissingPluginException : public std::runtime_error {
 public:
  MissingPluginException(std::string_view method, std::string_view channel);
};

// The JSON method codec: encodes and decodes calls and reply envelopes. Decoding throws
// FormatException for text that is not JSON or not shaped as above.
struct JsonMethodCodec {
  static std::string encodeMethodCall(std::string_view method, const Json& args);
  // (method, args); a missing "args" is null.
  static std::pair<std::string, Json> decodeMethodCall(std::string_view message);
  static std::string encodeSuccessEnvelope(const Json& result);
  static std::string encodeErrorEnvelope(std::string_view code,
                                         const std::optional<std::string>& message,
                                         const Json& details);
  // The result of {"ok": ...}; throws PlatformException for {"error": ...}.
  static Json decodeEnvelope(std::string_view reply);
};

// Moves raw messages across the embedder boundary. The embedder binding implements it over the
// C API; tests use FakePlatformMessenger. Replies arrive on the loop thread, exactly once.
class PlatformMessenger {
 public:
  using Reply = std::function<void(std::optional<std::string> reply)>;
  using Handler = std::function<void(std::string message, Reply reply)>;

  virtual ~PlatformMessenger() = default;
  // Sends `message` on `channel`; `reply` receives the answer (nullopt: nobody handles it).
  virtual void send(std::string_view channel, std::string message, Reply reply) = 0;
  // Receives messages sent by the platform on `channel`; an empty handler removes it.
  virtual void setMessageHandler(std::string_view channel, Handler handler) = 0;
};

// The process's messenger, installed at start-up by the embedder binding (or by a test).
// Using channels with none installed is a broken contract.
PlatformMessenger& platformMessenger();
// Installs `messenger` (not owned; null uninstalls); returns the previous one.
PlatformMessenger* setPlatformMessenger(PlatformMessenger* messenger);
// The installed messenger, or null when there is none (a headless run without a platform).
PlatformMessenger* installedPlatformMessenger();

// A named channel of method calls with the JSON method codec. A cheap value; it holds no
// state of its own (handlers live in the messenger).
class MethodChannel {
 public:
  // Uses `messenger`, or the process's messenger at each call when null.
  explicit MethodChannel(std::string name, PlatformMessenger* messenger = nullptr);

  const std::string& name() const { return name_; }

  // Calls `method`; the future fails with PlatformException (an error reply),
  // MissingPluginException (no handler) or FormatException (a malformed reply).
  Future<Json> invokeMethod(std::string method) const;
  Future<Json> invokeMethod(std::string method, Json args) const;

  // Answers calls from the platform. The handler's result becomes {"ok": ...}; a
  // PlatformException becomes an error reply with its fields; MissingPluginException replies
  // "not implemented"; any other exception replies with code "error" and its description.
  // An empty handler removes it.
  using CallHandler = std::function<Future<Json>(std::string method, Json args)>;
  void setMethodCallHandler(CallHandler handler) const;

 private:
  PlatformMessenger& messenger() const;

  std::string name_;
  PlatformMessenger* messenger_;
};

}  // namespace ui
