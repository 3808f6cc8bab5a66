// The value a text field edits (text, selection, composing range) and the controller that
// holds it, plus the boundaries caret movement and deletion follow. Offsets count UTF-16 code
// units, as on the "hf/textinput" channel and in TextPainter. Loop thread only.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/painting/text_painter.h"
#include "toolkit/services/system_channels.h"

namespace ui {

// An immutable snapshot of an edited text. A selection or composing range with an end below 0
// is "none".
struct TextEditingValue {
  std::string text;
  TextSelection selection;  // {-1, -1}: no selection
  TextRange composing;      // {-1, -1}: not composing

  static TextEditingValue fromState(const TextEditingState& state);
  TextEditingState toState() const;

  // Length of the text in UTF-16 code units.
  int length() const;
  bool hasSelection() const { return selection.baseOffset >= 0 && selection.extentOffset >= 0; }
  bool isComposing() const { return composing.isValid() && !composing.isCollapsed(); }
  // The text of `range` (clamped to the text).
  std::string textIn(int start, int end) const;
  // The text with [start, end) replaced by `replacement`; the caret follows the insertion and
  // the composing range ends. Offsets are clamped.
  TextEditingValue replaced(int start, int end, std::string_view replacement) const;
  // This value with its offsets clamped into the text (none stays none).
  TextEditingValue clamped() const;

  bool operator==(const TextEditingValue&) const = default;
};
// For test failure messages: "text" [base, extent] (composing start, end).
std::ostream& operator<<(std::ostream& out, const TextEditingValue& value);

// What changed a selection; fields use it to decide on handles and toolbars.
enum class SelectionChangedCause { tap, doubleTap, longPress, drag, keyboard, forcePress };

// Holds the value of one text field and tells its listeners of every change. Owned by whoever
// made it (a field's state or app code); the field only listens.
class TextEditingController : public ValueNotifier<TextEditingValue> {
 public:
  explicit TextEditingController(std::string text = {});
  explicit TextEditingController(TextEditingValue value);

  const std::string& text() const { return value().text; }
  // Replaces the text; the caret goes to its end and composing ends.
  void setText(std::string text);
  const TextSelection& selection() const { return value().selection; }
  void setSelection(TextSelection selection);
  // Ends composing, keeping the text.
  void clearComposing();
  // Empties the text (caret at 0).
  void clear();
};

// ---- Boundaries (UTF-16 offsets into UTF-8 text) --------------------------------------------

// The grapheme cluster boundary after / before `offset` (the text's ends at the ends), so a
// caret never lands inside a surrogate pair or between a letter and its combining marks.
int nextCharacterBoundary(std::string_view text, int offset);
int previousCharacterBoundary(std::string_view text, int offset);
// The end of the next word after `offset` / the start of the word before it (Ctrl+arrows).
int nextWordBoundary(std::string_view text, int offset);
int previousWordBoundary(std::string_view text, int offset);
// The word (or run of spaces or punctuation) at `offset` (double click).
TextRange wordAt(std::string_view text, int offset);

}  // namespace ui
