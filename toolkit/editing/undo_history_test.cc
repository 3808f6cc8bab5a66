// The undo history: typing bursts coalesce on the fake clock; redo ends with a new edit.
#include "toolkit/editing/undo_history.h"

#include <gtest/gtest.h>

#include <chrono>

#include "toolkit/async/fake_event_loop.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

TextEditingValue typed(std::string text) {
  TextEditingValue v{.text = std::move(text)};
  v.selection = TextSelection::collapsed(v.length());
  return v;
}

TEST(TextEditingHistory, CoalescesABurstAndSplitsOnAPause) {
  TextEditingHistory history;
  history.reset(typed(""));
  history.record(typed("h"));
  fakeLoop().elapse(200ms);
  history.record(typed("hi"));  // same burst
  fakeLoop().elapse(1s);
  history.record(typed("hi!"));  // after a pause: a new step

  EXPECT_EQ(history.undo()->text, "hi");
  EXPECT_EQ(history.undo()->text, "");
  EXPECT_FALSE(history.undo());
  EXPECT_EQ(history.redo()->text, "hi");
  EXPECT_EQ(history.redo()->text, "hi!");
  EXPECT_FALSE(history.redo());
}

TEST(TextEditingHistory, SelectionMovesAndCompositionsMakeNoStepButBreakBursts) {
  TextEditingHistory history;
  history.reset(typed("ab"));
  history.record({.text = "ab", .selection = TextSelection::collapsed(0)});  // caret moved
  history.record({.text = "xab", .selection = TextSelection::collapsed(1)});
  history.record({.text = "xnab", .selection = TextSelection::collapsed(2), .composing = {1, 2}});  // composing
  history.record({.text = "x你ab", .selection = TextSelection::collapsed(2)});                      // committed
  history.record({.text = "x你ab", .selection = TextSelection::collapsed(4)});                      // caret moved
  history.record({.text = "x你abc", .selection = TextSelection::collapsed(5)});

  EXPECT_EQ(history.undo()->text, "x你ab");
  const auto first = history.undo();
  EXPECT_EQ(first->text, "ab");
  EXPECT_EQ(first->selection, TextSelection::collapsed(0));  // where the caret was
  EXPECT_FALSE(history.canUndo());
}

TEST(TextEditingHistory, ANewEditDropsRedoAndPastesStandAlone) {
  TextEditingHistory history;
  history.reset(typed(""));
  history.record(typed("a"));
  fakeLoop().elapse(1s);
  history.record(typed("ab"));
  history.undo();
  history.record(typed("aX"));
  EXPECT_FALSE(history.canRedo());
  history.record(typed("aX pasted"), /*mayCoalesce=*/false);
  history.record(typed("aX pasted!"));  // typing right after a paste is its own step
  EXPECT_EQ(history.undo()->text, "aX pasted");
  EXPECT_EQ(history.undo()->text, "aX");
  EXPECT_EQ(history.undo()->text, "a");
}

TEST(TextEditingHistory, KeepsAtMostMaxSteps) {
  TextEditingHistory history(TextEditingHistory::kDefaultCoalesceWindow, 3);
  history.reset(typed(""));
  for (const char* t : {"a", "ab", "abc", "abcd"}) history.record(typed(t), false);
  EXPECT_EQ(history.undo()->text, "abc");
  EXPECT_EQ(history.undo()->text, "ab");
  EXPECT_FALSE(history.canUndo());
}

}  // namespace
}  // namespace ui
