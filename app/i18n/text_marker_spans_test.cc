#include "app/i18n/text_marker_spans.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

using Segments = std::vector<TextMarkerSegment>;

TEST(TextMarkerSegments, CutsTheTextAtMarkersInTranslationOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> markers;
    Segments expected;
  };
  const Case cases[] = {
      {"no marker in text", "plain words", {"<m>"}, {{"plain words", std::nullopt}}},
      {"no markers at all", "plain", {}, {{"plain", std::nullopt}}},
      {"exactly one marker", "<m>", {"<m>"}, {{"<m>", "<m>"}}},
      {"adjacent markers", "<a><b>!", {"<a>", "<b>"}, {{"<a>", "<a>"}, {"<b>", "<b>"}, {"!", std::nullopt}}},
      {"marker twice", "<a> and <a>", {"<a>"}, {{"<a>", "<a>"}, {" and ", std::nullopt}, {"<a>", "<a>"}}},
      {"longer marker wins", "xabcx", {"ab", "abc"}, {{"x", std::nullopt}, {"abc", "abc"}, {"x", std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textMarkerSegments(c.text, c.markers), c.expected);
  }
}

}  // namespace
}  // namespace hf
