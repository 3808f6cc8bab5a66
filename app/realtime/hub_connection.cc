#include "app/realtime/hub_connection.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr char kRecordSeparator = '\x1e';

std::string lowerCased(const std::string& text) { return ui::toLowerCase(text); }

// A JSON value as text: strings unquoted, anything else as JSON.
std::string jsonText(const ui::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return ui::jsonEncode(value);
}

bool isType(const ui::Json& record, int type) {
  const auto it = record.find("type");
  return it != record.end() && it->is_number() && it->get<double>() == type;
}

std::exception_ptr stateError(const char* message) {
  return std::make_exception_ptr(ui::StateError(message));
}

constexpr const char* kStoppedDuringNegotiation = "The connection was stopped during negotiation.";
constexpr const char* kInvocationCanceled =
    "Invocation canceled due to the underlying connection being closed.";

}  // namespace

const char* toString(HubConnectionState state) {
  switch (state) {
    case HubConnectionState::disconnected: return "disconnected";
    case HubConnectionState::connecting: return "connecting";
    case HubConnectionState::connected: return "connected";
    case HubConnectionState::disconnecting: return "disconnecting";
    case HubConnectionState::reconnecting: return "reconnecting";
  }
  return "disconnected";
}

std::string hubErrorText(const std::exception_ptr& error) {
  if (!error) return "null";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return ui::describeException(error);
  }
}

std::optional<ui::Duration> exponentialRetryDelay(int attempt) {
  const int clamped = std::clamp(attempt, 0, 30);
  const std::int64_t seconds = std::min<std::int64_t>(std::int64_t{1} << clamped, 30);
  return std::chrono::seconds(seconds);
}

void signalrLogger(HubLogLevel level, std::string_view message) {
  const char* label = nullptr;
  switch (level) {
    case HubLogLevel::trace:
    case HubLogLevel::debug:
    case HubLogLevel::information: return;
    case HubLogLevel::warning: label = "Warning"; break;
    case HubLogLevel::error: label = "Error"; break;
    case HubLogLevel::critical: label = "Critical"; break;
    case HubLogLevel::none: label = "None"; break;
  }
  std::string line = "[signalr] ";
  line += label;
  line += ": ";
  line += message;
  ui::debugPrint(line);
}

std::function<void()> followHubResumes(std::function<void()>) {
  return [] {};
}

std::vector<std::string> HubRecordBuffer::append(std::string_view text) {
  std::vector<std::string> records;
  const std::size_t last = text.rfind(kRecordSeparator);
  if (last == std::string_view::npos) {
    tail_.append(text);
    return records;
  }
  std::string complete = std::move(tail_);
  complete.append(text.substr(0, last));
  tail_.assign(text.substr(last + 1));
  std::size_t start = 0;
  while (start <= complete.size()) {
    std::size_t end = complete.find(kRecordSeparator, start);
    if (end == std::string::npos) end = complete.size();
    if (end > start) records.emplace_back(complete, start, end - start);
    start = end + 1;
  }
  return records;
}

std::shared_ptr<HubConnection> HubConnection::create(std::string url, HubHeadersProvider headers,
                                                     HubRetryPolicy retryPolicy,
                                                     HubConnectionHooks hooks) {
  return std::shared_ptr<HubConnection>(
      new HubConnection(std::move(url), std::move(headers), std::move(retryPolicy),
                        std::move(hooks)));
}

HubConnection::HubConnection(std::string url, HubHeadersProvider headers,
                             HubRetryPolicy retryPolicy, HubConnectionHooks hooks)
    : url_(std::move(url)),
      headersProvider_(std::move(headers)),
      retryPolicy_(std::move(retryPolicy)),
      hooks_(std::move(hooks)) {
  if (!hooks_.logger) hooks_.logger = signalrLogger;
  if (!hooks_.connector) hooks_.connector = connectHubSocket();
  if (!hooks_.resumeFollower) hooks_.resumeFollower = followHubResumes;
  if (!retryPolicy_) retryPolicy_ = exponentialRetryDelay;
}

HubConnection::~HubConnection() = default;

void HubConnection::log(HubLogLevel level, const std::string& message) const {
  try {
    hooks_.logger(level, message);
  } catch (...) {
    // Logging never breaks the connection.
  }
}

std::string HubConnection::socketAddress() const {
  std::string address = url_;
  if (address.rfind("https://", 0) == 0) {
    address.replace(0, 5, "wss");
  } else if (address.rfind("http://", 0) == 0) {
    address.replace(0, 4, "ws");
  }
  return address;
}

void HubConnection::on(const std::string& method, HubHandler handler) {
  handlers_[lowerCased(method)].push_back(std::move(handler));
}

void HubConnection::off(const std::string& method) { handlers_.erase(lowerCased(method)); }

void HubConnection::onClose(std::function<void(std::exception_ptr)> callback) {
  onClose_.push_back(std::move(callback));
}
void HubConnection::onReconnecting(std::function<void(std::exception_ptr)> callback) {
  onReconnecting_.push_back(std::move(callback));
}
void HubConnection::onReconnected(std::function<void()> callback) {
  onReconnected_.push_back(std::move(callback));
}

ui::Future<void> HubConnection::start() {
  if (state_ != HubConnectionState::disconnected) {
    return ui::Future<void>::error(
        ui::StateError("Cannot start a HubConnection that is not in the 'Disconnected' state."));
  }
  state_ = HubConnectionState::connecting;
  stopRequested_ = false;
  reopenPending_ = false;
  if (!resumeCanceller_) {
    std::weak_ptr<HubConnection> weak = weak_from_this();
    resumeCanceller_ = hooks_.resumeFollower([weak] {
      if (auto self = weak.lock()) self->resume();
    });
  }
  startFuture_ = runStart();
  return startFuture_;
}

ui::Future<void> HubConnection::runStart() {
  const auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    co_await startLoop();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    state_ = HubConnectionState::connected;
    co_return;
  }
  state_ = HubConnectionState::disconnected;
  cancelResumeFollower();
  log(HubLogLevel::error, "Failed to start the connection: " + hubErrorText(failure));
  std::rethrow_exception(failure);
}

ui::Future<void> HubConnection::startLoop() {
  const auto self = shared_from_this();
  for (;;) {
    std::exception_ptr failure;
    try {
      co_await connectOnce();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure) {
      if (reopenPending_ && !stopRequested_) {
        reopenPending_ = false;
        closeStep();
        continue;
      }
      co_return;
    }
    if (reopenPending_ && !stopRequested_) {
      reopenPending_ = false;
      continue;
    }
    std::rethrow_exception(failure);
  }
}

ui::Future<void> HubConnection::connectOnce() {
  const auto self = shared_from_this();
  handshakeReceived_ = false;
  buffer_.clear();

  ui::Completer<std::shared_ptr<HubSocket>> open;
  socketOpen_ = open;
  ui::Timer openTimer = ui::Timer::run(kHandshakeTimeout, [open] {
    if (!open.isCompleted()) open.completeError(HubTimeoutError("WebSocket opening timed out."));
  });
  ui::HttpHeaders headers = hooks_.clientHeaders ? hooks_.clientHeaders() : ui::HttpHeaders();
  if (headersProvider_) {
    const ui::HttpHeaders extra = headersProvider_();
    for (const auto& [name, value] : extra.entries()) headers.set(name, value);
  }
  ui::Future<std::shared_ptr<HubSocket>> connecting;
  try {
    connecting = hooks_.connector(socketAddress(), std::move(headers));
  } catch (...) {
    connecting = ui::Future<std::shared_ptr<HubSocket>>::error(std::current_exception());
  }
  connecting.onComplete([open](const ui::Future<std::shared_ptr<HubSocket>>& done) {
    if (open.isCompleted()) {
      // Too late (timed out or stopped): a socket that still arrives is closed unused.
      if (!done.hasError()) done.peek()->close();
      return;
    }
    if (auto error = done.errorOrNull()) return open.completeError(error);
    open.complete(done.peek());
  });

  std::shared_ptr<HubSocket> socket;
  std::exception_ptr openFailure;
  try {
    socket = co_await open.future();
  } catch (...) {
    openFailure = std::current_exception();
  }
  openTimer.cancel();
  if (socketOpen_ && socketOpen_->future() == open.future()) socketOpen_.reset();
  if (openFailure) std::rethrow_exception(openFailure);

  if (stopRequested_ || reopenPending_) {
    socket->close();
    throw ui::StateError(kStoppedDuringNegotiation);
  }

  socket_ = socket;
  ui::Completer<void> handshake;
  handshake_ = handshake;
  const HubSocket* raw = socket.get();
  subscription_ = socket->frames().listen(
      [this, raw](const ui::WebSocketMessage& message) { onFrame(raw, message); },
      [this, raw](std::exception_ptr error) {
        const auto keep = shared_from_this();
        if (socket_.get() == raw) connectionClosed(error);
      },
      [this, raw] {
        if (socket_.get() != raw) return;
        const auto keep = shared_from_this();
        connectionClosed(handshakeReceived_ ? nullptr : stateError("WebSocket closed during handshake."));
      },
      /*cancelOnError=*/true);

  try {
    socket->send(std::string(R"({"protocol":"json","version":1})") + kRecordSeparator);
  } catch (...) {
    if (!handshake.isCompleted()) handshake.completeError(std::current_exception());
  }
  ui::Timer handshakeTimer = ui::Timer::run(kHandshakeTimeout, [handshake] {
    if (!handshake.isCompleted()) {
      handshake.completeError(HubTimeoutError("Server timeout elapsed during the handshake."));
    }
  });

  std::exception_ptr handshakeFailure;
  try {
    co_await handshake.future();
  } catch (...) {
    handshakeFailure = std::current_exception();
  }
  handshakeTimer.cancel();
  if (!handshakeFailure && (stopRequested_ || socket_ != socket)) {
    // Stopped after the reply arrived but before this attempt went on.
    handshakeFailure = stateError(kStoppedDuringNegotiation);
  }
  if (handshakeFailure) {
    if (socket_ == socket) closeStep();
    std::rethrow_exception(handshakeFailure);
  }
  restartServerTimeout();
  restartKeepAlive();
}

void HubConnection::onFrame(const HubSocket* from, const ui::WebSocketMessage& message) {
  if (socket_.get() != from) return;
  const auto keep = shared_from_this();  // a handler may drop the owner's last reference
  const std::string text =
      message.type == ui::WebSocketMessage::Type::text ? message.data : ui::repairUtf8(message.data);
  restartServerTimeout();
  std::vector<std::string> records = buffer_.append(text);
  if (buffer_.size() > hooks_.maxRecordBytes) {
    const std::string reason = "Hub record exceeds " + std::to_string(hooks_.maxRecordBytes) +
                               " bytes; closing the connection.";
    log(HubLogLevel::error, reason);
    buffer_.clear();
    connectionClosed(std::make_exception_ptr(ui::StateError(reason)));
    return;
  }
  for (const std::string& record : records) {
    if (socket_.get() != from) return;  // closed or replaced by an earlier record
    if (!handshakeReceived_) {
      handshakeReceived_ = true;
      handleHandshakeReply(record);
    } else {
      dispatch(record);
    }
  }
}

void HubConnection::handleHandshakeReply(const std::string& record) {
  std::optional<ui::Json> reply = ui::tryJsonDecode(record);
  std::optional<std::string> reason;
  if (reply && reply->is_object()) {
    const auto it = reply->find("error");
    if (it != reply->end() && !it->is_null()) reason = jsonText(*it);
  } else {
    reason = "Invalid handshake response";
  }
  if (!handshake_ || handshake_->isCompleted()) return;
  if (!reason) return handshake_->complete();
  handshake_->completeError(ui::StateError("Server returned handshake error: " + *reason));
}

void HubConnection::dispatch(const std::string& record) {
  ui::Json message;
  try {
    message = ui::jsonDecode(record);
  } catch (const std::exception& e) {
    log(HubLogLevel::error, std::string("Invalid hub message: ") + e.what());
    return;
  }
  if (!message.is_object()) return;

  if (isType(message, 1)) {
    const auto targetIt = message.find("target");
    const std::string target = targetIt == message.end() ? "null" : jsonText(*targetIt);
    const std::string name = lowerCased(target);
    const auto argsIt = message.find("arguments");
    const ui::Json arguments =
        argsIt != message.end() && argsIt->is_array() ? *argsIt : ui::Json::array();
    const auto found = handlers_.find(name);
    if (found == handlers_.end() || found->second.empty()) {
      log(HubLogLevel::warning, "No client method with the name '" + target + "' found.");
      return;
    }
    const std::vector<HubHandler> handlers = found->second;
    for (const HubHandler& handler : handlers) {
      try {
        handler(arguments);
      } catch (...) {
        log(HubLogLevel::error, "A callback for the method '" + name + "' threw error '" +
                                    hubErrorText(std::current_exception()) + "'.");
      }
    }
  } else if (isType(message, 3)) {
    const auto idIt = message.find("invocationId");
    const std::string id = idIt == message.end() ? "null" : jsonText(*idIt);
    const auto pending = pending_.find(id);
    if (pending == pending_.end()) return;
    ui::Completer<ui::Json> completer = pending->second;
    pending_.erase(pending);
    const auto errorIt = message.find("error");
    if (errorIt == message.end() || errorIt->is_null()) {
      const auto resultIt = message.find("result");
      completer.complete(resultIt == message.end() ? ui::Json() : *resultIt);
    } else {
      completer.completeError(HubException(jsonText(*errorIt)));
    }
  } else if (isType(message, 7)) {
    std::exception_ptr error;
    const auto errorIt = message.find("error");
    if (errorIt != message.end() && !errorIt->is_null()) {
      error = std::make_exception_ptr(
          ui::StateError("Server returned an error on close: " + jsonText(*errorIt)));
    }
    const auto allowIt = message.find("allowReconnect");
    if (allowIt != message.end() && allowIt->is_boolean() && allowIt->get<bool>()) {
      connectionClosed(error);
    } else {
      stopError_ = error;
      stopWith(error).ignore();
    }
  }
  // Pings need nothing beyond the time-out reset; other types are ignored.
}

void HubConnection::sendRecord(const std::string& json) {
  if (!socket_) return;
  socket_->send(json + kRecordSeparator);
  restartKeepAlive();
}

void HubConnection::restartKeepAlive() {
  keepAliveTimer_ = ui::Timer::run(kKeepAliveInterval, [this] {
    if (state_ != HubConnectionState::connected) return;
    try {
      sendRecord(R"({"type":6})");
    } catch (...) {
      // A failed ping shows up as a closed socket or a server time-out.
    }
  });
}

void HubConnection::restartServerTimeout() {
  serverTimeoutTimer_ = ui::Timer::run(kServerTimeout, [this] {
    const auto keep = shared_from_this();
    if (socket_) socket_->close();
    connectionClosed(std::make_exception_ptr(
        HubTimeoutError("Server timeout elapsed without receiving a message from the server.")));
  });
}

ui::Future<ui::Json> HubConnection::invoke(std::string target) {
  return invoke(std::move(target), ui::Json::array());
}

ui::Future<ui::Json> HubConnection::invoke(std::string target, const ui::Json& arguments) {
  if (state_ != HubConnectionState::connected) {
    return ui::Future<ui::Json>::error(
        ui::StateError("Cannot send data if the connection is not in the 'Connected' State."));
  }
  const std::string id = std::to_string(nextInvocationId_++);
  ui::Completer<ui::Json> completer;
  pending_.emplace(id, completer);
  ui::Json record = {{"type", 1},
                     {"invocationId", id},
                     {"target", std::move(target)},
                     {"arguments", arguments.is_array() ? arguments : ui::Json::array()}};
  try {
    sendRecord(ui::jsonEncode(record));
  } catch (...) {
    pending_.erase(id);
    completer.completeError(std::current_exception());
  }
  return completer.future();
}

void HubConnection::closeStep() noexcept {
  keepAliveTimer_.cancel();
  serverTimeoutTimer_.cancel();
  std::optional<ui::StreamSubscription> subscription = std::move(subscription_);
  subscription_.reset();
  std::shared_ptr<HubSocket> socket = std::move(socket_);
  socket_.reset();
  if (subscription) subscription->cancel();
  if (socket) socket->close();
}

void HubConnection::failPendingInvocations(std::exception_ptr error) {
  std::map<std::string, ui::Completer<ui::Json>> pending;
  pending.swap(pending_);
  if (!error) error = stateError(kInvocationCanceled);
  for (auto& [id, completer] : pending) completer.completeError(error);
}

void HubConnection::connectionClosed(std::exception_ptr error, bool reconnectImmediately) {
  if (!socket_ && !subscription_) return;
  closeStep();
  if (!handshakeReceived_ && handshake_ && !handshake_->isCompleted()) {
    handshake_->completeError(error ? error : stateError("WebSocket closed."));
    return;
  }
  failPendingInvocations(error);
  if (state_ == HubConnectionState::disconnecting || stopRequested_) {
    finalClose(stopError_ ? stopError_ : error);
  } else if (state_ == HubConnectionState::connected) {
    reconnect(error, reconnectImmediately).ignore();
  }
}

ui::Future<void> HubConnection::reconnect(std::exception_ptr error, bool immediately) {
  const auto self = shared_from_this();
  std::optional<ui::Duration> delay = retryPolicy_(0);
  if (!delay) {
    finalClose(error);
    co_return;
  }
  if (immediately) delay = ui::Duration::zero();
  state_ = HubConnectionState::reconnecting;
  if (error) {
    log(HubLogLevel::information,
        "Connection reconnecting because of error '" + hubErrorText(error) + "'.");
  }
  for (const auto& callback : std::vector(onReconnecting_)) {
    try {
      callback(error);
    } catch (...) {
    }
  }
  if (state_ != HubConnectionState::reconnecting) co_return;

  int attempt = 0;
  std::exception_ptr lastError = error;
  while (delay) {
    ui::Completer<void> waited;
    reconnectDelayDone_ = waited;
    reconnectDelayTimer_ = ui::Timer::run(*delay, [waited] {
      if (!waited.isCompleted()) waited.complete();
    });
    co_await waited.future();
    reconnectDelayTimer_.cancel();
    reconnectDelayDone_.reset();
    if (state_ != HubConnectionState::reconnecting) co_return;
    if (reopenPending_) {
      reopenPending_ = false;
      attempt = 0;
    }

    std::exception_ptr failure;
    try {
      co_await connectOnce();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure) {
      if (reopenPending_ && !stopRequested_) {
        reopenPending_ = false;
        closeStep();
        attempt = 0;
        delay = ui::Duration::zero();
        continue;
      }
      if (state_ != HubConnectionState::reconnecting) {
        closeStep();
        co_return;
      }
      state_ = HubConnectionState::connected;
      for (const auto& callback : std::vector(onReconnected_)) {
        try {
          callback();
        } catch (...) {
        }
      }
      co_return;
    }
    lastError = failure;
    log(HubLogLevel::information, "Reconnect attempt failed: " + hubErrorText(failure));
    if (state_ == HubConnectionState::reconnecting) {
      if (reopenPending_) {
        reopenPending_ = false;
        attempt = 0;
        delay = ui::Duration::zero();
      } else {
        delay = retryPolicy_(++attempt);
      }
    } else {
      if (state_ == HubConnectionState::disconnecting) finalClose(failure);
      co_return;
    }
  }
  finalClose(lastError);
}

void HubConnection::finalClose(std::exception_ptr error) {
  if (state_ == HubConnectionState::disconnected) return;
  state_ = HubConnectionState::disconnected;
  cancelResumeFollower();
  stopError_ = nullptr;
  for (const auto& callback : std::vector(onClose_)) {
    try {
      callback(error);
    } catch (...) {
      log(HubLogLevel::error, "An onclose callback called with error '" + hubErrorText(error) +
                                  "' threw error '" + hubErrorText(std::current_exception()) +
                                  "'.");
    }
  }
}

void HubConnection::cancelResumeFollower() {
  if (auto canceller = std::exchange(resumeCanceller_, nullptr)) canceller();
}

void HubConnection::failNegotiation(std::exception_ptr error) {
  if (socketOpen_ && !socketOpen_->isCompleted()) socketOpen_->completeError(error);
  if (handshake_ && !handshake_->isCompleted()) handshake_->completeError(error);
}

ui::Future<void> HubConnection::stop() {
  cancelResumeFollower();
  return stopWith(nullptr);
}

ui::Future<void> HubConnection::stopWith(std::exception_ptr error) {
  const auto self = shared_from_this();
  switch (state_) {
    case HubConnectionState::disconnected:
    case HubConnectionState::disconnecting:
      co_return;
    case HubConnectionState::connecting: {
      stopRequested_ = true;
      state_ = HubConnectionState::disconnecting;
      const auto stopped = stateError(kStoppedDuringNegotiation);
      if (socketOpen_ && !socketOpen_->isCompleted()) socketOpen_->completeError(stopped);
      closeStep();
      if (handshake_ && !handshake_->isCompleted()) handshake_->completeError(stopped);
      ui::Future<void> running = startFuture_;
      if (running.valid()) {
        try {
          co_await running;
        } catch (...) {
        }
      }
      state_ = HubConnectionState::disconnected;
      co_return;
    }
    case HubConnectionState::connected:
      stopRequested_ = true;
      state_ = HubConnectionState::disconnecting;
      failPendingInvocations(error);
      closeStep();
      finalClose(error);
      co_return;
    case HubConnectionState::reconnecting:
      stopRequested_ = true;
      failNegotiation(stateError(kStoppedDuringNegotiation));
      reconnectDelayTimer_.cancel();
      state_ = HubConnectionState::disconnecting;
      if (reconnectDelayDone_ && !reconnectDelayDone_->isCompleted()) reconnectDelayDone_->complete();
      closeStep();
      finalClose(error);
      co_return;
  }
}

void HubConnection::resume() {
  if (stopRequested_ || state_ == HubConnectionState::disconnected ||
      state_ == HubConnectionState::disconnecting) {
    return;
  }
  const auto resumed = stateError("The app resumed; reopening its live connection.");
  if (state_ == HubConnectionState::connected) {
    connectionClosed(resumed, /*reconnectImmediately=*/true);
    return;
  }
  reopenPending_ = true;
  reconnectDelayTimer_.cancel();
  if (reconnectDelayDone_ && !reconnectDelayDone_->isCompleted()) reconnectDelayDone_->complete();
  failNegotiation(resumed);
}

}  // namespace hf
