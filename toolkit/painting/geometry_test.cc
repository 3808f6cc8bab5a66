#include "toolkit/painting/geometry.h"

#include <gtest/gtest.h>

#include "toolkit/painting/color.h"

namespace ui {
namespace {

TEST(RRect, ContainsRespectsCornersAndOversizedRadii) {
  struct Case {
    const char* name;
    RRect rrect;
    Offset point;
    bool inside;
  };
  const RRect round = RRect::fromRectAndRadius(Rect::fromLTWH(0, 0, 100, 50), Radius::circular(10));
  // Radii of 100 on a 100 x 50 box shrink to 25 (the pill shape).
  const RRect pill = RRect::fromRectAndRadius(Rect::fromLTWH(0, 0, 100, 50), Radius::circular(100));
  const Case cases[] = {
      {"centre", round, {50, 25}, true},
      {"corner cut away", round, {1, 1}, false},
      {"inside the corner arc", round, {4, 4}, true},
      {"right edge is outside", round, {100, 25}, false},
      {"pill end cap", pill, {2, 10}, false},
      {"pill middle of the end", pill, {1, 25}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rrect.contains(c.point), c.inside);
  }
  EXPECT_DOUBLE_EQ(pill.scaleRadii().tlRadius.x, 25);
}

TEST(Matrix4, InverseAndRectMapping) {
  Matrix4 m = Matrix4::translationValues(10, 20);
  m.scale(2, 3);
  const auto inv = m.inverted();
  ASSERT_TRUE(inv);
  EXPECT_EQ(inv->transformPoint(m.transformPoint({5, 7})), (Offset{5, 7}));
  EXPECT_EQ(m.transformRect(Rect::fromLTWH(0, 0, 1, 1)), Rect::fromLTRB(10, 20, 12, 23));
  EXPECT_TRUE(m.isScaleTranslate());
  EXPECT_FALSE(Matrix4::rotationZ(0.5).isScaleTranslate());
  EXPECT_FALSE(Matrix4::diagonal3Values(0, 1).inverted());
  const Rect rotated = Matrix4::rotationZ(3.14159265358979 / 2).transformRect(Rect::fromLTWH(0, 0, 10, 20));
  EXPECT_NEAR(rotated.left, -20, 1e-9);
  EXPECT_NEAR(rotated.bottom, 10, 1e-9);
}

TEST(Color, OpacityLerpAndBlend) {
  const Color red(0xFFFF0000);
  EXPECT_EQ(red.withOpacity(0.5).alpha(), 128);
  EXPECT_EQ(red.withOpacity(std::nan("")).alpha(), 255);
  EXPECT_EQ(red.withOpacity(-1).alpha(), 0);
  EXPECT_EQ(Color::lerp(Color(0xFF000000), Color(0xFFFFFFFF), 0.5), Color(0xFF808080));
  EXPECT_EQ(Color::alphaBlend(Color(0x00123456), red), red);
  EXPECT_EQ(Color::alphaBlend(Color(0x80FFFFFF), Color(0xFF000000)), Color(0xFF808080));
  EXPECT_EQ(Color(0xFFFF9508).toString(), "Color(0xffff9508)");
}

TEST(Alignment, InscribesAndResolvesDirection) {
  EXPECT_EQ(Alignment::bottomRight().inscribe({10, 10}, Rect::fromLTWH(0, 0, 100, 50)), Rect::fromLTWH(90, 40, 10, 10));
  EXPECT_EQ(Alignment::centerLeft().resolve(TextDirection::rtl), Alignment::centerRight());
}

}  // namespace
}  // namespace ui
