// The window controls the app draws in place of the hidden system title bar: minimise,
// maximise or restore (following desktopWindowMaximized) and close, as thin line glyphs on
// 46-wide buttons with hover and press backgrounds. Each button calls the matching
// DesktopWindow operation on a tap. Loop thread only.
#pragma once

#include "app/config/ui_customization.h"
#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/widgets/framework.h"

namespace ui {
class Canvas;
}

namespace hf {

enum class CaptionGlyph { minimize, maximize, restore, close };

inline constexpr double kCaptionButtonWidth = 46;
inline constexpr double kCaptionGlyphBox = 10;

// The palette the window chrome draws with: the built-in dark site theme's (the chrome sits
// outside the site theme host).
const HfPalette& desktopChromePalette();

// A button's colours for its state. `textPrimary` is the palette's text colour.
struct CaptionButtonColors {
  ui::Color glyph;
  ui::Color background;
};
CaptionButtonColors captionButtonColors(CaptionGlyph glyph, bool hovered, bool pressed,
                                        ui::Color textPrimary);

// Strokes `glyph` (width 1) in a 10x10 box centred in a `buttonSize` button, snapped to the
// pixel grid: the box's left edge is round((width - 10) / 2) + 0.5, its top likewise.
void paintCaptionGlyph(ui::Canvas& canvas, ui::Size buttonSize, CaptionGlyph glyph, ui::Color color);

// The row of three caption buttons, each `height` high, filled with the palette's bgTopBar;
// test id "window-caption-buttons". Rebuilds its row when the window is maximised or restored.
class WindowsCaptionButtons final : public ui::StatefulWidget {
 public:
  struct Props {
    ui::KeyRef key;
    double height = 36;
  };
  explicit WindowsCaptionButtons(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<ui::State> createState() const override;

 private:
  Props props_;
};

}  // namespace hf
