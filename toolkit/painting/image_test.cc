#include <gtest/gtest.h>

#include <string>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/image_cache.h"
#include "toolkit/painting/image_codec.h"

namespace ui {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

FakeEventLoop& loop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

TEST(ImageCodec, PngRoundTripKeepsPremultipliedPixels) {
  const ImageRef image = Image::solid(3, 2, 0x80400000);
  const DecodedImage decoded = decodeImage(image->encodePng());
  ASSERT_EQ(decoded.frames.size(), 1u);
  EXPECT_FALSE(decoded.isAnimated());
  const ImageRef back = decoded.frames[0].image;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_NEAR(int(back->pixelAt(2, 1) >> 24), 0x80, 1);
  EXPECT_NEAR(int((back->pixelAt(2, 1) >> 16) & 0xff), 0x40, 1);
  EXPECT_EQ(decodeImage(image->encodePng(), 6).frames[0].image->height(), 4);  // aspect kept
}

TEST(ImageCodec, RejectsGarbageWithAnError) {
  EXPECT_THROW(decodeImage(bytesOf("not an image at all")), ImageCodecError);
  EXPECT_THROW(decodeImage({}), ImageCodecError);
  EXPECT_THROW(decodeSvg(bytesOf("<svg")), ImageCodecError);
}

TEST(ImageCodec, SvgRendersWithoutReachingLocalFiles) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="8">)"
      R"(<rect width="10" height="8" fill="#ff0000"/>)"
      R"(<image x="0" y="0" width="10" height="8" xlink:href="file:///usr/share/pixmaps/debian-logo.png"/>)"
      R"(<image x="0" y="0" width="10" height="8" xlink:href="local.png"/></svg>)";
  ASSERT_TRUE(looksLikeSvg(bytesOf(svg)));
  const ImageRef image = decodeSvg(bytesOf(svg), 2.0);
  EXPECT_EQ(image->width(), 20);
  EXPECT_EQ(image->height(), 16);
  for (int x = 0; x < 20; x += 4) EXPECT_EQ(image->pixelAt(x, 8), 0xFFFF0000u);
}

TEST(ImageCache, SharesInFlightLoadsAndEvictsLeastRecentlyUsed) {
  ImageCache cache(2);
  int loads = 0;
  auto loader = [&loads] {
    ++loads;
    return decodeImageAsync(Image::solid(2, 2, 0xFF000000)->encodePng());
  };
  Future<DecodedImageRef> a = cache.putIfAbsent("a", loader);
  Future<DecodedImageRef> again = cache.putIfAbsent("a", loader);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(cache.isPending("a"));
  ASSERT_TRUE(loop().flushWorkers());
  loop().flushMicrotasks();
  ASSERT_TRUE(a.isCompleted());
  EXPECT_EQ(a.peek(), again.peek());
  EXPECT_TRUE(cache.containsKey("a"));

  cache.putIfAbsent("b", loader).ignore();
  ASSERT_TRUE(loop().flushWorkers());
  loop().flushMicrotasks();
  EXPECT_TRUE(cache.get("a"));  // "a" is now the most recent
  cache.putIfAbsent("c", loader).ignore();
  ASSERT_TRUE(loop().flushWorkers());
  loop().flushMicrotasks();
  EXPECT_TRUE(cache.containsKey("a"));
  EXPECT_FALSE(cache.containsKey("b"));
  EXPECT_TRUE(cache.containsKey("c"));
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(cache.currentSizeBytes(), 2u * 2 * 2 * 4);
}

TEST(ImageCache, FailedLoadsAreNotKept) {
  ImageCache cache;
  Future<DecodedImageRef> bad = cache.putIfAbsent("bad", [] { return decodeImageAsync(bytesOf("garbage")); });
  bad.ignore();
  ASSERT_TRUE(loop().flushWorkers());
  loop().flushMicrotasks();
  EXPECT_TRUE(bad.hasError());
  EXPECT_FALSE(cache.containsKey("bad"));
  EXPECT_FALSE(cache.isPending("bad"));
}

}  // namespace
}  // namespace ui
