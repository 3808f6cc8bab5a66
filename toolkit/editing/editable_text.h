// EditableText: the basic editable text of the toolkit, on which the app's text fields build.
// It shows its controller's value in a RenderEditable (text, caret, selection highlight,
// composing underline, obscured text, one line or many, scrolled so the caret stays visible),
// handles the keyboard (caret moves and selection, deletion, clipboard, undo and redo), the
// mouse (tap places the caret, drag selects, double click selects a word, Shift extends) and
// holds the text input connection to the platform's input method while it has the focus.
// Text typed on the keyboard arrives through that connection ("hf/textinput"), not as key
// events. The caret blinks on an event-loop timer while focused.
//
// The controller and the focus node belong to the caller and must outlive the widget's state.
// Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/editing/text_editing.h"
#include "toolkit/editing/text_formatter.h"
#include "toolkit/editing/undo_history.h"
#include "toolkit/painting/color.h"
#include "toolkit/painting/text_painter.h"
#include "toolkit/rendering/box.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class EditableTextState;

// A box that lays out and paints an edited text. Shaping happens in layout; the caret and the
// selection only repaint (or relayout when the visible part must scroll).
class RenderEditable final : public RenderBox {
 public:
  struct Props {
    TextEditingValue value;
    TextStyle style;
    TextAlign textAlign = TextAlign::start;
    TextDirection textDirection = TextDirection::ltr;
    TextScaler textScaler = TextScaler::noScaling();
    // 1: one line that scrolls sideways; nullopt: grows with its text; n: at most n lines
    // tall, then scrolls. minLines sets the smallest height of a multi-line box.
    std::optional<int> maxLines = 1;
    std::optional<int> minLines;
    bool expands = false;  // fills the height it is given
    bool obscureText = false;
    std::string obscuringCharacter = "\u2022";
    bool showCaret = false;  // focused and in the visible phase of the blink
    Color caretColor = Color(0xFF000000);
    double caretWidth = 2;
    bool paintCaretAboveText = true;
    Color selectionColor = Color(0x663390FF);  // transparent: no highlight
    bool operator==(const Props&) const = default;
  };
  // Called for the primary-button pointer's down, moves while pressed, and up, with the text
  // position under it.
  using PointerHandler = std::function<void(const PointerEvent&, TextPosition)>;

  explicit RenderEditable(Props props);
  const char* typeName() const override { return "RenderEditable"; }
  const Props& props() const { return props_; }
  // Relayout when the text, its style or the line settings change; repaint otherwise.
  void setProps(Props props);
  void setPointerHandler(PointerHandler handler) { onPointer_ = std::move(handler); }

  // ---- Geometry (valid after layout) ----
  // The caret rectangle for `offset`, in this box's coordinates (scroll applied).
  Rect caretRect(int offset) const;
  // The text position at `local` (a point in this box's coordinates).
  TextPosition positionForPoint(Offset local) const;
  // The offset one line above or below `offset` (the text's ends past the first/last line).
  int verticalMove(int offset, int lines) const;
  // The start / end of the visual line holding `offset`.
  TextRange lineBoundary(int offset) const;
  // How far the content is scrolled (non-negative).
  Offset scrollOffset() const { return scroll_; }
  double preferredLineHeight() const;
  const TextPainter& textPainter() const { return painter_; }

  void paint(PaintingContext& context, Offset offset) noexcept override;
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;
  void describeSemantics(SemanticsConfiguration& config) const override;

 protected:
  void performLayout() override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const override;
  bool hitTestSelf(Offset) const override { return true; }

 private:
  void configurePainter();
  void layoutText(double width) const;
  double heightFor(double width) const;
  bool isSingleLine() const { return props_.maxLines && *props_.maxLines == 1; }
  Offset caretPrototypeOffset(int offset) const;

  Props props_;
  mutable TextPainter painter_;
  Offset scroll_;
  PointerHandler onPointer_;
};

// Marks its child as part of the text-editing tap region: a pointer down inside any box of the
// region (every EditableText, and whatever app code wraps: a field's frame, a resize handle) is
// not a tap "outside" a focused EditableText.
class TextFieldTapRegion final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    WidgetRef child;
  };
  explicit TextFieldTapRegion(Props p) : SingleChildRenderObjectWidget(p.key, p.child) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  // Whether `globalPosition` lies in a laid-out box of the region.
  static bool contains(Offset globalPosition);
};

// Which key press of the platform's input method an action key stands for.
namespace TextInputAction {
inline constexpr const char* done = "done";
inline constexpr const char* go = "go";
inline constexpr const char* next = "next";
inline constexpr const char* previous = "previous";
inline constexpr const char* search = "search";
inline constexpr const char* send = "send";
inline constexpr const char* newline = "newline";
}  // namespace TextInputAction

class EditableText final : public StatefulWidget {
 public:
  static constexpr Duration kCaretBlinkHalfPeriod = Duration(500000);
  // Two clicks this close in time (and place) make a double click.
  static constexpr Duration kDoubleClickTimeout = Duration(300000);

  struct Props {
    KeyRef key;
    TextEditingController* controller = nullptr;  // required; not owned
    FocusNode* focusNode = nullptr;               // required; not owned
    TextStyle style;
    TextAlign textAlign = TextAlign::start;
    std::optional<TextDirection> textDirection;  // the ambient Directionality when unset
    std::optional<int> maxLines = 1;
    std::optional<int> minLines;
    bool expands = false;
    bool obscureText = false;
    std::string obscuringCharacter = "\u2022";
    bool readOnly = false;
    bool autofocus = false;
    bool autocorrect = true;
    // "text", "multiline", "number", "emailAddress", ...; "multiline" for a multi-line box
    // when empty.
    std::string keyboardType;
    // The action key; "newline" for a multi-line box and "done" otherwise when empty.
    std::string textInputAction;
    std::vector<std::string> autofillHints;
    std::vector<TextInputFormatterRef> inputFormatters;
    Color cursorColor = Color(0xFF000000);
    double cursorWidth = 2;
    bool cursorBlinks = true;
    Color selectionColor = Color(0x663390FF);
    bool enableInteractiveSelection = true;
    // The user edited the text (not called for changes made through the controller).
    std::function<void(const std::string&)> onChanged;
    // The action key was pressed (Enter in a single-line box).
    std::function<void(const std::string&)> onSubmitted;
    // Called after onSubmitted; when unset, a "done"-like action unfocuses the box.
    std::function<void()> onEditingComplete;
    std::function<void(const TextSelection&, SelectionChangedCause)> onSelectionChanged;
    // While focused: a pointer went down outside the text-editing tap region.
    std::function<void(const PointerEvent&)> onTapOutside;
    std::string testId;  // semantics identifier
  };
  explicit EditableText(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

// The state behind an EditableText; a GlobalKey on the widget reaches it.
class EditableTextState : public StateOf<EditableText> {
 public:
  // Focuses the box (opening the input connection) and shows the keyboard; an invalid
  // selection becomes a caret at the end.
  virtual void requestKeyboard() = 0;
  // Whether the text input connection is open.
  virtual bool hasInputConnection() const = 0;
  virtual RenderEditable* renderEditable() const = 0;
  // Applies an edit as if the user made it: formatters, history, onChanged.
  virtual void userUpdateValue(const TextEditingValue& value, SelectionChangedCause cause) = 0;
  // Clipboard and history operations (the keyboard shortcuts call these).
  virtual void copySelection() = 0;
  virtual void cutSelection() = 0;
  virtual void pasteText() = 0;
  virtual void selectAll() = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual bool caretVisible() const = 0;
};

}  // namespace ui
