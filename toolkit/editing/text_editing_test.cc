// The edited value, its controller and the caret boundaries (graphemes, words).
#include "toolkit/editing/text_editing.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// "a" + e with combining acute + a surrogate pair (U+1F600) + "b": UTF-16 offsets 0 a 1 e 2 ́ 3 😀 5 b 6.
const std::string kMixed = "ae\u0301\U0001F600b";

TEST(CharacterBoundaries, NeverLandInsideASurrogatePairOrBeforeACombiningMark) {
  struct Case {
    const char* name;
    int from;
    int next;
    int previous;
  };
  const Case cases[] = {
      {"start", 0, 1, 0},
      {"before e", 1, 3, 0},
      {"inside e + mark", 2, 3, 1},
      {"before emoji", 3, 5, 1},
      {"inside the pair", 4, 5, 3},
      {"before b", 5, 6, 3},
      {"end", 6, 6, 5},
      {"past the end", 9, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nextCharacterBoundary(kMixed, c.from), c.next);
    EXPECT_EQ(previousCharacterBoundary(kMixed, c.from), c.previous);
  }
  // A family emoji joined by zero-width joiners is one character.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  EXPECT_EQ(nextCharacterBoundary(family, 0), 8);
  EXPECT_EQ(previousCharacterBoundary(family, 8), 0);
}

TEST(WordBoundaries, SkipSpacesAndPunctuation) {
  const std::string text = "Hoop forge, go!";  // Hoop 0-4, forge 5-10, go 12-14
  struct Case {
    int from;
    int next;
    int previous;
  };
  const Case cases[] = {{0, 4, 0}, {2, 4, 0}, {4, 10, 0}, {6, 10, 5}, {10, 14, 5}, {11, 14, 5}, {15, 15, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(nextWordBoundary(text, c.from), c.next);
    EXPECT_EQ(previousWordBoundary(text, c.from), c.previous);
  }
  EXPECT_EQ(wordAt(text, 6), (TextRange{5, 10}));
  EXPECT_EQ(wordAt(text, 10), (TextRange{5, 10}));  // just after a word: the word
  EXPECT_EQ(wordAt(text, 15), (TextRange{14, 15}));
  EXPECT_EQ(wordAt("", 0), (TextRange{0, 0}));
}

TEST(TextEditingValue, ReplacesInUtf16UnitsAndConvertsToTheChannelState) {
  const TextEditingValue value{.text = kMixed, .selection = {3, 5}, .composing = {1, 3}};
  EXPECT_EQ(value.length(), 6);
  EXPECT_EQ(value.textIn(3, 5), "\U0001F600");
  EXPECT_EQ(value.textIn(5, 3), "\U0001F600");
  const TextEditingValue replaced = value.replaced(3, 5, "xy");
  EXPECT_EQ(replaced.text, "ae\u0301xyb");
  EXPECT_EQ(replaced.selection, TextSelection::collapsed(5));
  EXPECT_FALSE(replaced.composing.isValid());

  const TextEditingState state = value.toState();
  EXPECT_EQ(state, (TextEditingState{kMixed, 3, 5, 1, 3}));
  EXPECT_EQ(TextEditingValue::fromState(state), value);
  // Out-of-range offsets from the platform are clamped; half a selection is none.
  EXPECT_EQ(TextEditingValue::fromState({"ab", 7, -1, 5, 0}),
            (TextEditingValue{.text = "ab", .selection = {-1, -1}, .composing = {0, 2}}));
}

TEST(TextEditingController, SetTextPutsTheCaretAtTheEndAndNotifiesOnChangesOnly) {
  TextEditingController controller("abc");
  EXPECT_FALSE(controller.value().hasSelection());
  int notified = 0;
  Subscription s = controller.addListener([&] { ++notified; });
  controller.setText("\U0001F600");
  EXPECT_EQ(controller.selection(), TextSelection::collapsed(2));
  controller.setSelection({9, 0});
  EXPECT_EQ(controller.selection(), (TextSelection{2, 0}));
  controller.setSelection({2, 0});
  controller.clearComposing();
  EXPECT_EQ(notified, 2);
}

}  // namespace
}  // namespace ui
