#include "toolkit/painting/text_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "toolkit/painting/fonts.h"
#include "toolkit/painting/picture.h"

namespace ui {
namespace {

// Text tests use the bundled asset fonts only (the build copies them into assets/fonts).
class TextPainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FontRegistry::registerAssetFonts(FontRegistry::defaultFontDirectory()); }

  static TextPainter laidOut(std::string text, TextStyle style, double maxWidth = 1e9,
                             TextPainter::Props props = {}) {
    props.text = TextSpan::make({.text = std::move(text), .style = std::move(style)});
    TextPainter painter(std::move(props));
    painter.layout(0, maxWidth);
    return painter;
  }
};

TEST_F(TextPainterTest, EveryAppFamilyResolvesToAnAssetFile) {
  const std::string dir = FontRegistry::defaultFontDirectory();
  for (const std::string& family : FontRegistry::requiredFamilies()) {
    SCOPED_TRACE(family);
    EXPECT_EQ(FontRegistry::resolveFile(family).rfind(dir, 0), 0u);
  }
  EXPECT_NE(FontRegistry::resolveFile("RedHatDisplay", 700).find("RedHatDisplay_700Bold.ttf"), std::string::npos);
  EXPECT_NE(FontRegistry::resolveFile("PlayfairDisplay", 900).find("PlayfairDisplay_900Black.ttf"), std::string::npos);
  EXPECT_NE(FontRegistry::resolveFile("RedHatDisplay", 400, true).find("Italic"), std::string::npos);
  EXPECT_THROW(FontRegistry::registerAssetFonts("/nonexistent/fonts"), FontLoadError);
}

TEST_F(TextPainterTest, LineMetricsFollowTheFontAndTheHeightMultiplier) {
  // RedHatDisplay: ascent 1.018 and descent 0.305 of the size.
  TextPainter p = laidOut("Hoop", {.fontSize = 20});
  const auto lines = p.computeLineMetrics();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].ascent, 20.36, 0.05);
  EXPECT_NEAR(lines[0].descent, 6.1, 0.05);
  EXPECT_NEAR(p.computeDistanceToActualBaseline(TextBaseline::alphabetic), 20.36, 0.05);
  EXPECT_GT(p.computeDistanceToActualBaseline(TextBaseline::ideographic), 26);

  // Height 2 gives a 40-pixel line with the extra space split evenly.
  TextPainter tall = laidOut("Hoop", {.fontSize = 20, .height = 2.0});
  EXPECT_NEAR(tall.height(), 40, 0.01);
  EXPECT_NEAR(tall.computeDistanceToActualBaseline(TextBaseline::alphabetic), 20.36 + (40 - 26.46) / 2, 0.1);
}

TEST_F(TextPainterTest, WidthConstraintsWrapEllipsizeAndClamp) {
  const TextStyle style{.fontSize = 14};
  TextPainter one = laidOut("Starting five", style);
  EXPECT_EQ(one.width(), std::ceil(one.width()));
  EXPECT_EQ(one.width(), one.maxIntrinsicWidth());
  EXPECT_LT(one.minIntrinsicWidth(), one.maxIntrinsicWidth());

  TextPainter wrapped = laidOut("Starting five", style, one.width() - 5);
  EXPECT_EQ(wrapped.computeLineMetrics().size(), 2u);
  EXPECT_EQ(wrapped.width(), one.width() - 5);

  TextPainter cut = laidOut("Starting five for tonight's game", style, 80,
                            {.maxLines = 1, .ellipsis = std::string("\u2026")});
  EXPECT_TRUE(cut.didExceedMaxLines());
  EXPECT_EQ(cut.computeLineMetrics().size(), 1u);
  EXPECT_LE(cut.longestLine(), 80);

  TextPainter clipped = laidOut("one two three four five six", style, 40, {.maxLines = 2});
  EXPECT_TRUE(clipped.didExceedMaxLines());
  EXPECT_EQ(clipped.computeLineMetrics().size(), 2u);

  TextPainter centred({.text = TextSpan::make({.text = "ab", .style = style}), .textAlign = TextAlign::center});
  centred.layout(200, 200);
  EXPECT_EQ(centred.width(), 200);
  EXPECT_GT(centred.getOffsetForCaret({0}, {}).dx, 80);
}

TEST_F(TextPainterTest, LetterSpacingAndTabularFigures) {
  const TextPainter plain = laidOut("1111", {.fontSize = 20});
  const TextPainter spaced = laidOut("1111", {.fontSize = 20, .letterSpacing = 2});
  // Spacing goes between letters: three gaps for four letters, none at the line's edges.
  EXPECT_NEAR(spaced.longestLine() - plain.longestLine(), 6, 0.5);
  const TextPainter ones = laidOut("1111", {.fontSize = 20, .fontFeatures = std::vector{FontFeature::tabularFigures()}});
  const TextPainter eights = laidOut("8888", {.fontSize = 20, .fontFeatures = std::vector{FontFeature::tabularFigures()}});
  EXPECT_NEAR(ones.longestLine(), eights.longestLine(), 0.01);
  const TextPainter bold = laidOut("Hoop", {.fontSize = 20, .fontWeight = FontWeight::w900});
  EXPECT_GT(bold.longestLine(), laidOut("Hoop", {.fontSize = 20}).longestLine());
  const TextPainter scaled = laidOut("Hoop", {.fontSize = 10}, 1e9, {.textScaler = TextScaler::linear(2)});
  EXPECT_NEAR(scaled.longestLine(), laidOut("Hoop", {.fontSize = 20}).longestLine(), 0.01);
}

TEST_F(TextPainterTest, IconGlyphsComeFromTheIconFonts) {
  // Ionicons advances every glyph by exactly the font size; "close" is U+EB4B (60235).
  const TextPainter close = laidOut("\uEB4B", {.fontSize = 24, .fontFamily = std::string("Ionicons")});
  EXPECT_NEAR(close.longestLine(), 24, 0.01);
  EXPECT_NEAR(close.height(), 24, 1.0);
  // Feather 61729 is 0.998046875 of the size wide.
  const TextPainter feather = laidOut("\uF121", {.fontSize = 20, .fontFamily = std::string("Feather")});
  EXPECT_NEAR(feather.longestLine(), 19.96, 0.02);
}

TEST_F(TextPainterTest, PositionsCountUtf16CodeUnits) {
  // "a", an emoji (a surrogate pair in UTF-16), "b".
  TextPainter p = laidOut("a\U0001F3C0b", {.fontSize = 20});
  const double afterA = p.getOffsetForCaret({1}, {}).dx;
  const double afterBall = p.getOffsetForCaret({3}, {}).dx;
  EXPECT_GT(afterA, 0);
  EXPECT_GT(afterBall, afterA + 5);
  EXPECT_EQ(p.getPositionForOffset({afterBall + 1, 10}).offset, 3);
  EXPECT_EQ(p.getPositionForOffset({-5, 10}).offset, 0);
  const auto boxes = p.getBoxesForSelection({1, 3});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].left, afterA, 0.01);
  EXPECT_NEAR(boxes[0].right, afterBall, 0.01);
  TextPainter words = laidOut("pick and roll", {.fontSize = 14});
  EXPECT_EQ(words.getWordBoundary({6}), (TextRange{5, 8}));
  EXPECT_EQ(words.getLineBoundary({6}), (TextRange{0, 13}));
}

TEST_F(TextPainterTest, SettersKeepTheLayoutUnlessSomethingChanged) {
  TextPainter p = laidOut("Roster", {.fontSize = 14});
  const auto paragraph = p.paragraph();
  p.setText(TextSpan::make({.text = "Roster", .style = TextStyle{.fontSize = 14}}));
  p.setTextAlign(TextAlign::start);
  p.layout(0, 1e9);
  EXPECT_EQ(p.paragraph(), paragraph);
  p.setTextAlign(TextAlign::center);
  EXPECT_FALSE(p.hasLayout());

  RecordingCanvas canvas;
  p.layout();
  p.paint(canvas, {3, 4});
  ASSERT_EQ(canvas.opsOfKind(DrawOpKind::drawParagraph).size(), 1u);
  EXPECT_EQ(canvas.ops()[0].paragraph, p.paragraph());
}

TEST_F(TextPainterTest, PlaceholdersReserveTheirBoxes) {
  TextPainter p({.text = TextSpan::make({.style = TextStyle{.fontSize = 14},
                                         .children = {TextSpan::make({.text = "go "}),
                                                      std::make_shared<PlaceholderSpan>(PlaceholderAlignment::bottom,
                                                                                        std::nullopt, std::nullopt),
                                                      TextSpan::make({.text = " now"})}})});
  p.setPlaceholderDimensions({{.size = {30, 10}}});
  p.layout();
  const auto boxes = p.inlinePlaceholderBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].right - boxes[0].left, 30, 0.01);
  EXPECT_GT(p.maxIntrinsicWidth(), 30 + laidOut("go  now", {.fontSize = 14}).maxIntrinsicWidth() - 1);
}

}  // namespace
}  // namespace ui
