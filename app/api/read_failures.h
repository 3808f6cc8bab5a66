// Failed reads: each failure is noted once in the read-failure log, remembered (the latest 25)
// for the diagnostics text a user can copy, and described in one line. The codes
// "StatsUnavailable" and "MatchStillPlaying" mean "no data yet": never logged, and a panel
// shows them as not counted rather than failed. Loop thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/errors.h"

namespace hf {

struct RememberedReadFailure {
  std::int64_t atMs = 0;  // wall clock, epoch milliseconds
  std::string label;
  std::string text;  // describeFailure
  std::optional<std::string> trace;
};

// Notes a failure: skips "StatsUnavailable"/"MatchStillPlaying" and an error object already
// noted (a thrown text is noted every time), remembers it and logs
// "[read] <label> failed: <description>" through the read-failure logger.
void noteReadFailure(const std::string& label, const std::exception_ptr& error,
                     std::optional<std::string> trace = std::nullopt);
// Appends to the remembered failures, dropping the oldest beyond 25.
void rememberReadFailure(std::string label, std::string text, std::optional<std::string> trace);
// A copy of the remembered failures, oldest first.
std::vector<RememberedReadFailure> rememberedReadFailures();
// Forgets every remembered failure (tests, sign-out of diagnostics).
void clearRememberedReadFailures();

// (line, error) -> anything. The default appends " (<error text>)" and writes the line through
// debugPrint.
using ReadFailureLogger = std::function<void(const std::string& line, const std::exception_ptr&)>;
// Replaces the logger (empty restores the default); returns the previous one.
ReadFailureLogger setReadFailureLogger(ReadFailureLogger logger);

// One line joined by " · ": the failure, "HTTP <status>", "<method> <path>", "request <id>".
std::string describeFailure(const std::exception_ptr& error);

// Attaches the call's details to an HfError (other errors carry none).
void attachErrorDetails(const std::exception_ptr& error,
                        std::shared_ptr<const ApiErrorDetails> details);
std::shared_ptr<const ApiErrorDetails> errorDetailsOf(const std::exception_ptr& error);

// An ApiNetworkError, or any other exception whose message matches
// "failed to fetch|network request failed|load failed|networkerror" (ignoring case); a thrown
// text never is.
bool isNetworkFailure(const std::exception_ptr& error);
bool isStatsUnavailable(const std::exception_ptr& error);
bool isMatchStillPlaying(const std::exception_ptr& error);
// An HfError's name(); for other exceptions their type name without namespace and one leading
// underscore; "String" for a thrown text; "" for none.
std::string errorKindName(const std::exception_ptr& error);
// An HfError's message(); a thrown text as it is; another exception's what().
std::string errorMessageOf(const std::exception_ptr& error);

enum class PanelReadStatus { loading, ready, notCounted, failed };
struct PanelRead {
  PanelReadStatus status = PanelReadStatus::loading;
  std::optional<std::string> message;  // the failure's description when failed
};

// The failures of the named reads of one screen load. Owned by that load.
class ReadFailures {
 public:
  // An error handler for `future.catchError(...)`: "no data yet" codes mark the key not
  // counted; any other error is stored under the key (replacing an earlier one) and noted.
  // Either way the handler returns `fallback`.
  template <class T>
  std::function<T(std::exception_ptr)> recover(std::string key, T fallback) {
    return [this, key = std::move(key), fallback = std::move(fallback)](std::exception_ptr e) {
      record(key, e);
      return fallback;
    };
  }
  // The handler's work, for callers that catch themselves.
  void record(const std::string& key, const std::exception_ptr& error);

  // Failed with the first failing key's description (in the given order); else notCounted
  // when any key is not counted; else ready.
  PanelRead panelRead(const std::vector<std::string>& keys) const;
  std::optional<std::string> failureText(const std::string& key) const;
  bool hasFailure(const std::string& key) const { return failures_.count(key) != 0; }
  bool notCounted(const std::string& key) const { return notCounted_.count(key) != 0; }

 private:
  std::map<std::string, std::exception_ptr> failures_;
  std::set<std::string> notCounted_;
};

// An error handler without a collector: notes the failure under `label`, returns `fallback`.
template <class T>
std::function<T(std::exception_ptr)> readFallback(std::string label, T fallback) {
  return [label = std::move(label), fallback = std::move(fallback)](std::exception_ptr e) {
    noteReadFailure(label, e);
    return fallback;
  };
}

}  // namespace hf
