#include "toolkit/foundation/regexp.h"

#include <gtest/gtest.h>

#include "toolkit/foundation/errors.h"

namespace ui {
namespace {

// Expectations were taken from Node 20.
TEST(RegExp, TestFollowsJavaScriptSemantics) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* flags;
    const char* input;
    bool matches;
  };
  const Case cases[] = {
      {"$ is end of input only", "a$", "", "a\n", false},
      {"^ and $ per line with m", "^y$", "m", "x\ny", true},
      {"m recognises U+2028", "^y", "m", "x\xe2\x80\xa8y", true},
      {". excludes line terminators", ".", "", "\n", false},
      {". excludes U+2028", "^.$", "", "\xe2\x80\xa8", false},
      {". with s", "a.b", "s", "a\nb", true},
      {"\\d is ASCII only", "\\d", "u", "\xd9\xa3", false},
      {"\\w is ASCII only", "\\w", "", "\xc3\xa9", false},
      {"\\s includes NBSP and BOM", "^\\s\\s$", "", "\xc2\xa0\xef\xbb\xbf", true},
      {"[\\S] excludes a space", "[\\S]", "", " ", false},
      {"[^\\S] is whitespace", "^[^\\S]$", "", "\xe2\x80\x83", true},
      {"\\u{...} with u", "\\u{1F600}", "u", "\xf0\x9f\x98\x80", true},
      {"escaped surrogate pair", "^\\uD83D\\uDE00$", "", "\xf0\x9f\x98\x80", true},
      {". is one code point with u", "^.$", "u", "\xf0\x9f\x98\x80", true},
      {"property escape", "^\\p{Lu}$", "u", "\xc3\x89", true},
      {"long property name", "^\\p{Letter}+$", "u", "\xc3\xa9t\xc3\xa9", true},
      {"script property", "\\p{Script=Greek}", "u", "\xce\xb1", true},
      {"\\p without u is p", "\\p{L}", "", "p{L}", true},
      {"literal { without quantifier", "a{", "", "a{", true},
      {"identity escape \\a", "^\\a$", "", "a", true},
      {"dash after class escape is literal", "^[\\w-]$", "", "-", true},
      {"[] matches nothing", "[]", "", "a", false},
      {"[^] matches anything", "[^]", "", "\n", true},
      {"backreference before its group is empty", "^\\1(a)$", "", "a", true},
      {"case-insensitive beyond ASCII", "\xc3\x89" "COLE", "i", "\xc3\xa9" "cole", true},
      {"lookbehind", "(?<=\\$)\\d+", "", "$42", true},
      {"\\uXXXX range in class", "^[\\u0041-\\u0043]+$", "", "ABC", true},
      {"POSIX-looking class is a plain class", "^[[:a]+\\]$", "", "a:[]", true},
      {"\\v is vertical tab only", "\\v", "", "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegExp(c.pattern, c.flags).test(c.input), c.matches);
  }
  // Hex, legacy octal and NUL escapes.
  EXPECT_TRUE(RegExp("^\\x41\\101\\0$").test(std::string("AA\0", 3)));
}

TEST(RegExp, FirstMatchReportsOffsetsAndGroups) {
  const RegExp date("(?<y>\\d{4})-(?<m>\\d\\d)(-(?<d>\\d\\d))?");
  auto m = date.firstMatch("due \xc3\xa9 2024-01 now");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, 7u);  // byte offsets
  EXPECT_EQ(m->end, 14u);
  EXPECT_EQ(m->text(), "2024-01");
  EXPECT_EQ(m->groupCount(), 4u);
  EXPECT_EQ(m->namedGroup("y"), "2024");
  EXPECT_EQ(m->namedGroup("m"), "01");
  EXPECT_EQ(m->namedGroup("d"), std::nullopt);  // did not take part
  EXPECT_EQ(m->group(3), std::nullopt);
  EXPECT_EQ(m->namedGroup("nope"), std::nullopt);

  EXPECT_FALSE(date.firstMatch("2024-01", 1).has_value());
  const RegExp sticky("a", "y");
  EXPECT_FALSE(sticky.firstMatch("ba").has_value());
  EXPECT_EQ(sticky.firstMatch("ba", 1)->start, 1u);
}

TEST(RegExp, AllMatchesAdvancesPastEmptyMatchesLikeJavaScript) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* flags;
    const char* input;
    std::vector<std::size_t> starts;
  };
  const Case cases[] = {
      {"lazy empty matches", "a*?", "", "aaa", {0, 1, 2, 3}},
      {"empty matches step a code point", "(?:)", "u", "\xf0\x9f\x98\x80\xc3\xa9", {0, 4, 6}},
      {"sticky stops at the first gap", "a", "y", "aaba", {0, 1}},
      {"non-overlapping", "aa", "", "aaaaa", {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> starts;
    for (const RegExpMatch& m : RegExp(c.pattern, c.flags).allMatches(c.input)) {
      starts.push_back(m.start);
    }
    EXPECT_EQ(starts, c.starts);
  }
}

TEST(RegExp, ReplaceExpandsJavaScriptReplacementPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* input;
    const char* replacement;
    bool all;
    const char* expected;
  };
  const Case cases[] = {
      {"numbered, whole, dollar, unknown", "(\\d)(\\d)?", "a1b22c",
       "[$1|$2|$&|$$|$<n>|$3|$01|$10]", true, "a[1||1|$|$<n>|$3|1|10]b[2|2|22|$|$<n>|$3|2|20]c"},
      {"named groups", "(?<first>\\w+) (?<last>\\w+)", "John Smith",
       "$<last>, $<first> $<nope>.", false, "Smith, John ."},
      {"before and after", "b", "abc", "[$`|$']", false, "a[a|c]c"},
      {"empty matches everywhere", "x*", "abc", "-", true, "-a-b-c-"},
      {"first only", "a", "aaa", "b", false, "baa"},
      {"trailing dollar", "a", "a", "$", false, "$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegExp re(c.pattern);
    EXPECT_EQ(c.all ? re.replaceAll(c.input, c.replacement)
                    : re.replaceFirst(c.input, c.replacement),
              c.expected);
  }
  const RegExp vowel("[aeiou]");
  const auto upper = [](const RegExpMatch& m) { return std::string(1, static_cast<char>(m.text()[0] - 32)); };
  EXPECT_EQ(vowel.replaceAll("banana", upper), "bAnAnA");
  EXPECT_EQ(vowel.replaceFirst("banana", upper), "bAnana");
}

TEST(RegExp, SplitFollowsJavaScript) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* input;
    std::size_t limit;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"empty pattern splits characters", "(?:)", "abc", SIZE_MAX, {"a", "b", "c"}},
      {"empty fields kept", ",", "a,b,,c", SIZE_MAX, {"a", "b", "", "c"}},
      {"captures spliced in", "(\\d)", "a1b2c", SIZE_MAX, {"a", "1", "b", "2", "c"}},
      {"unmatched capture is empty", "(x)?b", "ab", SIZE_MAX, {"a", "", ""}},
      {"empty input, pattern matching empty", "a*", "", SIZE_MAX, {}},
      {"empty input", "a", "", SIZE_MAX, {""}},
      {"limit", ",", "a,b,c", 2, {"a", "b"}},
      {"code points stay whole", "(?:)", "\xc3\xa9\xf0\x9f\x98\x80", SIZE_MAX,
       {"\xc3\xa9", "\xf0\x9f\x98\x80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegExp(c.pattern).split(c.input, c.limit), c.expected);
  }
}

TEST(RegExp, InvalidPatternsAndFlagsThrow) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* flags;
    const char* message;
  };
  const Case cases[] = {
      {"unbalanced group", "(a", "", "Invalid regular expression: /(a/: missing closing parenthesis"},
      {"unterminated class", "[a", "", "Invalid regular expression: /[a/: missing terminating ] for character class"},
      {"reversed range", "[z-a]", "", "Invalid regular expression: /[z-a]/: Range out of order in character class"},
      {"invalid escape with u", "\\a", "u", "Invalid regular expression: /\\a/u: Invalid escape"},
      {"unknown flag", "a", "x", "Invalid regular expression flags 'x'"},
      {"repeated flag", "a", "gg", "Invalid regular expression flags 'gg'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      RegExp re(c.pattern, c.flags);
      ADD_FAILURE() << "no FormatException";
    } catch (const FormatException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(RegExp, InvalidUtf8InputIsMatchedSafely) {
  const RegExp re("b+");
  auto m = re.firstMatch("a\xff\xfe" "bb");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, 3u);
  EXPECT_EQ(m->text(), "bb");
}

TEST(RegExp, ReportsSourceAndFlags) {
  const RegExp a("x+y", "i");
  const RegExp b("x+y", "i");
  EXPECT_TRUE(b.test("XXY"));
  EXPECT_EQ(a.source(), "x+y");
  EXPECT_EQ(a.flags(), "i");
  EXPECT_TRUE(a.ignoreCase());
  EXPECT_FALSE(a.global());
}

}  // namespace
}  // namespace ui
