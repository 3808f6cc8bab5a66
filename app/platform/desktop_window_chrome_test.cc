// The window chrome: caption buttons, the drag region and the window frame, with the
// window-management channel answered by the test.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "app/platform/desktop_drag_region.h"
#include "app/platform/desktop_window.h"
#include "app/platform/desktop_window_frame.h"
#include "app/platform/windows_caption_buttons.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/painting/picture.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/gesture_detector.h"
#include "toolkit/widgets/mouse_region.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

class WindowChromeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopWindow::resetForTesting();
    messenger_.setMockMethodCallHandler(kWindowManagerChannel,
                                        [this](const std::string& method, const ui::Json&) -> ui::Json {
                                          calls_.push_back(method);
                                          if (method == "isMaximized") return maximized_;
                                          return nullptr;
                                        });
  }
  void TearDown() override {
    loop().flushTimers();
    DesktopWindow::resetForTesting();
  }
  // The window-management methods called since the last look.
  std::vector<std::string> take() {
    loop().flushMicrotasks();
    return std::exchange(calls_, {});
  }

  ui::FakePlatformMessenger messenger_;
  std::vector<std::string> calls_;
  bool maximized_ = false;
};

// The fill colour of the first decorated box at or below `object`.
std::optional<ui::Color> fillBelow(ui::RenderObject* object) {
  if (!object) return std::nullopt;
  if (auto* box = dynamic_cast<ui::RenderDecoratedBox*>(object)) return box->decoration().color;
  std::optional<ui::Color> found;
  object->visitChildren([&](ui::RenderObject& child) {
    if (!found) found = fillBelow(&child);
  });
  return found;
}

TEST(CaptionButtonColors, FollowHoverAndPress) {
  const ui::Color text(0xFFD0D4DA);
  struct Case {
    const char* name;
    CaptionGlyph glyph;
    bool hovered, pressed;
    ui::Color glyphColor, background;
  };
  const Case cases[] = {
      {"idle", CaptionGlyph::minimize, false, false, text, ui::Color::transparent()},
      {"hovered", CaptionGlyph::maximize, true, false, text, text.withAlpha(26)},
      {"pressed", CaptionGlyph::restore, true, true, text, text.withAlpha(51)},
      {"close idle", CaptionGlyph::close, false, false, text, ui::Color::transparent()},
      {"close hovered", CaptionGlyph::close, true, false, ui::Color::white(), ui::Color(0xFFE81123)},
      {"close pressed while hovered", CaptionGlyph::close, true, true, ui::Color::white(),
       ui::Color(0x99E81123)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaptionButtonColors colors = captionButtonColors(c.glyph, c.hovered, c.pressed, text);
    EXPECT_EQ(colors.glyph, c.glyphColor);
    EXPECT_EQ(colors.background, c.background);
  }
}

TEST(CaptionGlyph, IsSnappedToThePixelGridInTheButtonCentre) {
  // A 46x36 button: the 10x10 glyph box starts at (18.5, 13.5).
  struct Case {
    const char* name;
    CaptionGlyph glyph;
    const char* listing;
  };
  const Case cases[] = {
      {"minimize", CaptionGlyph::minimize,
       "drawLine(Offset(18.5, 18.5), Offset(28.5, 18.5), Paint(Color(0xffffffff), stroke 1.0))\n"},
      {"maximize", CaptionGlyph::maximize,
       "drawRect(Rect.fromLTRB(18.5, 13.5, 27.5, 22.5), Paint(Color(0xffffffff), stroke 1.0))\n"},
      {"restore", CaptionGlyph::restore,
       "drawRect(Rect.fromLTRB(18.5, 15.5, 25.5, 22.5), Paint(Color(0xffffffff), stroke 1.0))\n"
       "drawPath(Path(M20.500,15.500 L20.500,13.500 L27.500,13.500 L27.500,20.500 L25.500,20.500), "
       "Paint(Color(0xffffffff), stroke 1.0))\n"},
      {"close", CaptionGlyph::close,
       "drawLine(Offset(18.5, 13.5), Offset(27.5, 22.5), Paint(Color(0xffffffff), stroke 1.0))\n"
       "drawLine(Offset(27.5, 13.5), Offset(18.5, 22.5), Paint(Color(0xffffffff), stroke 1.0))\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::RecordingCanvas canvas;
    paintCaptionGlyph(canvas, {46, 36}, c.glyph, ui::Color::white());
    EXPECT_EQ(canvas.describe(), c.listing);
  }
}

TEST_F(WindowChromeTest, CaptionButtonsCallTheWindowAndFollowItsMaximisedState) {
  ui::WidgetTester tester({400, 100});
  tester.pumpWidget(ui::make<ui::Align>({.alignment = ui::Alignment::topRight(),
                                         .child = ui::make<WindowsCaptionButtons>({.height = 36})}));
  EXPECT_EQ(tester.getSize(ui::find::byTestId("window-caption-buttons")), (ui::Size{138, 36}));
  EXPECT_TRUE(tester.any(ui::find::bySemanticsLabel("Maximize")));

  tester.tap(ui::find::bySemanticsLabel("Minimize"));
  EXPECT_EQ(take(), std::vector<std::string>{"minimize"});
  tester.tap(ui::find::bySemanticsLabel("Maximize"));
  EXPECT_EQ(take(), (std::vector<std::string>{"isMaximized", "maximize"}));

  // The window reports the change; the middle button becomes "Restore" with the same action.
  desktopWindowMaximized().setValue(true);
  tester.pump();
  EXPECT_FALSE(tester.any(ui::find::bySemanticsLabel("Maximize")));
  maximized_ = true;
  tester.tap(ui::find::bySemanticsLabel("Restore"));
  EXPECT_EQ(take(), (std::vector<std::string>{"isMaximized", "unmaximize"}));
  desktopWindowMaximized().setValue(false);
  tester.pump();
  EXPECT_TRUE(tester.any(ui::find::bySemanticsLabel("Maximize")));

  tester.tap(ui::find::bySemanticsLabel("Close"));
  tester.pump();
  const std::vector<std::string> closing = take();
  ASSERT_FALSE(closing.empty());
  EXPECT_EQ(closing.front(), "close");
}

TEST_F(WindowChromeTest, CloseButtonTurnsRedOnHoverAndDarkerWhilePressed) {
  ui::WidgetTester tester({400, 100});
  tester.pumpWidget(ui::make<ui::Align>({.alignment = ui::Alignment::topRight(),
                                         .child = ui::make<WindowsCaptionButtons>({.height = 36})}));
  const ui::Finder close = ui::find::bySemanticsLabel("Close");
  EXPECT_EQ(fillBelow(tester.renderObjectOf(close)), ui::Color::transparent());

  tester.hover(tester.getCenter(close));
  tester.pump();
  EXPECT_EQ(fillBelow(tester.renderObjectOf(close)), ui::Color(0xFFE81123));

  ui::PointerEvent down{.type = ui::PointerEvent::Type::down, .pointer = 7,
                        .position = tester.getCenter(close), .buttons = ui::kPrimaryButton};
  tester.sendPointer(down);
  tester.pump();
  EXPECT_EQ(fillBelow(tester.renderObjectOf(close)), ui::Color(0x99E81123));

  // Leaving clears both states; the press then ends away from the button without closing.
  tester.sendPointer({.type = ui::PointerEvent::Type::move, .pointer = 7, .position = {10, 50},
                      .buttons = ui::kPrimaryButton});
  tester.sendPointer({.type = ui::PointerEvent::Type::up, .pointer = 7, .position = {10, 50}});
  tester.hover({10, 50});
  tester.pump();
  EXPECT_EQ(fillBelow(tester.renderObjectOf(close)), ui::Color::transparent());
  EXPECT_EQ(take(), std::vector<std::string>{});
}

// A 400x64 title area: free space on the left, a click-cursor button at 300..340 and a
// no-drag box at 350..390.
//   +--------------------------------------------+
//   | free                      [btn]   [nodrag] |
//   +--------------------------------------------+
class DragRegionTest : public WindowChromeTest {
 protected:
  void pumpTitleArea(ui::WidgetTester& tester) {
    tester.pumpWidget(ui::make<DesktopDragRegion>({
        .child = ui::make<ui::Stack>({
            .fit = ui::StackFit::expand,
            .children = {
                ui::make<ui::Container>({.color = ui::Color(0xFF101010)}),
                ui::make<ui::Positioned>({
                    .left = 300.0, .top = 12.0, .width = 40.0, .height = 40.0,
                    .child = ui::make<ui::MouseRegion>({
                        .cursor = ui::MouseCursor::click(),
                        .child = ui::make<ui::GestureDetector>({
                            .onTap = [this] { ++buttonTaps_; },
                            .child = ui::make<ui::Container>({.color = ui::Color(0xFF303030)}),
                        }),
                    }),
                }),
                ui::make<ui::Positioned>({
                    .left = 350.0, .top = 12.0, .width = 40.0, .height = 40.0,
                    .child = ui::make<DesktopNoDragRegion>(
                        {.child = ui::make<ui::Container>({.color = ui::Color(0xFF505050)})}),
                }),
            },
        }),
    }));
  }
  void press(ui::WidgetTester& tester, ui::Offset at, int buttons = ui::kPrimaryButton,
             ui::PointerDeviceKind kind = ui::PointerDeviceKind::mouse) {
    tester.sendPointer({.type = ui::PointerEvent::Type::down, .pointer = ++pointer_, .kind = kind,
                        .position = at, .buttons = buttons});
  }
  void moveTo(ui::WidgetTester& tester, ui::Offset at) {
    tester.sendPointer({.type = ui::PointerEvent::Type::move, .pointer = pointer_, .position = at,
                        .buttons = ui::kPrimaryButton});
  }
  void release(ui::WidgetTester& tester, ui::Offset at) {
    tester.sendPointer({.type = ui::PointerEvent::Type::up, .pointer = pointer_, .position = at});
  }
  void click(ui::WidgetTester& tester, ui::Offset at) {
    press(tester, at);
    release(tester, at);
  }

  int pointer_ = 0;
  int buttonTaps_ = 0;
};

TEST_F(DragRegionTest, DoubleClickOnFreeSpaceTogglesMaximise) {
  ui::WidgetTester tester({400, 64});
  pumpTitleArea(tester);

  click(tester, {20, 20});
  tester.pump(250ms);
  click(tester, {60, 20});  // 40 px away, 250 ms later
  EXPECT_EQ(take(), (std::vector<std::string>{"isMaximized", "maximize"}));

  // 350 ms apart: no toggle; the second press starts a new pair with the third.
  tester.pump(1s);
  click(tester, {20, 20});
  tester.pump(350ms);
  click(tester, {20, 20});
  EXPECT_EQ(take(), std::vector<std::string>{});
  tester.pump(200ms);
  click(tester, {20, 20});
  EXPECT_EQ(take(), (std::vector<std::string>{"isMaximized", "maximize"}));

  // Too far apart.
  tester.pump(1s);
  click(tester, {20, 20});
  tester.pump(100ms);
  click(tester, {150, 20});
  EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(DragRegionTest, MoveOfTwoPixelsStartsAWindowMove) {
  ui::WidgetTester tester({400, 64});
  pumpTitleArea(tester);

  press(tester, {20, 20});
  moveTo(tester, {21.5, 20});
  release(tester, {21.5, 20});
  EXPECT_EQ(take(), std::vector<std::string>{});

  tester.pump(1s);
  press(tester, {20, 20});
  moveTo(tester, {22, 20});
  moveTo(tester, {40, 20});  // one move per press
  release(tester, {40, 20});
  EXPECT_EQ(take(), std::vector<std::string>{"startDragging"});

  // The move cleared the first press of a double click.
  tester.pump(100ms);
  click(tester, {40, 20});
  EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(DragRegionTest, IgnoresControlsOtherButtonsAndTouches) {
  ui::WidgetTester tester({400, 64});
  pumpTitleArea(tester);
  struct Case {
    const char* name;
    ui::Offset at;
    int buttons;
    ui::PointerDeviceKind kind;
  };
  const Case cases[] = {
      {"click-cursor control", {320, 30}, ui::kPrimaryButton, ui::PointerDeviceKind::mouse},
      {"no-drag region", {370, 30}, ui::kPrimaryButton, ui::PointerDeviceKind::mouse},
      {"secondary button", {20, 20}, ui::kSecondaryButton, ui::PointerDeviceKind::mouse},
      {"touch", {20, 20}, ui::kPrimaryButton, ui::PointerDeviceKind::touch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tester.pump(1s);
    press(tester, c.at, c.buttons, c.kind);
    moveTo(tester, c.at + ui::Offset{30, 0});
    release(tester, c.at + ui::Offset{30, 0});
    tester.pump(100ms);
    press(tester, c.at, c.buttons, c.kind);
    release(tester, c.at);
    EXPECT_EQ(take(), std::vector<std::string>{});
  }

  // The control still gets its own tap, and a press on it breaks a pending double click.
  tester.pump(1s);
  buttonTaps_ = 0;
  click(tester, {20, 20});
  click(tester, {320, 30});
  click(tester, {20, 20});
  EXPECT_EQ(buttonTaps_, 1);
  EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(WindowChromeTest, FrameIsCompactBelow1024Wide) {
  struct Case {
    const char* name;
    ui::Size window;
    bool compactRow;
    ui::Rect captions;
    ui::Rect content;
  };
  const Case cases[] = {
      {"wide", {1280, 800}, false, ui::Rect::fromLTWH(1280 - 138, 14, 138, 36),
       ui::Rect::fromLTWH(0, 0, 1280, 800)},
      {"compact", {1000, 700}, true, ui::Rect::fromLTWH(1000 - 138, 0, 138, 24),
       ui::Rect::fromLTWH(0, 24, 1000, 676)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::WidgetTester tester(c.window);
    tester.pumpWidget(ui::make<DesktopWindowFrame>({
        .child = ui::make<ui::Semantics>({.identifier = std::string("page"), .child = ui::SizedBox::expand()}),
    }));
    EXPECT_EQ(tester.any(ui::find::byTestId("window-compact-controls")), c.compactRow);
    EXPECT_EQ(tester.getRect(ui::find::byTestId("window-caption-buttons")), c.captions);
    EXPECT_EQ(tester.getRect(ui::find::byTestId("page")), c.content);
  }
}

TEST_F(WindowChromeTest, CompactRowDragsTheWindow) {
  ui::WidgetTester tester({1000, 700});
  tester.pumpWidget(ui::make<DesktopWindowFrame>({.child = ui::SizedBox::expand()}));
  tester.sendPointer({.type = ui::PointerEvent::Type::down, .pointer = 1, .position = {100, 10},
                      .buttons = ui::kPrimaryButton});
  tester.sendPointer({.type = ui::PointerEvent::Type::move, .pointer = 1, .position = {110, 10},
                      .buttons = ui::kPrimaryButton});
  tester.sendPointer({.type = ui::PointerEvent::Type::up, .pointer = 1, .position = {110, 10}});
  EXPECT_EQ(take(), std::vector<std::string>{"startDragging"});
}

}  // namespace
}  // namespace hf
