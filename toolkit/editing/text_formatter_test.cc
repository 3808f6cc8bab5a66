// Input formatters: filtering by pattern and limiting the length in UTF-16 units.
#include "toolkit/editing/text_formatter.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TextEditingValue caretAtEnd(std::string text) {
  TextEditingValue v{.text = std::move(text)};
  v.selection = TextSelection::collapsed(v.length());
  return v;
}

TEST(FilteringTextInputFormatter, KeepsOrRemovesByPatternAndMovesTheCaret) {
  struct Case {
    const char* name;
    TextInputFormatterRef formatter;
    TextEditingValue input;
    TextEditingValue expected;
  };
  const Case cases[] = {
      {"digits only: a letter typed mid-text goes, caret stays after the 1",
       FilteringTextInputFormatter::digitsOnly(),
       {.text = "1x23", .selection = TextSelection::collapsed(2)},
       {.text = "123", .selection = TextSelection::collapsed(1)}},
      {"hex allow-list keeps a # and hex digits", FilteringTextInputFormatter::allow("[#0-9a-fA-F]"),
       caretAtEnd("#zz0A9"), caretAtEnd("#0A9")},
      {"single line turns pasted lines into one", FilteringTextInputFormatter::singleLine(),
       caretAtEnd("one\ntwo\r\n"), caretAtEnd("onetwo")},
      {"deny with replacement", FilteringTextInputFormatter::deny("\\s+", "_"),
       {.text = "a  b😀", .selection = {1, 6}}, {.text = "a_b😀", .selection = {1, 5}}},
      {"composing range moves with its text", FilteringTextInputFormatter::deny("-"),
       {.text = "-ab-", .selection = TextSelection::collapsed(3), .composing = {1, 3}},
       {.text = "ab", .selection = TextSelection::collapsed(2), .composing = {0, 2}}},
      {"unchanged text is returned as is", FilteringTextInputFormatter::digitsOnly(),
       {.text = "42", .selection = {0, 1}}, {.text = "42", .selection = {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.formatter->formatEditUpdate({}, c.input), c.expected);
  }
}

TEST(LengthLimitingTextInputFormatter, KeepsWhatFitsOfTheInsertionAndNeverSplitsACharacter) {
  struct Case {
    const char* name;
    int max;
    TextEditingValue before;
    TextEditingValue after;
    TextEditingValue expected;
  };
  const Case cases[] = {
      {"fits", 5, caretAtEnd("abc"), caretAtEnd("abcd"), caretAtEnd("abcd")},
      {"emoji pasted into one free unit adds nothing", 5, caretAtEnd("abcd"), caretAtEnd("abcd😀"),
       caretAtEnd("abcd")},
      {"paste cut to the room left", 4, caretAtEnd("ab"), caretAtEnd("abxyz"), caretAtEnd("abxy")},
      {"typing mid-text keeps the tail", 4, {.text = "abcd", .selection = TextSelection::collapsed(1)},
       {.text = "aXbcd", .selection = TextSelection::collapsed(2)},
       {.text = "abcd", .selection = TextSelection::collapsed(1)}},
      {"replacing a selection", 4, {.text = "abcd", .selection = {1, 3}},
       {.text = "a123d", .selection = TextSelection::collapsed(4)},
       {.text = "a12d", .selection = TextSelection::collapsed(3)}},
      {"combining mark stays with its letter", 3, caretAtEnd("ab"), caretAtEnd("abe\u0301"), caretAtEnd("ab")},
      {"a composition may run over until committed", 3, caretAtEnd("ab"),
       {.text = "abxy", .selection = TextSelection::collapsed(4), .composing = {2, 4}},
       {.text = "abxy", .selection = TextSelection::collapsed(4), .composing = {2, 4}}},
      {"committed composition is cut", 3, {.text = "abxy", .selection = TextSelection::collapsed(4), .composing = {2, 4}},
       caretAtEnd("abxy"), caretAtEnd("abx")},
      {"text set too long is cut at its end", 3, caretAtEnd("abcdef"), caretAtEnd("abcdefg"), caretAtEnd("abc")},
      {"no limit", -1, caretAtEnd(""), caretAtEnd("anything"), caretAtEnd("anything")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LengthLimitingTextInputFormatter(c.max).formatEditUpdate(c.before, c.after), c.expected);
  }
}

TEST(LengthLimitingTextInputFormatter, TruncatesAtGraphemeBoundaries) {
  EXPECT_EQ(LengthLimitingTextInputFormatter::truncate("a😀b", 2), "a");
  EXPECT_EQ(LengthLimitingTextInputFormatter::truncate("a😀b", 3), "a😀");
  EXPECT_EQ(LengthLimitingTextInputFormatter::truncate("#12ab34", 7), "#12ab34");
  EXPECT_EQ(LengthLimitingTextInputFormatter::truncate("#12ab34F", 7), "#12ab34");
  EXPECT_EQ(LengthLimitingTextInputFormatter::truncate("abc", 0), "");
}

}  // namespace
}  // namespace ui
