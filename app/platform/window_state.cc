#include "app/platform/window_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

namespace {

constexpr double kTitleStripHeight = 36;
constexpr double kLeastVisibleWidth = 100;

const char* boolText(bool value) { return value ? "true" : "false"; }

std::string rectText(const ui::Rect& r) {
  return "Rect.fromLTRB(" + ui::jsNumberToString(r.left) + ", " + ui::jsNumberToString(r.top) +
         ", " + ui::jsNumberToString(r.right) + ", " + ui::jsNumberToString(r.bottom) + ")";
}

}  // namespace

std::string WindowState::toString() const {
  return "WindowState(" + rectText(bounds) + ", maximized: " + boolText(isMaximized) +
         ", fullScreen: " + boolText(isFullScreen) + ")";
}

ui::Json WindowState::toJson() const {
  ui::Json json = ui::Json::object();
  json["x"] = bounds.left;
  json["y"] = bounds.top;
  json["width"] = bounds.width();
  json["height"] = bounds.height();
  json["isMaximized"] = isMaximized;
  json["isFullScreen"] = isFullScreen;
  return json;
}

std::optional<WindowState> WindowState::tryParse(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  const std::optional<ui::Json> json = ui::tryJsonDecode(*text);
  if (!json || !json->is_object()) return std::nullopt;
  double edges[4];
  const char* keys[] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    auto it = json->find(keys[i]);
    if (it == json->end() || !it->is_number()) return std::nullopt;
    edges[i] = it->get<double>();
  }
  const ui::Rect bounds = ui::Rect::fromLTWH(edges[0], edges[1], edges[2], edges[3]);
  if (!bounds.isFinite() || !(bounds.width() > 0) || !(bounds.height() > 0)) return std::nullopt;
  const auto flag = [&](const char* key) {
    auto it = json->find(key);
    return it != json->end() && it->is_boolean() && it->get<bool>();
  };
  return WindowState{bounds, flag("isMaximized"), flag("isFullScreen")};
}

std::optional<ui::Rect> bestDisplayFor(const ui::Rect& saved,
                                       const std::vector<ui::Rect>& displays) {
  const double strip = std::min(kTitleStripHeight, saved.height());
  const double leastWidth = std::min(kLeastVisibleWidth, saved.width());
  std::optional<ui::Rect> best;
  double bestArea = 0;
  for (const ui::Rect& d : displays) {
    if (!(saved.left < d.right && saved.right > d.left && saved.top < d.bottom &&
          saved.top + strip > d.top)) {
      continue;
    }
    const double width = std::min(saved.right, d.right) - std::max(saved.left, d.left);
    if (width < leastWidth) continue;
    const double area = width * (std::min(saved.top + strip, d.bottom) - std::max(saved.top, d.top));
    if (area > bestArea) {
      bestArea = area;
      best = d;
    }
  }
  return best;
}

std::string WindowPlacement::toString() const {
  return "WindowPlacement(bounds: " + (bounds ? rectText(*bounds) : std::string("null")) +
         ", size: Size(" + ui::jsNumberToString(size.width) + ", " +
         ui::jsNumberToString(size.height) + "), maximize: " + boolText(maximize) +
         ", fullScreen: " + boolText(fullScreen) + ")";
}

WindowPlacement WindowPlacement::resolve(const std::vector<ui::Rect>& displays,
                                         const std::optional<WindowState>& saved) {
  if (!saved) return WindowPlacement{};
  const std::optional<ui::Rect> display = bestDisplayFor(saved->bounds, displays);
  if (!display) {
    return WindowPlacement{.maximize = saved->isMaximized, .fullScreen = saved->isFullScreen};
  }
  const double width =
      std::max(kMinimumWindowWidth, std::min(saved->bounds.width(), display->width()));
  const double height =
      std::max(kMinimumWindowHeight, std::min(saved->bounds.height(), display->height()));
  const ui::Rect bounds = ui::Rect::fromLTWH(saved->bounds.left, saved->bounds.top, width, height);
  return WindowPlacement{.bounds = bounds,
                         .size = bounds.size(),
                         .maximize = saved->isMaximized,
                         .fullScreen = saved->isFullScreen};
}

}  // namespace hf
