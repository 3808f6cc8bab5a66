#include "toolkit/gestures/velocity_tracker.h"

#include <cmath>

namespace ui {

Velocity Velocity::clampMagnitude(double minValue, double maxValue) const {
  const double magnitude = pixelsPerSecond.distance();
  if (magnitude == 0) return *this;
  if (magnitude > maxValue) return {pixelsPerSecond * (maxValue / magnitude)};
  if (magnitude < minValue) return {pixelsPerSecond * (minValue / magnitude)};
  return *this;
}

void VelocityTracker::addPosition(Duration time, Offset position) {
  index_ = (index_ + 1) % kHistory;
  samples_[index_] = {time, position};
  if (count_ < kHistory) ++count_;
}

namespace {
constexpr double kHorizonMs = 100;
constexpr double kAssumePointerStoppedMs = 40;
}  // namespace

Velocity VelocityTracker::getVelocityAt(Duration now) const {
  if (count_ == 0) return {};
  const double rested = std::chrono::duration<double, std::milli>(now - samples_[index_].time).count();
  return rested > kAssumePointerStoppedMs ? Velocity{} : getVelocity();
}

Velocity VelocityTracker::getVelocity() const {
  if (count_ < 2) return {};
  const Sample& newest = samples_[index_];
  // Sample ages in ms (<= 0) and positions, newest first.
  double ts[kHistory], xs[kHistory], ys[kHistory];
  int n = 0;
  Duration previous = newest.time;
  for (int i = 0; i < count_; ++i) {
    const Sample& s = samples_[(index_ - i + kHistory) % kHistory];
    const double age = std::chrono::duration<double, std::milli>(newest.time - s.time).count();
    const double gap = std::chrono::duration<double, std::milli>(previous - s.time).count();
    if (age > kHorizonMs || gap > kAssumePointerStoppedMs) break;
    previous = s.time;
    ts[n] = -age;
    xs[n] = s.position.dx;
    ys[n] = s.position.dy;
    ++n;
  }
  if (n < 2) return {};
  double mt = 0, mx = 0, my = 0;
  for (int i = 0; i < n; ++i) {
    mt += ts[i];
    mx += xs[i];
    my += ys[i];
  }
  mt /= n;
  mx /= n;
  my /= n;
  double stt = 0, stx = 0, sty = 0;
  for (int i = 0; i < n; ++i) {
    stt += (ts[i] - mt) * (ts[i] - mt);
    stx += (ts[i] - mt) * (xs[i] - mx);
    sty += (ts[i] - mt) * (ys[i] - my);
  }
  if (stt <= 0) return {};
  return {Offset{stx / stt, sty / stt} * 1000.0};
}

}  // namespace ui
