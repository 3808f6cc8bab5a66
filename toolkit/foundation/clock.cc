#include "toolkit/foundation/clock.h"

#include <chrono>
#include <utility>

namespace ui {
namespace {

std::function<int64_t()>& source() {
  static std::function<int64_t()> installed;
  return installed;
}

}  // namespace

int64_t wallClockMicros() {
  if (const auto& fn = source()) return fn();
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::function<int64_t()> setWallClockSource(std::function<int64_t()> next) {
  return std::exchange(source(), std::move(next));
}

}  // namespace ui
