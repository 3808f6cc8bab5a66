#include "embedder/binary_messenger.h"

#include <glib.h>

#include <utility>

namespace hf::embedder {
namespace {

struct PendingReply {
  BinaryMessenger::ReplyHandler handler;
  std::optional<std::string> reply;
};

// Runs `handler(reply)` from the loop in a later turn, so a reply never re-enters its sender.
void postReply(BinaryMessenger::ReplyHandler handler, std::optional<std::string> reply) {
  if (!handler) return;
  auto* pending = new PendingReply{std::move(handler), std::move(reply)};
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<PendingReply*>(data);
        p->handler(std::move(p->reply));
        return G_SOURCE_REMOVE;
      },
      pending, [](gpointer data) { delete static_cast<PendingReply*>(data); });
}

}  // namespace

MessageResponse::MessageResponse(Sink sink) : sink_(std::move(sink)) {}

MessageResponse::MessageResponse(MessageResponse&& other) noexcept
    : sink_(std::exchange(other.sink_, nullptr)) {}

MessageResponse& MessageResponse::operator=(MessageResponse&& other) noexcept {
  if (this != &other) {
    respondNotImplemented();
    sink_ = std::exchange(other.sink_, nullptr);
  }
  return *this;
}

MessageResponse::~MessageResponse() { respondNotImplemented(); }

void MessageResponse::respond(std::string reply) {
  if (!sink_) return;
  auto sink = std::exchange(sink_, nullptr);
  sink(std::move(reply));
}

void MessageResponse::respondNotImplemented() {
  if (!sink_) return;
  auto sink = std::exchange(sink_, nullptr);
  sink(std::nullopt);
}

void BinaryMessenger::setMessageHandler(const std::string& channel, Handler handler) {
  if (handler) {
    handlers_[channel] = std::make_shared<Handler>(std::move(handler));
  } else {
    handlers_.erase(channel);
  }
}

bool BinaryMessenger::hasHandler(const std::string& channel) const {
  return handlers_.contains(channel);
}

void BinaryMessenger::sendToApp(const std::string& channel, const std::string& message,
                                ReplyHandler onReply) {
  if (!appSink_) {
    postReply(std::move(onReply), std::nullopt);
    return;
  }
  appSink_(channel, message, std::move(onReply));
}

void BinaryMessenger::dispatchFromApp(const std::string& channel, const std::string& message,
                                      ReplyHandler onReply) {
  auto found = handlers_.find(channel);
  if (found == handlers_.end()) {
    postReply(std::move(onReply), std::nullopt);
    return;
  }
  // Keep the handler alive even if it replaces itself while running.
  std::shared_ptr<Handler> handler = found->second;
  (*handler)(message, MessageResponse([onReply = std::move(onReply)](
                                          std::optional<std::string> reply) mutable {
               postReply(std::move(onReply), std::move(reply));
             }));
}

}  // namespace hf::embedder
