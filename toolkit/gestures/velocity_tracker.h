// Estimates a pointer's velocity from its recent positions (a least-squares line through the
// samples of the last 100 ms; a pause of 40 ms or more means the pointer stopped).
#pragma once

#include <array>

#include "toolkit/foundation/duration.h"
#include "toolkit/painting/geometry.h"

namespace ui {

struct Velocity {
  Offset pixelsPerSecond;
  // The same direction with a magnitude in [min, max].
  Velocity clampMagnitude(double minValue, double maxValue) const;
  bool operator==(const Velocity&) const = default;
};

class VelocityTracker {
 public:
  void addPosition(Duration time, Offset position);
  // Zero with fewer than two usable samples.
  Velocity getVelocity() const;
  // The velocity at `now`: zero when the pointer rested (no sample for the stop pause) before
  // it, e.g. fingers that stopped on a trackpad before they were lifted.
  Velocity getVelocityAt(Duration now) const;
  void reset() { count_ = 0; }

 private:
  struct Sample {
    Duration time;
    Offset position;
  };
  static constexpr int kHistory = 20;
  std::array<Sample, kHistory> samples_{};
  int index_ = 0;  // the newest sample
  int count_ = 0;
};

}  // namespace ui
