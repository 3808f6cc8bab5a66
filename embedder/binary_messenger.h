// Named platform channels between the app library and the plugins.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hf::embedder {

class BinaryMessenger;

// The right and the duty to answer one message. Move-only; answering spends it. A response
// destroyed unanswered answers "not implemented", so no caller ever waits forever.
class MessageResponse {
 public:
  using Sink = std::function<void(std::optional<std::string>)>;
  MessageResponse() = default;
  explicit MessageResponse(Sink sink);
  MessageResponse(MessageResponse&&) noexcept;
  MessageResponse& operator=(MessageResponse&&) noexcept;
  MessageResponse(const MessageResponse&) = delete;
  MessageResponse& operator=(const MessageResponse&) = delete;
  ~MessageResponse();

  // Answers with `reply`; no-op when already answered.
  void respond(std::string reply);
  // Answers "not implemented" (an empty reply on the wire).
  void respondNotImplemented();
  bool answered() const { return !sink_; }

 private:
  Sink sink_;
};

// Routes messages by channel name. Shared (std::shared_ptr) by the view, which feeds it the
// app's messages and connects it to the app, and by every plugin that keeps a channel; lives on
// the GLib loop thread. Once detached from the app (the view is gone) messages to the app are
// answered "not implemented" and nothing reaches the app.
class BinaryMessenger {
 public:
  using Handler = std::function<void(const std::string& message, MessageResponse response)>;
  // A reply; std::nullopt means "not implemented".
  using ReplyHandler = std::function<void(std::optional<std::string> reply)>;
  // How the messenger reaches the app; installed by the view.
  using AppSink =
      std::function<void(const std::string& channel, const std::string& message, ReplyHandler)>;

  BinaryMessenger() = default;
  BinaryMessenger(const BinaryMessenger&) = delete;
  BinaryMessenger& operator=(const BinaryMessenger&) = delete;

  // Sets the platform-side handler of `channel`, replacing any; an empty handler removes it.
  void setMessageHandler(const std::string& channel, Handler handler);
  bool hasHandler(const std::string& channel) const;

  // Sends from the platform side to the app. `onReply` (may be empty) runs exactly once.
  void sendToApp(const std::string& channel, const std::string& message, ReplyHandler onReply);

  // Delivers a message from the app to the platform-side handler of `channel`; `onReply` runs
  // exactly once, always later on the loop (never inside this call).
  void dispatchFromApp(const std::string& channel, const std::string& message,
                       ReplyHandler onReply);

  void attachApp(AppSink sink) { appSink_ = std::move(sink); }
  void detachApp() { appSink_ = nullptr; }

 private:
  std::map<std::string, std::shared_ptr<Handler>, std::less<>> handlers_;
  AppSink appSink_;
};

}  // namespace hf::embedder
