#include "embedder/frame_presenter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace hf::embedder {
namespace {

// A frame of `width` x `height` filled with one opaque colour (0xAARRGGBB).
std::vector<uint32_t> solidFrame(int width, int height, uint32_t argb) {
  return std::vector<uint32_t>(static_cast<size_t>(width) * height, argb);
}

const uint8_t* bytes(const std::vector<uint32_t>& frame) {
  return reinterpret_cast<const uint8_t*>(frame.data());
}

uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  uint32_t value;
  std::memcpy(&value, data + y * stride + x * 4, 4);
  return value;
}

TEST(FramePresenter, CopiesOnlyTheDamagedRectanglesClippedToTheFrame) {
  FramePresenter presenter;
  auto red = solidFrame(8, 6, 0xFFFF0000);
  std::vector<HfRect> copied;
  ASSERT_TRUE(presenter.present(bytes(red), 8, 6, 32, nullptr, 0, &copied));
  ASSERT_EQ(copied.size(), 1u);  // first frame: read whole
  EXPECT_EQ(copied[0].width, 8);

  auto blue = solidFrame(8, 6, 0xFF0000FF);
  //  +--------+      damage: (1,1 2x2) and (6,4 5x5) clipped to (6,4 2x2)
  //  |.BB.....|
  //  |.BB.....|
  //  |......BB|
  //  |......BB|
  const HfRect damage[] = {{1, 1, 2, 2}, {6, 4, 5, 5}, {-3, -3, 2, 2}};
  ASSERT_TRUE(presenter.present(bytes(blue), 8, 6, 32, damage, 3, &copied));
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[1].x, 6);
  EXPECT_EQ(copied[1].width, 2);
  EXPECT_EQ(copied[1].height, 2);
  EXPECT_EQ(pixelAt(presenter.surface(), 0, 0), 0xFFFF0000);
  EXPECT_EQ(pixelAt(presenter.surface(), 1, 1), 0xFF0000FF);
  EXPECT_EQ(pixelAt(presenter.surface(), 2, 2), 0xFF0000FF);
  EXPECT_EQ(pixelAt(presenter.surface(), 3, 3), 0xFFFF0000);
  EXPECT_EQ(pixelAt(presenter.surface(), 7, 5), 0xFF0000FF);
}

TEST(FramePresenter, ANewSizeIsReadWholeAndInvalidFramesChangeNothing) {
  FramePresenter presenter;
  auto green = solidFrame(4, 4, 0xFF00FF00);
  ASSERT_TRUE(presenter.present(bytes(green), 4, 4, 16, nullptr, 0, nullptr));
  auto white = solidFrame(6, 3, 0xFFFFFFFF);
  const HfRect tiny[] = {{0, 0, 1, 1}};
  ASSERT_TRUE(presenter.present(bytes(white), 6, 3, 24, tiny, 1, nullptr));
  EXPECT_EQ(presenter.width(), 6);
  EXPECT_EQ(pixelAt(presenter.surface(), 5, 2), 0xFFFFFFFF);

  struct Case {
    const char* name;
    const uint8_t* pixels;
    int width, height, stride;
    const HfRect* damage;
    size_t count;
  };
  const Case invalid[] = {
      {"no pixels", nullptr, 6, 3, 24, nullptr, 0},
      {"zero width", bytes(white), 0, 3, 24, nullptr, 0},
      {"stride too small", bytes(white), 6, 3, 20, nullptr, 0},
      {"damage count without rects", bytes(white), 6, 3, 24, nullptr, 2},
  };
  for (const Case& c : invalid) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(presenter.present(c.pixels, c.width, c.height, c.stride, c.damage, c.count,
                                   nullptr));
  }
  EXPECT_EQ(presenter.width(), 6);
}

TEST(FramePresenter, PaintsTheFrameOverTheBackgroundAtWholeDevicePixels) {
  FramePresenter presenter;
  // Left column opaque red, right column fully transparent.
  std::vector<uint32_t> frame = {0xFFFF0000, 0x00000000, 0xFFFF0000, 0x00000000};
  ASSERT_TRUE(presenter.present(bytes(frame), 2, 2, 8, nullptr, 0, nullptr));

  // A scale-2 target of 3x3 logical pixels (6x6 device pixels), larger than the frame.
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 6);
  cairo_surface_set_device_scale(target, 2, 2);
  cairo_t* cr = cairo_create(target);
  const double background[3] = {8 / 255.0, 10 / 255.0, 14 / 255.0};
  presenter.paint(cr, 2, background);
  cairo_destroy(cr);

  EXPECT_EQ(pixelAt(target, 0, 0), 0xFFFF0000);  // frame pixel (0,0), not resampled
  EXPECT_EQ(pixelAt(target, 0, 1), 0xFFFF0000);  // frame pixel (0,1)
  EXPECT_EQ(pixelAt(target, 1, 0), 0xFF080A0E);  // transparent frame pixel shows background
  EXPECT_EQ(pixelAt(target, 5, 5), 0xFF080A0E);  // beyond the frame: background
  cairo_surface_destroy(target);
}

}  // namespace
}  // namespace hf::embedder
