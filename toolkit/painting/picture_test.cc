#include "toolkit/painting/picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "toolkit/painting/cairo_canvas.h"

namespace ui {
namespace {

void paintBadge(Canvas& canvas) {
  canvas.save();
  canvas.translate(10, 5);
  canvas.drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(0, 0, 30, 12), Radius::circular(3)),
                   Paint{.color = Color(0xFFFF9508)});
  canvas.drawLine({0, 12}, {30, 12}, Paint{.color = Color(0xFF000000), .strokeWidth = 1});
  canvas.restore();
}

TEST(RecordingCanvas, RecordsCallsInOrderWithTheirArguments) {
  RecordingCanvas canvas;
  paintBadge(canvas);
  EXPECT_EQ(canvas.describe(),
            "save()\n"
            "translate(10.0, 5.0)\n"
            "drawRRect(RRect.fromLTRBAndCorners(0.0, 0.0, 30.0, 12.0, topLeft: Radius.circular(3.0), topRight: "
            "Radius.circular(3.0), bottomRight: Radius.circular(3.0), bottomLeft: Radius.circular(3.0)), "
            "Paint(Color(0xffff9508)))\n"
            "drawLine(Offset(0.0, 12.0), Offset(30.0, 12.0), Paint(Color(0xff000000)))\n"
            "restore()\n");
  ASSERT_EQ(canvas.opsOfKind(DrawOpKind::drawRRect).size(), 1u);
  EXPECT_EQ(canvas.opsOfKind(DrawOpKind::drawRRect)[0]->paint->color, Color(0xFFFF9508));
  // Bounds in the recording's space include the translation and the stroke.
  const Rect b = canvas.drawnBounds();
  EXPECT_LE(b.left, 10);
  EXPECT_GE(b.bottom, 17.5);
}

TEST(Picture, ReplaysLikeDirectDrawingAndRasterises) {
  PictureRecorder recorder;
  paintBadge(recorder.canvas());
  recorder.canvas().save();  // left open on purpose: endRecording balances it
  const PictureRef picture = recorder.endRecording();
  EXPECT_FALSE(recorder.isRecording());

  const ImageRef direct = [] {
    cairo_surface_t* s = createImageSurface(50, 20);
    {
      CairoCanvas c(s);
      paintBadge(c);
    }
    ImageRef image = Image::adoptSurface(s);
    cairo_surface_destroy(s);
    return image;
  }();
  const ImageRef replayed = picture->toImage(50, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(direct->pixelAt(x, y), replayed->pixelAt(x, y)) << x << "," << y;

  // Nested pictures replay inside a transform and stay balanced.
  PictureRecorder outer;
  outer.canvas().scale(2);
  outer.canvas().drawPicture(*picture);
  const PictureRef nested = outer.endRecording();
  RecordingCanvas sink;
  nested->playback(sink);
  EXPECT_EQ(sink.getSaveCount(), 1);
  EXPECT_EQ(nested->toImage(100, 40)->pixelAt(30, 15), 0xFFFF9508u);
}

}  // namespace
}  // namespace ui
