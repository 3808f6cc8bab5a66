#include "toolkit/foundation/utf.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

constexpr const char* kFffd = "\xef\xbf\xbd";
constexpr const char* kGrin = "\xf0\x9f\x98\x80";  // U+1F600, two UTF-16 units

// Expectations were taken from Node 20.
TEST(Utf16Substring, FollowsJavaScriptOverSurrogatePairs) {
  const std::string s = std::string("a") + kGrin + "b";  // JS length 4
  struct Case {
    const char* name;
    std::int64_t start, end;
    std::string expected;
  };
  const Case cases[] = {
      {"whole pair", 1, 3, kGrin},
      {"high half", 1, 2, kFffd},
      {"low half and more", 2, 4, std::string(kFffd) + "b"},
      {"clamped", 5, -1, s},
      {"swapped", 3, 1, kGrin},
      {"empty", 2, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16Substring(s, c.start, c.end), c.expected);
  }
  EXPECT_EQ(utf16Substring(s, 3), "b");
  EXPECT_EQ(utf16Length(s), 4u);
  EXPECT_EQ(utf16CodeUnitAt(s, 1), u'\xd83d');
  EXPECT_EQ(utf16CodeUnitAt(s, 2), u'\xde00');
  EXPECT_EQ(utf16CodeUnitAt(s, 4), std::nullopt);
}

TEST(Utf, RepairsInvalidUtf8) {
  struct Case {
    const char* name;
    std::string input;
    std::string repaired;
  };
  const Case cases[] = {
      {"valid", "a\xc3\xa9", "a\xc3\xa9"},
      {"stray continuation", "a\x80" "b", std::string("a") + kFffd + "b"},
      {"truncated sequence is one U+FFFD", "\xe2\x82", kFffd},
      {"encoded surrogate", "\xed\xa0\x80", std::string(kFffd) + kFffd + kFffd},
      {"overlong", "\xc0\xaf", std::string(kFffd) + kFffd},
      {"above U+10FFFF", "\xf4\x90\x80\x80", std::string(kFffd) + kFffd + kFffd + kFffd},
      {"a real U+FFFD stays", kFffd, kFffd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(repairUtf8(c.input), c.repaired);
    EXPECT_EQ(isValidUtf8(c.input), c.input == c.repaired);
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(c.input)), c.repaired);
  }
}

TEST(Utf, ConvertsBetweenUtf8AndUtf16) {
  const std::string s = std::string("x\xc3\xa9") + kGrin;
  EXPECT_EQ(utf8ToUtf16(s), u"x\u00e9\U0001F600");
  EXPECT_EQ(utf16ToUtf8(u"x\u00e9\U0001F600"), s);
  EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', 0xD800, u'b', 0xDC00}),
            std::string("a") + kFffd + "b" + kFffd);
  EXPECT_EQ(codePoints(s), (std::vector<char32_t>{U'x', 0xE9, 0x1F600}));
}

TEST(Utf, CaseMappingIsFullUnicode) {
  EXPECT_EQ(toUpperCase("stra\xc3\x9f" "e"), "STRASSE");
  EXPECT_EQ(toLowerCase("\xce\x91\xce\xa3 \xce\x9f\xce\x94\xce\x9f\xce\xa3"),
            "\xce\xb1\xcf\x82 \xce\xbf\xce\xb4\xce\xbf\xcf\x82");  // final sigma
  EXPECT_EQ(utf16Length(toLowerCase("\xc4\xb0")), 2u);            // İ -> i + combining dot
  EXPECT_EQ(toUpperCase("a\xff"), std::string("A") + kFffd);
}

TEST(Utf, ComparesInUtf16Order) {
  struct Case {
    const char* name;
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"ascii", "a", "b", -1},
      {"prefix", "ab", "a", 1},
      {"equal", "x\xc3\xa9", "x\xc3\xa9", 0},
      {"U+FFFF sorts after a supplementary character", "\xef\xbf\xbf", kGrin, 1},
      {"BMP below surrogates", "\xed\x9f\xbf", kGrin, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int result = compareUtf16(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

TEST(Utf, TrimRemovesJavaScriptWhitespace) {
  const std::string padded = " \t\xc2\xa0\xef\xbb\xbf\xe2\x80\xa8x y\xe3\x80\x80\n";
  EXPECT_EQ(trim(padded), "x y");
  EXPECT_EQ(trimLeft(padded), "x y\xe3\x80\x80\n");
  EXPECT_EQ(trimRight(padded), " \t\xc2\xa0\xef\xbb\xbf\xe2\x80\xa8x y");
  EXPECT_EQ(trim("\xc2\x85x"), "\xc2\x85x");  // U+0085 is not JavaScript whitespace
  EXPECT_EQ(trim(" \xa0 "), "\xa0");          // a stray byte is not whitespace
}

}  // namespace
}  // namespace ui
