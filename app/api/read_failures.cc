#include "app/api/read_failures.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <typeinfo>

#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/log.h"
#include "toolkit/foundation/regexp.h"

namespace hf {

namespace {

constexpr std::size_t kRememberedLimit = 25;
// Errors outside the family cannot carry a mark; the latest ones noted are kept (alive, so
// their addresses stay unique) to note each object once.
constexpr std::size_t kForeignMarksLimit = 64;

std::deque<RememberedReadFailure>& remembered() {
  static auto* list = new std::deque<RememberedReadFailure>();
  return *list;
}

std::deque<std::exception_ptr>& foreignMarks() {
  static auto* marks = new std::deque<std::exception_ptr>();
  return *marks;
}

ReadFailureLogger& installedLogger() {
  static auto* logger = new ReadFailureLogger();
  return *logger;
}

// The thrown text when the error is a text (std::string or a C string).
std::optional<std::string> thrownText(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    return std::string(text ? text : "");
  } catch (...) {
    return std::nullopt;
  }
}

const std::exception* asStdException(const std::exception_ptr& error) {
  if (!error) return nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

bool hasCode(const std::exception_ptr& error, const char* code) {
  const auto* api = errorAs<ApiError>(error);
  return api && api->code == code;
}

// Marks the error as noted; false when it was noted before.
bool markReported(const std::exception_ptr& error) {
  if (const HfError* hf = asHfError(error)) return hf->markReported();
  if (thrownText(error)) return true;
  auto& marks = foreignMarks();
  if (std::find(marks.begin(), marks.end(), error) != marks.end()) return false;
  marks.push_back(error);
  if (marks.size() > kForeignMarksLimit) marks.pop_front();
  return true;
}

std::string withoutOrigin(const std::string& url) {
  static const ui::RegExp kOrigin("^https?://[^/]*", "i");
  const auto match = kOrigin.firstMatch(url);
  if (!match || match->end >= url.size()) return url;
  return url.substr(match->end);
}

void defaultLogger(const std::string& line, const std::exception_ptr& error) {
  if (!error) return ui::debugPrint(line);
  std::string text;
  if (auto thrown = thrownText(error)) {
    text = *thrown;
  } else if (const auto* e = asStdException(error)) {
    text = e->what();
  } else {
    text = "unknown error";
  }
  ui::debugPrint(line + " (" + text + ")");
}

}  // namespace

void noteReadFailure(const std::string& label, const std::exception_ptr& error,
                     std::optional<std::string> trace) {
  if (isStatsUnavailable(error) || isMatchStillPlaying(error)) return;
  if (error && !markReported(error)) return;
  const std::string text = describeFailure(error);
  rememberReadFailure(label, text, std::move(trace));
  const std::string line = "[read] " + label + " failed: " + text;
  if (const ReadFailureLogger& logger = installedLogger()) {
    logger(line, error);
  } else {
    defaultLogger(line, error);
  }
}

void rememberReadFailure(std::string label, std::string text, std::optional<std::string> trace) {
  auto& list = remembered();
  list.push_back({ui::wallClockMicros() / 1000, std::move(label), std::move(text),
                  std::move(trace)});
  while (list.size() > kRememberedLimit) list.pop_front();
}

std::vector<RememberedReadFailure> rememberedReadFailures() {
  return {remembered().begin(), remembered().end()};
}

void clearRememberedReadFailures() { remembered().clear(); }

ReadFailureLogger setReadFailureLogger(ReadFailureLogger logger) {
  return std::exchange(installedLogger(), std::move(logger));
}

std::string describeFailure(const std::exception_ptr& error) {
  std::vector<std::string> parts;
  const auto* api = errorAs<ApiError>(error);
  if (api) {
    parts.push_back(api->description.empty() ? api->code : api->code + ": " + api->description);
  } else if (errorAs<ApiTimeoutError>(error)) {
    parts.emplace_back("Timed out waiting for the server");
  } else if (isNetworkFailure(error)) {
    parts.emplace_back("The server could not be reached (no response)");
  } else if (const std::string message = error ? errorMessageOf(error) : ""; !message.empty()) {
    const std::string kind = errorKindName(error);
    parts.push_back(kind.empty() || kind == "Error" ? message : kind + ": " + message);
  } else {
    parts.emplace_back("Unknown error");
  }
  const auto details = errorDetailsOf(error);
  std::optional<int> status = api ? api->status : std::nullopt;
  if (!status && details) status = details->status;
  if (status) parts.push_back("HTTP " + std::to_string(*status));
  if (details && !details->url.empty()) {
    parts.push_back(details->method + " " + withoutOrigin(details->url));
  }
  if (details && details->requestOnceId) parts.push_back("request " + *details->requestOnceId);

  std::string line;
  for (const std::string& part : parts) {
    if (!line.empty()) line += " \u00B7 ";
    line += part;
  }
  return line;
}

void attachErrorDetails(const std::exception_ptr& error,
                        std::shared_ptr<const ApiErrorDetails> details) {
  if (const HfError* hf = asHfError(error)) hf->attachDetails(std::move(details));
}

std::shared_ptr<const ApiErrorDetails> errorDetailsOf(const std::exception_ptr& error) {
  const HfError* hf = asHfError(error);
  return hf ? hf->details() : nullptr;
}

bool isNetworkFailure(const std::exception_ptr& error) {
  static const ui::RegExp kNetworkFailure(
      "failed to fetch|network request failed|load failed|networkerror", "i");
  if (errorAs<ApiNetworkError>(error)) return true;
  if (const HfError* hf = asHfError(error)) return kNetworkFailure.test(hf->message());
  if (const auto* e = asStdException(error)) return kNetworkFailure.test(e->what());
  return false;
}

bool isStatsUnavailable(const std::exception_ptr& error) {
  return hasCode(error, "StatsUnavailable");
}

bool isMatchStillPlaying(const std::exception_ptr& error) {
  return hasCode(error, "MatchStillPlaying");
}

std::string errorKindName(const std::exception_ptr& error) {
  if (!error) return "";
  if (const HfError* hf = asHfError(error)) return hf->name();
  if (thrownText(error)) return "String";
  const auto* e = asStdException(error);
  if (!e) return "Object";
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*e).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(*e).name();
  std::free(demangled);
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  if (!name.empty() && name.front() == '_') name.erase(0, 1);
  return name;
}

std::string errorMessageOf(const std::exception_ptr& error) {
  if (const HfError* hf = asHfError(error)) return hf->message();
  if (auto text = thrownText(error)) return *text;
  if (const auto* e = asStdException(error)) return e->what();
  return error ? "Unknown error" : "";
}

void ReadFailures::record(const std::string& key, const std::exception_ptr& error) {
  if (isStatsUnavailable(error) || isMatchStillPlaying(error)) {
    notCounted_.insert(key);
    return;
  }
  failures_[key] = error;
  noteReadFailure(key, error);
}

PanelRead ReadFailures::panelRead(const std::vector<std::string>& keys) const {
  for (const std::string& key : keys) {
    if (const auto it = failures_.find(key); it != failures_.end()) {
      return {PanelReadStatus::failed, describeFailure(it->second)};
    }
  }
  const bool anyNotCounted =
      std::any_of(keys.begin(), keys.end(), [this](const std::string& k) { return notCounted(k); });
  return {anyNotCounted ? PanelReadStatus::notCounted : PanelReadStatus::ready, std::nullopt};
}

std::optional<std::string> ReadFailures::failureText(const std::string& key) const {
  const auto it = failures_.find(key);
  if (it == failures_.end()) return std::nullopt;
  return describeFailure(it->second);
}

}  // namespace hf
