#include "toolkit/painting/shadow.h"

#include <algorithm>

namespace ui {

Shadow Shadow::lerp(const Shadow& a, const Shadow& b, double t) {
  return {Color::lerp(a.color, b.color, t), Offset::lerp(a.offset, b.offset, t),
          std::max(0.0, a.blurRadius + (b.blurRadius - a.blurRadius) * t)};
}

std::string Shadow::toString() const {
  return "Shadow(" + color.toString() + ", " + offset.toString() + ", " + std::to_string(blurRadius) + ")";
}

BoxShadow BoxShadow::lerp(const BoxShadow& a, const BoxShadow& b, double t) {
  return {Color::lerp(a.color, b.color, t), Offset::lerp(a.offset, b.offset, t),
          std::max(0.0, a.blurRadius + (b.blurRadius - a.blurRadius) * t),
          a.spreadRadius + (b.spreadRadius - a.spreadRadius) * t, t < 0.5 ? a.blurStyle : b.blurStyle};
}

std::vector<BoxShadow> BoxShadow::lerpList(const std::vector<BoxShadow>& a, const std::vector<BoxShadow>& b, double t) {
  std::vector<BoxShadow> out;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i < a.size() && i < b.size()) {
      out.push_back(lerp(a[i], b[i], t));
    } else if (i < a.size()) {
      BoxShadow s = a[i];
      s.color = s.color.withOpacity(s.color.opacity() * (1 - t));
      out.push_back(s);
    } else {
      BoxShadow s = b[i];
      s.color = s.color.withOpacity(s.color.opacity() * t);
      out.push_back(s);
    }
  }
  return out;
}

std::string BoxShadow::toString() const {
  return "BoxShadow(" + color.toString() + ", " + offset.toString() + ", " + std::to_string(blurRadius) + ", " +
         std::to_string(spreadRadius) + ")";
}

}  // namespace ui
