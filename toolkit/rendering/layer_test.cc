#include "toolkit/rendering/layer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "toolkit/painting/image.h"
#include "toolkit/painting/picture.h"

namespace ui {
namespace {

std::shared_ptr<PictureLayer> rectPicture(const Rect& rect, Color color) {
  PictureRecorder recorder;
  recorder.canvas().drawRect(rect, Paint{.color = color});
  auto layer = std::make_shared<PictureLayer>(Rect::fromLTWH(0, 0, 1000, 1000));
  layer->setPicture(recorder.endRecording());
  return layer;
}

TEST(LayerCompositor, DamageCoversOnlyWhatChanged) {
  LayerCompositor compositor;
  auto root = std::make_shared<OffsetLayer>();
  auto moving = std::make_shared<OffsetLayer>();
  root->append(rectPicture(Rect::fromLTWH(0, 0, 100, 100), Color(0xFF0000FF)));
  moving->append(rectPicture(Rect::fromLTWH(0, 0, 10, 10), Color(0xFFFF0000)));
  root->append(moving);

  const auto& first = compositor.composite(*root, 100, 100, 1.0);
  ASSERT_EQ(first.damage.size(), 1u);
  EXPECT_EQ(first.damage[0], (DeviceRect{0, 0, 100, 100}));

  EXPECT_TRUE(compositor.composite(*root, 100, 100, 1.0).damage.empty());

  moving->setOffset({50, 50});  // old and new place of the red square
  const auto& moved = compositor.composite(*root, 100, 100, 1.0);
  ASSERT_EQ(moved.damage.size(), 2u);
  EXPECT_EQ(moved.damage[0], (DeviceRect{0, 0, 11, 11}));  // clipped at the frame edge
  EXPECT_EQ(moved.damage[1], (DeviceRect{49, 49, 12, 12}));
  auto image = compositor.snapshot();
  EXPECT_EQ(image->pixelAt(55, 55), 0xFFFF0000u);
  EXPECT_EQ(image->pixelAt(5, 5), 0xFF0000FFu);
}

TEST(LayerCompositor, OpacityLayerChangesRecompositeWithoutNewPictures) {
  LayerCompositor compositor;
  auto root = std::make_shared<OffsetLayer>();
  auto opacity = std::make_shared<OpacityLayer>(255);
  opacity->append(rectPicture(Rect::fromLTWH(0, 0, 20, 20), Color(0xFFFFFFFF)));
  root->append(opacity);
  compositor.composite(*root, 40, 40, 1.0);
  opacity->setAlpha(0x80);
  const auto& stats = compositor.composite(*root, 40, 40, 1.0);
  ASSERT_EQ(stats.damage.size(), 1u);
  const std::uint32_t pixel = compositor.snapshot()->pixelAt(10, 10);
  EXPECT_NEAR(double(pixel >> 24), 128.0, 1.0);
}

}  // namespace
}  // namespace ui
