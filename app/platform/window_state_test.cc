#include "app/platform/window_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

TEST(WindowState, ParsesTheStoredText) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::optional<WindowState> state;
  };
  const Case cases[] = {
      {"absent", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt},
      {"malformed", R"({"x":1,)", std::nullopt},
      {"not an object", "[1,2,3,4]", std::nullopt},
      {"missing edge", R"({"x":1,"y":2,"width":3})", std::nullopt},
      {"text edge", R"({"x":"1","y":2,"width":3,"height":4})", std::nullopt},
      {"zero width", R"({"x":1,"y":2,"width":0,"height":4})", std::nullopt},
      {"negative height", R"({"x":1,"y":2,"width":3,"height":-4})", std::nullopt},
      {"infinite", R"({"x":1e308,"y":2,"width":1e308,"height":4})", std::nullopt},
      {"flags as text read false",
       R"({"x":10,"y":20,"width":300,"height":400,"isMaximized":"true","isFullScreen":1})",
       WindowState{ui::Rect::fromLTWH(10, 20, 300, 400), false, false}},
      {"full", R"({"x":-5.5,"y":0,"width":800,"height":600,"isMaximized":true,"isFullScreen":true})",
       WindowState{ui::Rect::fromLTWH(-5.5, 0, 800, 600), true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowState::tryParse(c.text), c.state);
  }
}

TEST(WindowState, WritesItsJsonInOrder) {
  const WindowState state{ui::Rect::fromLTRB(100, 50, 1380.5, 850), true, false};
  EXPECT_EQ(ui::jsonEncode(state.toJson()),
            R"({"x":100,"y":50,"width":1280.5,"height":800,"isMaximized":true,"isFullScreen":false})");
  EXPECT_EQ(WindowState::tryParse(ui::jsonEncode(state.toJson())), state);
  EXPECT_EQ(state.toString(),
            "WindowState(Rect.fromLTRB(100, 50, 1380.5, 850), maximized: true, fullScreen: false)");
}

TEST(WindowPlacement, ResolvesAgainstTheDisplays) {
  const ui::Rect wide = ui::Rect::fromLTWH(0, 0, 1920, 1040);
  const ui::Rect right = ui::Rect::fromLTWH(1920, 0, 1920, 1040);
  struct Case {
    const char* name;
    std::vector<ui::Rect> displays;
    std::optional<WindowState> saved;
    WindowPlacement placement;
  };
  const Case cases[] = {
      {"nothing saved", {wide}, std::nullopt, WindowPlacement{}},
      {"too large for the display",
       {wide},
       WindowState{ui::Rect::fromLTWH(100, 50, 2000, 300), false, false},
       {ui::Rect::fromLTWH(100, 50, 1920, 500), {1920, 500}, false, false}},
      {"display gone, still maximised",
       {wide},
       WindowState{ui::Rect::fromLTWH(4000, 100, 800, 600), true, false},
       {std::nullopt, {1280, 800}, true, false}},
      {"no display list",
       {},
       WindowState{ui::Rect::fromLTWH(100, 100, 800, 600), false, true},
       {std::nullopt, {1280, 800}, false, true}},
      {"strip shows only 60 of 800 pixels",
       {wide},
       WindowState{ui::Rect::fromLTWH(1860, 100, 800, 600), false, false},
       {std::nullopt, {1280, 800}, false, false}},
      {"narrow window wholly visible",
       {wide},
       WindowState{ui::Rect::fromLTWH(10, 10, 50, 600), false, false},
       {ui::Rect::fromLTWH(10, 10, 375, 600), {375, 600}, false, false}},
      {"title strip above the display",
       {wide},
       WindowState{ui::Rect::fromLTWH(100, -200, 800, 600), false, false},
       {std::nullopt, {1280, 800}, false, false}},
      {"equal overlap: first display",
       {right, wide},
       WindowState{ui::Rect::fromLTWH(1520, 0, 800, 600), false, false},
       {ui::Rect::fromLTWH(1520, 0, 800, 600), {800, 600}, false, false}},
      {"larger overlap wins",
       {wide, right},
       WindowState{ui::Rect::fromLTWH(1820, 0, 800, 2000), false, false},
       {ui::Rect::fromLTWH(1820, 0, 800, 1040), {800, 1040}, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowPlacement::resolve(c.displays, c.saved), c.placement)
        << WindowPlacement::resolve(c.displays, c.saved).toString();
  }
  const ui::Rect left = ui::Rect::fromLTWH(0, 0, 1920, 1040);
  EXPECT_EQ(bestDisplayFor(ui::Rect::fromLTWH(1520, 0, 800, 600), {right, left}), right);
}

}  // namespace
}  // namespace hf
