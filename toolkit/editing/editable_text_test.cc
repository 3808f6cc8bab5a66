// EditableText end to end on the fake loop: the input connection with a fake platform, input
// method sequences, keyboard and mouse editing, formatters, history, clipboard, caret blink.
#include "toolkit/editing/editable_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/rendering/semantics.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/services/system_channels.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

// One field in a 300 px wide box at the top left, with a fake platform for input and clipboard.
class EditableTextTest : public ::testing::Test {
 protected:
  EditableTextTest() {
    messenger.setMockMethodCallHandler(channels::kClipboard, [this](const std::string& method, const Json& args) -> Json {
      if (method == "Clipboard.setData") {
        clipboard = args.value("text", "");
        return nullptr;
      }
      return clipboard.empty() ? Json() : Json{{"text", clipboard}};
    });
  }

  void show(EditableText::Props props = {}) {
    props.controller = &controller;
    props.focusNode = &focus;
    if (!props.onChanged) props.onChanged = [this](const std::string& text) { changes.push_back(text); };
    if (!props.onSubmitted) props.onSubmitted = [this](const std::string& text) { submitted.push_back(text); };
    props.style = TextStyle{.fontSize = 14};
    tester.pumpWidget(make<Align>({
        .alignment = Alignment::topLeft(),
        .child = make<SizedBox>({.width = 300.0, .child = make<EditableText>(std::move(props))}),
    }));
  }

  // Focuses the field through a tap and lets the focus change apply.
  void focusField() {
    focus.requestFocus();
    tester.pump();
  }

  EditableTextState& state() { return *tester.state<EditableTextState>(find::byType<EditableText>()); }
  RenderEditable& render() { return *state().renderEditable(); }
  // The global point in the middle of the caret at `offset`.
  Offset pointAt(int offset) { return render().localToGlobal(render().caretRect(offset).center()); }

  bool press(std::uint64_t key, std::uint32_t modifiers = 0) {
    const bool handled = tester.pressKey(key, modifiers);
    tester.pump();
    return handled;
  }

  void setValue(std::string text, TextSelection selection) {
    controller.setValue({.text = std::move(text), .selection = selection});
    tester.pump();
  }

  // The platform, controller and node outlive the tester (and so the field).
  FakePlatformMessenger messenger;
  FakeTextInputPlatform platform{messenger};
  TextEditingController controller;
  FocusNode focus{"field"};
  WidgetTester tester;
  std::string clipboard;
  std::vector<std::string> changes;
  std::vector<std::string> submitted;
};

TEST_F(EditableTextTest, FocusOpensTheConnectionAndBlurClosesIt) {
  show({.obscureText = true, .autofillHints = {"password"}});
  EXPECT_FALSE(platform.hasClient());
  tester.showKeyboard(find::byType<EditableText>());
  EXPECT_TRUE(focus.hasFocus());
  EXPECT_TRUE(state().hasInputConnection());
  EXPECT_EQ(platform.log(), (std::vector<std::string>{"TextInput.setClient", "TextInput.setEditingState",
                                                      "TextInput.show", "TextInput.setCaretRect"}));
  EXPECT_EQ(platform.configuration()["inputType"], "text");
  EXPECT_EQ(platform.configuration()["inputAction"], "done");
  EXPECT_EQ(platform.configuration()["obscureText"], true);
  EXPECT_EQ(platform.configuration()["autocorrect"], false);  // never learn passwords
  EXPECT_EQ(platform.configuration()["autofill"]["hints"], Json::array({"password"}));
  EXPECT_TRUE(platform.visible());
  ASSERT_TRUE(platform.caretRect());
  EXPECT_GT(platform.caretRect()->height, 0);

  focus.unfocus();
  tester.pump();
  EXPECT_FALSE(platform.hasClient());
  EXPECT_FALSE(state().hasInputConnection());
  EXPECT_EQ(platform.log().back(), "TextInput.clearClient");
}

TEST_F(EditableTextTest, InputMethodComposesCommitsAndCancels) {
  show();
  controller.setText("ab");
  focusField();
  platform.setComposingText("n", 1);
  platform.setComposingText("ni", 2);
  tester.pump();
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "abni", .selection = TextSelection::collapsed(4),
                                                  .composing = {2, 4}}));
  EXPECT_EQ(render().textPainter().plainText(), "abni");
  platform.commitText("你");
  platform.endComposing();
  tester.pump();
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "ab你", .selection = TextSelection::collapsed(3)}));

  platform.setComposingText("x", 1);
  platform.endComposing();  // abandoned
  tester.pump();
  EXPECT_EQ(controller.text(), "ab你");
  EXPECT_EQ(changes, (std::vector<std::string>{"abn", "abni", "ab你", "ab你x", "ab你"}));
  // Programmatic changes reach the platform but are not user edits.
  controller.setText("reset");
  tester.pump();
  EXPECT_EQ(platform.editingState().text, "reset");
  EXPECT_EQ(changes.size(), 5u);
}

TEST_F(EditableTextTest, EnterTextReplacesTheText) {
  show();
  tester.enterText(find::byType<EditableText>(), "Hoopforge 😀");
  tester.pump();
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "Hoopforge 😀", .selection = TextSelection::collapsed(12)}));
  EXPECT_EQ(changes, std::vector<std::string>{"Hoopforge 😀"});
}

TEST_F(EditableTextTest, ArrowsHomeEndAndSelectAllMoveByCharactersAndWords) {
  show();
  focusField();
  // "ab 😀e\u0301 cd": a0 b1 ' '2 😀3-4 e5 ́6 ' '7 c8 d9 |10
  const std::string text = "ab \U0001F600e\u0301 cd";
  struct Case {
    const char* name;
    TextSelection from;
    std::uint64_t key;
    std::uint32_t modifiers;
    TextSelection expected;
  };
  const std::uint32_t shift = kModifierShift, ctrl = kModifierControl;
  const Case cases[] = {
      {"right over a surrogate pair", TextSelection::collapsed(3), LogicalKey::arrowRight, 0, TextSelection::collapsed(5)},
      {"right over a combining mark", TextSelection::collapsed(5), LogicalKey::arrowRight, 0, TextSelection::collapsed(7)},
      {"left over a combining mark", TextSelection::collapsed(7), LogicalKey::arrowLeft, 0, TextSelection::collapsed(5)},
      {"left over a surrogate pair", TextSelection::collapsed(5), LogicalKey::arrowLeft, 0, TextSelection::collapsed(3)},
      {"shift extends", TextSelection::collapsed(3), LogicalKey::arrowRight, shift, {3, 5}},
      {"shift extends backwards", {3, 5}, LogicalKey::arrowLeft, shift, {3, 3}},
      {"left collapses a selection to its start", {1, 5}, LogicalKey::arrowLeft, 0, TextSelection::collapsed(1)},
      {"right collapses a selection to its end", {5, 1}, LogicalKey::arrowRight, 0, TextSelection::collapsed(5)},
      {"ctrl+right to the end of the word", TextSelection::collapsed(0), LogicalKey::arrowRight, ctrl, TextSelection::collapsed(2)},
      {"ctrl+left to the start of the word", TextSelection::collapsed(10), LogicalKey::arrowLeft, ctrl, TextSelection::collapsed(8)},
      {"ctrl+shift+left selects the word", TextSelection::collapsed(10), LogicalKey::arrowLeft, ctrl | shift, {10, 8}},
      {"home", TextSelection::collapsed(6), LogicalKey::home, 0, TextSelection::collapsed(0)},
      {"shift+end", TextSelection::collapsed(2), LogicalKey::end, shift, {2, 10}},
      {"up in one line goes to the start", TextSelection::collapsed(6), LogicalKey::arrowUp, 0, TextSelection::collapsed(0)},
      {"ctrl+a", TextSelection::collapsed(4), 'a', ctrl, {0, 10}},
      {"left at the start stays", TextSelection::collapsed(0), LogicalKey::arrowLeft, 0, TextSelection::collapsed(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setValue(text, c.from);
    EXPECT_TRUE(press(c.key, c.modifiers));
    EXPECT_EQ(controller.selection(), c.expected);
  }
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(press(LogicalKey::tab));  // left to focus traversal
}

TEST_F(EditableTextTest, BackspaceAndDeleteRemoveWholeCharactersAndWords) {
  show();
  focusField();
  const std::string text = "ab \U0001F600e\u0301 cd";
  struct Case {
    const char* name;
    TextSelection from;
    std::uint64_t key;
    std::uint32_t modifiers;
    std::string expected;
    int caret;
  };
  const Case cases[] = {
      {"backspace a surrogate pair", TextSelection::collapsed(5), LogicalKey::backspace, 0, "ab e\u0301 cd", 3},
      {"backspace a letter with its mark", TextSelection::collapsed(7), LogicalKey::backspace, 0, "ab \U0001F600 cd", 5},
      {"delete a surrogate pair", TextSelection::collapsed(3), LogicalKey::del, 0, "ab e\u0301 cd", 3},
      {"delete the selection", {8, 2}, LogicalKey::del, 0, "abcd", 2},
      {"ctrl+backspace a word", TextSelection::collapsed(10), LogicalKey::backspace, kModifierControl,
       "ab \U0001F600e\u0301 ", 8},
      {"ctrl+delete to the end of the word", TextSelection::collapsed(0), LogicalKey::del, kModifierControl,
       " \U0001F600e\u0301 cd", 0},
      {"backspace at the start does nothing", TextSelection::collapsed(0), LogicalKey::backspace, 0, text, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setValue(text, c.from);
    EXPECT_TRUE(press(c.key, c.modifiers));
    EXPECT_EQ(controller.text(), c.expected);
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(c.caret));
    EXPECT_EQ(platform.editingState().text, c.expected);
  }
}

TEST_F(EditableTextTest, FormattersLimitPlatformEditsAndResyncThePlatform) {
  show({.inputFormatters = {FilteringTextInputFormatter::allow("[#0-9a-fA-F]"),
                            std::make_shared<LengthLimitingTextInputFormatter>(7)}});
  focusField();
  platform.updateEditingState({.text = "#12ab3x4", .selectionBase = 8, .selectionExtent = 8});
  tester.pump();
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "#12ab34", .selection = TextSelection::collapsed(7)}));
  EXPECT_EQ(platform.editingState(), (TextEditingState{"#12ab34", 7, 7, -1, -1}));  // told of the correction
  platform.updateEditingState({.text = "#12ab34F", .selectionBase = 8, .selectionExtent = 8});
  tester.pump();
  EXPECT_EQ(controller.text(), "#12ab34");  // an eighth character is refused
  EXPECT_EQ(changes, std::vector<std::string>{"#12ab34"});
}

TEST_F(EditableTextTest, MaxLengthNeverTakesHalfAnEmoji) {
  show({.inputFormatters = {std::make_shared<LengthLimitingTextInputFormatter>(5)}});
  controller.setText("abcd");
  focusField();
  platform.commitText("\U0001F600");
  tester.pump();
  EXPECT_EQ(controller.text(), "abcd");
  EXPECT_EQ(platform.editingState().text, "abcd");
}

TEST_F(EditableTextTest, UndoAndRedoFollowTypingBursts) {
  show();
  focusField();
  for (const char* t : {"h", "he", "hey"}) {
    platform.commitText(std::string(1, t[std::string(t).size() - 1]));
    fakeLoop().elapse(100ms);
  }
  fakeLoop().elapse(2s);
  platform.commitText("!");
  tester.pump();
  ASSERT_EQ(controller.text(), "hey!");

  const std::uint32_t ctrl = kModifierControl;
  press('z', ctrl);
  EXPECT_EQ(controller.text(), "hey");
  press('z', ctrl);
  EXPECT_EQ(controller.text(), "");
  press('z', ctrl);
  EXPECT_EQ(controller.text(), "");
  press('z', ctrl | kModifierShift);
  EXPECT_EQ(controller.text(), "hey");
  press('y', ctrl);
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "hey!", .selection = TextSelection::collapsed(4)}));
  EXPECT_EQ(platform.editingState().text, "hey!");
  EXPECT_EQ(changes.back(), "hey!");
}

TEST_F(EditableTextTest, CopyCutAndPasteGoThroughTheClipboard) {
  show();
  focusField();
  setValue("one two", {4, 7});
  press('c', kModifierControl);
  EXPECT_EQ(clipboard, "two");
  press('x', kModifierControl);
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "one ", .selection = TextSelection::collapsed(4)}));
  setValue("one ", TextSelection::collapsed(0));
  press('v', kModifierControl);
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "twoone ", .selection = TextSelection::collapsed(3)}));
  // A pasted line break becomes a space in a single-line field; undo takes the paste back.
  clipboard = "a\nb";
  press('v', kModifierControl);
  EXPECT_EQ(controller.text(), "twoa bone ");
  press('z', kModifierControl);
  EXPECT_EQ(controller.text(), "twoone ");
}

TEST_F(EditableTextTest, ObscuredTextHidesItsCharactersAndIsNeverCopied) {
  show({.obscureText = true});
  focusField();
  setValue("p\U0001F600ss", {0, 5});
  EXPECT_EQ(render().textPainter().plainText(), "\u2022\u2022\u2022\u2022\u2022");
  press('c', kModifierControl);
  press('x', kModifierControl);
  EXPECT_EQ(clipboard, "");
  EXPECT_EQ(controller.text(), "p\U0001F600ss");
  const SemanticsNode* field = nullptr;
  tester.semanticsRoot()->visit([&](const SemanticsNode& n) {
    if (n.config.isTextField) field = &n;
    return field == nullptr;
  });
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->value(), "");
}

TEST_F(EditableTextTest, CaretBlinksWhileFocusedAndRestartsOnEdits) {
  show();
  EXPECT_FALSE(state().caretVisible());
  focusField();
  EXPECT_TRUE(render().props().showCaret);
  tester.pump(500ms);
  EXPECT_FALSE(render().props().showCaret);
  tester.pump(500ms);
  EXPECT_TRUE(render().props().showCaret);
  tester.pump(500ms);
  platform.commitText("a");  // typing shows the caret at once
  tester.pump();
  EXPECT_TRUE(render().props().showCaret);
  focus.unfocus();
  tester.pump();
  EXPECT_FALSE(render().props().showCaret);
  tester.pump(2s);
  EXPECT_FALSE(render().props().showCaret);
}

TEST_F(EditableTextTest, MousePlacesTheCaretDragsAndDoubleClicksWords) {
  show();
  controller.setText("alpha beta gamma");
  tester.pump();
  // A tap focuses and places the caret.
  tester.tapAt(pointAt(8));
  tester.pump();
  EXPECT_TRUE(focus.hasFocus());
  EXPECT_EQ(controller.selection(), TextSelection::collapsed(8));
  // Shift+click extends from the caret.
  fakeLoop().elapse(1s);
  tester.sendPointer({.type = PointerEvent::Type::down, .pointer = 90, .position = pointAt(14), .buttons = kPrimaryButton,
                      .modifiers = kModifierShift});
  tester.sendPointer({.type = PointerEvent::Type::up, .pointer = 90, .position = pointAt(14)});
  tester.pump();
  EXPECT_EQ(controller.selection(), (TextSelection{8, 14}));
  // A drag selects from where it started.
  fakeLoop().elapse(1s);
  tester.dragFrom(pointAt(2), pointAt(9) - pointAt(2));
  tester.pump();
  EXPECT_EQ(controller.selection(), (TextSelection{2, 9}));
  // A double click selects the word.
  fakeLoop().elapse(1s);
  tester.tapAt(pointAt(12));
  fakeLoop().elapse(100ms);
  tester.tapAt(pointAt(12));
  tester.pump();
  EXPECT_EQ(controller.selection(), (TextSelection{11, 16}));
  EXPECT_TRUE(changes.empty());
}

TEST_F(EditableTextTest, EnterSubmitsOneLineAndBreaksLinesInMany) {
  show();
  focusField();
  controller.setText("go");
  press(LogicalKey::enter);
  EXPECT_EQ(submitted, std::vector<std::string>{"go"});
  EXPECT_FALSE(focus.hasFocus());  // "done" ends editing

  show({.maxLines = 3});
  focusField();
  EXPECT_EQ(platform.configuration()["inputType"], "multiline");
  EXPECT_EQ(platform.configuration()["inputAction"], "newline");
  press(LogicalKey::enter);
  platform.performAction("newline");
  tester.pump();
  EXPECT_EQ(controller.text(), "go\n\n");
  EXPECT_EQ(submitted.size(), 1u);
  EXPECT_TRUE(focus.hasFocus());
}

TEST_F(EditableTextTest, MultiLineGrowsToMaxLinesThenScrollsToTheCaret) {
  show({.maxLines = 3});
  focusField();
  const double line = render().preferredLineHeight();
  EXPECT_NEAR(render().size().height, line, 1.0);
  setValue("1\n2\n3\n4\n5\n6", TextSelection::collapsed(11));
  EXPECT_NEAR(render().size().height, 3 * line, 1.0);
  EXPECT_GT(render().scrollOffset().dy, 2 * line);  // lines 4 to 6 show
  EXPECT_NEAR(render().caretRect(11).bottom, render().size().height, 1e-6);
  // Up moves by lines and the view follows the caret back.
  for (int i = 0; i < 5; ++i) press(LogicalKey::arrowUp);
  EXPECT_EQ(controller.selection(), TextSelection::collapsed(1));
  EXPECT_DOUBLE_EQ(render().scrollOffset().dy, 0);
  press(LogicalKey::end, kModifierControl);
  EXPECT_EQ(controller.selection(), TextSelection::collapsed(11));
}

TEST_F(EditableTextTest, SingleLineScrollsSidewaysToTheCaret) {
  show();
  focusField();
  setValue(std::string(200, 'w'), TextSelection::collapsed(200));
  EXPECT_GT(render().scrollOffset().dx, 0);
  const Rect caret = render().caretRect(200);
  EXPECT_LE(caret.right, render().size().width + 1e-6);
  press(LogicalKey::home);
  EXPECT_DOUBLE_EQ(render().scrollOffset().dx, 0);
}

TEST_F(EditableTextTest, ReadOnlySelectsAndCopiesButNeverEdits) {
  show({.readOnly = true});
  controller.setText("fixed");
  tester.pump();
  tester.tapAt(pointAt(2));
  tester.pump();
  EXPECT_TRUE(focus.hasFocus());
  EXPECT_FALSE(state().hasInputConnection());
  EXPECT_FALSE(press(LogicalKey::backspace));
  press('a', kModifierControl);
  press('c', kModifierControl);
  EXPECT_EQ(clipboard, "fixed");
  press('x', kModifierControl);
  clipboard = "new";
  press('v', kModifierControl);
  EXPECT_EQ(controller.text(), "fixed");
  EXPECT_TRUE(changes.empty());
}

TEST_F(EditableTextTest, ATapOutsideTheTapRegionIsReported) {
  int outside = 0;
  EditableText::Props props{.controller = &controller,
                            .focusNode = &focus,
                            .onTapOutside = [&](const PointerEvent&) {
                              ++outside;
                              focus.unfocus();
                            }};
  // +--------------------+
  // | field (300 x line) |
  // +--------------------+
  // | region: the field's frame (300 x 50)
  // +--------------------+
  //   free space below
  tester.pumpWidget(make<Align>({
      .alignment = Alignment::topLeft(),
      .child = make<SizedBox>({.width = 300.0,
                               .child = make<Column>({.children = {
                                   make<EditableText>(std::move(props)),
                                   make<TextFieldTapRegion>({.child = make<SizedBox>({.width = 300.0, .height = 50.0})}),
                               }})}),
  }));
  tester.tapAt({400, 300});  // not focused yet: nothing to report
  focusField();
  const double line = render().size().height;
  tester.tapAt({10, line + 20});  // inside the region
  tester.tapAt(pointAt(0));       // on the field itself
  tester.pump();
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(focus.hasFocus());
  tester.tapAt({10, line + 80});
  tester.pump();
  EXPECT_EQ(outside, 1);
  EXPECT_FALSE(focus.hasFocus());
  tester.tapAt({10, line + 80});  // unfocused: the route is gone
  EXPECT_EQ(outside, 1);
}

TEST_F(EditableTextTest, PlatformClosingTheConnectionEndsEditing) {
  show();
  focusField();
  platform.setComposingText("x", 1);
  platform.closeConnection();
  tester.pump();
  EXPECT_FALSE(focus.hasFocus());
  EXPECT_FALSE(state().hasInputConnection());
  EXPECT_FALSE(controller.value().composing.isValid());
}

}  // namespace
}  // namespace ui
