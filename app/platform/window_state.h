// The saved placement of the app window and the placement start-up applies. Pure values and
// rules; the window module (desktop_window.h) reads and writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"
#include "toolkit/painting/geometry.h"

namespace hf {

inline constexpr const char* kWindowStateKey = "hf.desktop.windowState";
inline constexpr double kMinimumWindowWidth = 375;
inline constexpr double kMinimumWindowHeight = 500;
inline constexpr double kDefaultWindowWidth = 1280;
inline constexpr double kDefaultWindowHeight = 800;

// The saved placement: the normal (not maximised, not full-screen) bounds in logical pixels.
struct WindowState {
  ui::Rect bounds;
  bool isMaximized = false;
  bool isFullScreen = false;

  bool operator==(const WindowState&) const = default;
  std::string toString() const;

  // {"x", "y", "width", "height", "isMaximized", "isFullScreen"} in that order.
  ui::Json toJson() const;
  // The state of a stored text; none for null, empty or malformed text, a non-object, a
  // missing or non-numeric edge, a non-finite or empty rectangle. A flag is set only by the
  // JSON value true.
  static std::optional<WindowState> tryParse(std::optional<std::string_view> text);
};

// The display (by its usable rectangle) on which a saved rectangle is restored: the one whose
// overlap with the rectangle's title strip (its top 36 pixels, or all of it when lower) is
// largest, counting only displays that show at least 100 pixels of the strip's width (or all
// of it when narrower). The first display wins a tie; none when no display qualifies.
std::optional<ui::Rect> bestDisplayFor(const ui::Rect& saved, const std::vector<ui::Rect>& displays);

// What start-up applies.
struct WindowPlacement {
  std::optional<ui::Rect> bounds;  // none: centre the window
  ui::Size size{kDefaultWindowWidth, kDefaultWindowHeight};
  bool maximize = false;
  bool fullScreen = false;

  bool operator==(const WindowPlacement&) const = default;
  std::string toString() const;

  // No state: centred at the default size. A saved rectangle on no display: centred at the
  // default size, keeping the saved flags. Otherwise the saved position with the size
  // clamped to the display's, never below the minimum.
  static WindowPlacement resolve(const std::vector<ui::Rect>& displays,
                                 const std::optional<WindowState>& saved);
};

}  // namespace hf
