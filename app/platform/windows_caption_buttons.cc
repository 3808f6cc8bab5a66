#include "app/platform/windows_caption_buttons.h"

#include <cmath>
#include <functional>
#include <string>

#include "app/platform/desktop_window.h"
#include "toolkit/painting/canvas.h"
#include "toolkit/painting/path.h"
#include "toolkit/widgets/animated_builder.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/gesture_detector.h"
#include "toolkit/widgets/mouse_region.h"

namespace hf {
namespace {

constexpr ui::Color kCloseHover = ui::Color(0xFFE81123);
constexpr int kClosePressedAlpha = 153;
constexpr int kOtherHoverAlpha = 26;
constexpr int kOtherPressedAlpha = 51;

class CaptionGlyphPainter final : public ui::CustomPainter {
 public:
  CaptionGlyphPainter(CaptionGlyph glyph, ui::Color color) : glyph_(glyph), color_(color) {}
  void paint(ui::Canvas& canvas, ui::Size size) const override {
    paintCaptionGlyph(canvas, size, glyph_, color_);
  }
  bool shouldRepaint(const ui::CustomPainter& oldDelegate) const override {
    const auto* old = dynamic_cast<const CaptionGlyphPainter*>(&oldDelegate);
    return !old || old->glyph_ != glyph_ || old->color_ != color_;
  }

 private:
  CaptionGlyph glyph_;
  ui::Color color_;
};

// One caption button: hover and press states, the action on a tap.
class CaptionButton final : public ui::StatefulWidget {
 public:
  struct Props {
    ui::KeyRef key;
    CaptionGlyph glyph = CaptionGlyph::minimize;
    std::string label;
    std::function<void()> onPressed;
    double height = 36;
  };
  explicit CaptionButton(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<ui::State> createState() const override;

 private:
  Props props_;
};

class CaptionButtonState final : public ui::StateOf<CaptionButton> {
 public:
  ui::WidgetRef build(ui::BuildContext&) override {
    const CaptionButton::Props& props = widget().props();
    const CaptionButtonColors colors = captionButtonColors(
        props.glyph, hovered_, pressed_, desktopChromePalette()[HfPaletteRole::textPrimary]);
    ui::WidgetRef painted = ui::make<ui::Container>({
        .color = colors.background,
        .width = kCaptionButtonWidth,
        .height = props.height,
        .child = ui::make<ui::CustomPaint>({
            .painter = std::make_shared<CaptionGlyphPainter>(props.glyph, colors.glyph),
            .size = ui::Size{kCaptionButtonWidth, props.height},
        }),
    });
    return ui::make<ui::Semantics>({
        .label = props.label,
        .button = true,
        .excludeSemantics = true,
        .child = ui::make<ui::MouseRegion>({
            .onEnter = [this](const ui::PointerEvent&) { setState([this] { hovered_ = true; }); },
            .onExit =
                [this](const ui::PointerEvent&) {
                  setState([this] {
                    hovered_ = false;
                    pressed_ = false;
                  });
                },
            .child = ui::make<ui::GestureDetector>({
                .onTapDown = [this](const ui::TapDownDetails&) { setState([this] { pressed_ = true; }); },
                .onTap =
                    [this] {
                      setState([this] { pressed_ = false; });
                      if (widget().props().onPressed) widget().props().onPressed();
                    },
                .onTapCancel = [this] { setState([this] { pressed_ = false; }); },
                .behavior = ui::HitTestBehavior::opaque,
                .child = painted,
            }),
        }),
    });
  }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

std::unique_ptr<ui::State> CaptionButton::createState() const {
  return std::make_unique<CaptionButtonState>();
}

class WindowsCaptionButtonsState final : public ui::StateOf<WindowsCaptionButtons> {
 public:
  ui::WidgetRef build(ui::BuildContext&) override {
    const double height = widget().props().height;
    return ui::make<ui::Semantics>({
        .identifier = std::string("window-caption-buttons"),
        .container = true,
        .child = ui::make<ui::Container>({
            .color = desktopChromePalette()[HfPaletteRole::bgTopBar],
            .child = ui::make<ui::ListenableBuilder>({
                .listenable = &desktopWindowMaximized(),
                .builder =
                    [height](ui::BuildContext&, const ui::WidgetRef&) {
                      const bool maximized = desktopWindowMaximized().value();
                      auto run = [](ui::Future<void> (*operation)()) {
                        return [operation] { operation().ignore(); };
                      };
                      return ui::make<ui::Row>({
                          .mainAxisSize = ui::MainAxisSize::min,
                          .children = {
                              ui::make<CaptionButton>({.glyph = CaptionGlyph::minimize,
                                                       .label = "Minimize",
                                                       .onPressed = run(&DesktopWindow::minimize),
                                                       .height = height}),
                              ui::make<CaptionButton>(
                                  {.glyph = maximized ? CaptionGlyph::restore : CaptionGlyph::maximize,
                                   .label = maximized ? "Restore" : "Maximize",
                                   .onPressed = run(&DesktopWindow::toggleMaximize),
                                   .height = height}),
                              ui::make<CaptionButton>({.glyph = CaptionGlyph::close,
                                                       .label = "Close",
                                                       .onPressed = run(&DesktopWindow::close),
                                                       .height = height}),
                          },
                      });
                    },
            }),
        }),
    });
  }
};

}  // namespace

const HfPalette& desktopChromePalette() {
  static const HfPalette palette = [] {
    const UiThemePtr theme = UiCustomization().themeFor(UiCustomization::defaultThemeId("modern", "modern", "dark"));
    if (theme) return theme->palette;
    HfPalette fallback;
    fallback[HfPaletteRole::textPrimary] = ui::Color(0xFFFFFFFF);
    fallback[HfPaletteRole::bgTopBar] = ui::Color(0xFF080A0E);
    return fallback;
  }();
  return palette;
}

CaptionButtonColors captionButtonColors(CaptionGlyph glyph, bool hovered, bool pressed,
                                        ui::Color textPrimary) {
  const bool close = glyph == CaptionGlyph::close;
  CaptionButtonColors colors{.glyph = close && hovered ? ui::Color::white() : textPrimary,
                             .background = ui::Color::transparent()};
  if (pressed) {
    colors.background = close ? kCloseHover.withAlpha(kClosePressedAlpha) : textPrimary.withAlpha(kOtherPressedAlpha);
  } else if (hovered) {
    colors.background = close ? kCloseHover : textPrimary.withAlpha(kOtherHoverAlpha);
  }
  return colors;
}

void paintCaptionGlyph(ui::Canvas& canvas, ui::Size buttonSize, CaptionGlyph glyph, ui::Color color) {
  const double l = std::round((buttonSize.width - kCaptionGlyphBox) / 2) + 0.5;
  const double t = std::round((buttonSize.height - kCaptionGlyphBox) / 2) + 0.5;
  const ui::Paint stroke{.color = color, .style = ui::PaintingStyle::stroke, .strokeWidth = 1};
  switch (glyph) {
    case CaptionGlyph::minimize:
      canvas.drawLine({l, t + 5}, {l + kCaptionGlyphBox, t + 5}, stroke);
      break;
    case CaptionGlyph::maximize:
      canvas.drawRect(ui::Rect::fromLTWH(l, t, 9, 9), stroke);
      break;
    case CaptionGlyph::restore: {
      canvas.drawRect(ui::Rect::fromLTWH(l, t + 2, 7, 7), stroke);
      ui::Path behind;
      behind.moveTo(l + 2, t + 2);
      behind.lineTo(l + 2, t);
      behind.lineTo(l + 9, t);
      behind.lineTo(l + 9, t + 7);
      behind.lineTo(l + 7, t + 7);
      canvas.drawPath(behind, stroke);
      break;
    }
    case CaptionGlyph::close:
      canvas.drawLine({l, t}, {l + 9, t + 9}, stroke);
      canvas.drawLine({l + 9, t}, {l, t + 9}, stroke);
      break;
  }
}

std::unique_ptr<ui::State> WindowsCaptionButtons::createState() const {
  return std::make_unique<WindowsCaptionButtonsState>();
}

}  // namespace hf
