// The process's handler of errors that escape: framework errors (a view failed to build,
// lay out or paint; a boot step failed) and platform errors (an asynchronous error nobody
// handled). Each is noted in the remembered read failures, the record the diagnostics text is
// built from; a platform error never ends the app. Installed once by main before the first
// boot step and kept for the process. Loop thread only.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/future.h"

namespace hf {

// What the toolkit reports about a framework error.
struct FrameworkErrorDetails {
  std::string library;  // the area that failed; "hoopforge boot" for a boot step
  std::exception_ptr exception;
  std::optional<std::string> stack;
};
using FrameworkErrorHandler = std::function<void(const FrameworkErrorDetails&)>;
// (label, error, trace): noteReadFailure by default.
using FailureNote =
    std::function<void(const std::string&, const std::exception_ptr&, std::optional<std::string>)>;

class ClientErrorReporter {
 public:
  // `previousFramework` is chained after the note unless it is the toolkit's default dumper
  // (then null is passed); `previousPlatform` is always chained.
  ClientErrorReporter(FailureNote note, FrameworkErrorHandler previousFramework,
                      ui::UncaughtErrorHandler previousPlatform);

  // Installs the process's reporter once (later calls do nothing): it becomes the handler of
  // uncaught asynchronous errors, chaining the handler in force before.
  static void install();
  // The installed reporter, or null.
  static ClientErrorReporter* instance();

  void onFrameworkError(const FrameworkErrorDetails& details);
  // Notes "Unhandled client error"; always true (handled: nothing printed, the app goes on).
  bool onPlatformError(std::exception_ptr error, std::optional<std::string> stack = std::nullopt);

 private:
  FailureNote note_;
  FrameworkErrorHandler previousFramework_;
  ui::UncaughtErrorHandler previousPlatform_;
};

}  // namespace hf
