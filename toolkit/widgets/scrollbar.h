// Scrollbar: a thumb along the edge of the scrollable below it (the nearest one: notifications
// of depth 0), showing where the view is and how much of the content it shows. The thumb shows
// while scrolling and fades after a delay unless thumbVisibility is set; the mouse can drag the
// thumb and click the track to page. Colours and sizes come from the nearest ScrollbarTheme
// (or the widget's own theme).
#pragma once

#include <optional>

#include "toolkit/async/timer.h"
#include "toolkit/painting/color.h"
#include "toolkit/widgets/framework.h"
#include "toolkit/widgets/scroll_physics.h"

namespace ui {

struct ScrollbarThemeData {
  Color thumbColor = Color(0x66000000);
  Color thumbDragColor = Color(0x99000000);  // while the mouse drags it
  Color trackColor = Color(0x00000000);
  double thickness = 8;
  double radius = 4;
  double mainAxisMargin = 2;
  double crossAxisMargin = 2;
  double minThumbLength = 36;
  bool thumbVisibility = false;  // always shown
  Duration fadeDelay = Duration(600000);
  bool operator==(const ScrollbarThemeData&) const = default;
};

class ScrollbarTheme final : public InheritedWidget {
 public:
  struct Props {
    KeyRef key;
    ScrollbarThemeData data;
    WidgetRef child;
  };
  explicit ScrollbarTheme(Props p) : InheritedWidget(p.key, p.child), data_(p.data) {}
  const ScrollbarThemeData& data() const { return data_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return !(static_cast<const ScrollbarTheme&>(old).data_ == data_);
  }
  // The nearest theme's data (the defaults without one).
  static ScrollbarThemeData of(BuildContext& context);

 private:
  ScrollbarThemeData data_;
};

class Scrollbar final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::optional<ScrollbarThemeData> theme;  // replaces the ambient theme
    std::optional<bool> thumbVisibility;
    WidgetRef child;
  };
  explicit Scrollbar(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // Where the track and thumb lie in a box of `size` for `metrics` (no thumb when nothing
  // scrolls).
  static std::optional<Rect> thumbRect(const ScrollMetrics& metrics, Size size, const ScrollbarThemeData& theme);
  static Rect trackRect(const ScrollMetrics& metrics, Size size, const ScrollbarThemeData& theme);

 private:
  Props props_;
};

}  // namespace ui
