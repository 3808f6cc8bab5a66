// HubConnection: a client of the JSON hub protocol over one WebSocket. It opens the socket
// (no negotiation request: the socket goes straight to the hub address), performs the
// handshake, frames records with the record separator 0x1E, dispatches the server's
// invocations to handlers registered by name (letter case ignored), sends invocations and
// matches their completions, pings after 15 s without a record sent, treats 30 s without a
// frame received as a dead server, and reconnects with back-off after a drop.
//
// Created through create() and shared; asynchronous work keeps the connection alive until it
// settles. Handlers, callbacks and the invocation counter survive restarts and reconnects;
// pending invocations do not. Loop thread only; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/realtime/hub_socket.h"
#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"
#include "toolkit/net/http_headers.h"

namespace hf {

enum class HubConnectionState { disconnected, connecting, connected, disconnecting, reconnecting };
const char* toString(HubConnectionState state);

// Ordered severities; the three lowest are never printed.
enum class HubLogLevel { trace, debug, information, warning, error, critical, none };

// A completion record's "error" text.
class HubException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A hub time-out ("WebSocket opening timed out.", "Server timeout elapsed ...").
class HubTimeoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using HubLogger = std::function<void(HubLogLevel level, std::string_view message)>;
// Delay before reconnect attempt `attempt` (from 0); nothing gives up.
using HubRetryPolicy = std::function<std::optional<ui::Duration>(int attempt)>;
using HubHeadersProvider = std::function<ui::HttpHeaders()>;
// Registers a callback for the app coming back to the foreground; returns its canceller.
using HubResumeFollower = std::function<std::function<void()>(std::function<void()> onResume)>;
// Called with the invocation's argument list (a JSON array).
using HubHandler = std::function<void(const ui::Json& arguments)>;

// 1 s, 2 s, 4 s, 8 s, 16 s, then 30 s for every later attempt; never gives up.
std::optional<ui::Duration> exponentialRetryDelay(int attempt);

// Drops levels below warning; writes "[signalr] <Label>: <message>" through debugPrint.
void signalrLogger(HubLogLevel level, std::string_view message);

// The desktop has no resume events: never calls back; the canceller does nothing.
std::function<void()> followHubResumes(std::function<void()> onResume);

// Holds the unterminated tail of the incoming record stream between frames.
class HubRecordBuffer {
 public:
  // Appends `text`; returns the complete records it finished (separators removed, empty
  // records dropped) and keeps what follows the last separator.
  std::vector<std::string> append(std::string_view text);
  void clear() { tail_.clear(); }
  std::size_t size() const { return tail_.size(); }

 private:
  std::string tail_;
};

struct HubConnectionHooks {
  HubLogger logger;                    // null: signalrLogger
  HubSocketConnector connector;        // null: connectHubSocket()
  HubResumeFollower resumeFollower;    // null: followHubResumes
  // The client identification headers, overlaid by the headers provider; null: none.
  std::function<ui::HttpHeaders()> clientHeaders;
  // An unterminated record longer than this closes the connection (logged at error).
  std::size_t maxRecordBytes = kMaxHubRecordBytes;
};

class HubConnection : public std::enable_shared_from_this<HubConnection> {
 public:
  static constexpr ui::Duration kKeepAliveInterval = std::chrono::seconds(15);
  static constexpr ui::Duration kServerTimeout = std::chrono::seconds(30);
  static constexpr ui::Duration kHandshakeTimeout = std::chrono::seconds(15);

  static std::shared_ptr<HubConnection> create(std::string url, HubHeadersProvider headers,
                                               HubRetryPolicy retryPolicy,
                                               HubConnectionHooks hooks = {});
  ~HubConnection();
  HubConnection(const HubConnection&) = delete;
  HubConnection& operator=(const HubConnection&) = delete;

  // Fails at once with a StateError unless disconnected.
  ui::Future<void> start();
  // Stops without an error; completes when stopped.
  ui::Future<void> stop();

  // Adds `handler` under the lower-cased method name; several run in registration order.
  void on(const std::string& method, HubHandler handler);
  // Removes every handler of the lower-cased name.
  void off(const std::string& method);

  // Sends an invocation (arguments: a JSON array) and completes with its result; fails at
  // once with a StateError unless connected. No per-invocation time-out.
  ui::Future<ui::Json> invoke(std::string target, const ui::Json& arguments);
  ui::Future<ui::Json> invoke(std::string target);

  // Callbacks that owners append to; each is called over a copy of the list.
  void onClose(std::function<void(std::exception_ptr error)> callback);
  void onReconnecting(std::function<void(std::exception_ptr error)> callback);
  void onReconnected(std::function<void()> callback);

  HubConnectionState state() const { return state_; }
  const std::string& url() const { return url_; }
  // The ws/wss address the socket is opened at.
  std::string socketAddress() const;

 private:
  HubConnection(std::string url, HubHeadersProvider headers, HubRetryPolicy retryPolicy,
                HubConnectionHooks hooks);

  ui::Future<void> runStart();
  ui::Future<void> startLoop();
  ui::Future<void> connectOnce();
  ui::Future<void> reconnect(std::exception_ptr error, bool immediately);
  ui::Future<void> stopWith(std::exception_ptr error);

  void onFrame(const HubSocket* from, const ui::WebSocketMessage& message);
  void handleHandshakeReply(const std::string& record);
  void dispatch(const std::string& record);
  void sendRecord(const std::string& json);
  void restartKeepAlive();
  void restartServerTimeout();
  void closeStep() noexcept;
  void connectionClosed(std::exception_ptr error, bool reconnectImmediately = false);
  void failPendingInvocations(std::exception_ptr error);
  void failNegotiation(std::exception_ptr error);
  void finalClose(std::exception_ptr error);
  void resume();
  void cancelResumeFollower();
  void log(HubLogLevel level, const std::string& message) const;

  std::string url_;
  HubHeadersProvider headersProvider_;
  HubRetryPolicy retryPolicy_;
  HubConnectionHooks hooks_;

  std::function<void()> resumeCanceller_;
  bool reopenPending_ = false;
  std::optional<ui::Completer<std::shared_ptr<HubSocket>>> socketOpen_;
  HubConnectionState state_ = HubConnectionState::disconnected;
  std::shared_ptr<HubSocket> socket_;
  std::optional<ui::StreamSubscription> subscription_;
  HubRecordBuffer buffer_;
  std::optional<ui::Completer<void>> handshake_;
  bool handshakeReceived_ = false;
  std::int64_t nextInvocationId_ = 0;
  std::map<std::string, ui::Completer<ui::Json>> pending_;
  std::map<std::string, std::vector<HubHandler>> handlers_;
  std::vector<std::function<void(std::exception_ptr)>> onClose_;
  std::vector<std::function<void(std::exception_ptr)>> onReconnecting_;
  std::vector<std::function<void()>> onReconnected_;
  ui::Timer keepAliveTimer_;
  ui::Timer serverTimeoutTimer_;
  ui::Timer reconnectDelayTimer_;
  std::optional<ui::Completer<void>> reconnectDelayDone_;
  bool stopRequested_ = false;
  std::exception_ptr stopError_;
  ui::Future<void> startFuture_;
};

// The text of an error as hub log lines and errors show it ("null" for none).
std::string hubErrorText(const std::exception_ptr& error);

}  // namespace hf
