// Captures errors that reach the uncaught error handler while in scope, so a test can assert
// on them instead of failing.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace ui::testing {

class UncaughtErrors {
 public:
  UncaughtErrors();
  ~UncaughtErrors();
  UncaughtErrors(const UncaughtErrors&) = delete;
  UncaughtErrors& operator=(const UncaughtErrors&) = delete;

  const std::vector<std::exception_ptr>& errors() const { return errors_; }
  // what() of each captured error, in order.
  std::vector<std::string> messages() const;

  // Used by the test main's handler: true when a capture is active and took the error.
  static bool captureIfActive(std::exception_ptr error);

 private:
  UncaughtErrors* previous_;
  std::vector<std::exception_ptr> errors_;
};

}  // namespace ui::testing
