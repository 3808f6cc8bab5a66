#include "toolkit/testing/uncaught_errors.h"

#include "toolkit/async/future.h"

namespace ui::testing {
namespace {
UncaughtErrors* active = nullptr;
}  // namespace

UncaughtErrors::UncaughtErrors() : previous_(active) { active = this; }
UncaughtErrors::~UncaughtErrors() { active = previous_; }

std::vector<std::string> UncaughtErrors::messages() const {
  std::vector<std::string> out;
  for (const auto& error : errors_) out.push_back(describeException(error));
  return out;
}

bool UncaughtErrors::captureIfActive(std::exception_ptr error) {
  if (!active) return false;
  active->errors_.push_back(std::move(error));
  return true;
}

}  // namespace ui::testing
