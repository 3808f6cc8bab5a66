// Path internals shared by path.cc and path_combine.cc (not part of the public API).
#pragma once

#include <vector>

#include "toolkit/painting/path.h"

namespace ui::detail {

// One contour of a path as a polyline.
struct Contour {
  std::vector<Offset> points;
  bool closed = false;
};

// Flattens `path` into one polyline per contour; curves deviate from their chords by at most
// `tolerance` (logical units).
std::vector<Contour> flatten(const Path& path, double tolerance);

}  // namespace ui::detail
