// The undo and redo history of one text field. Edits that follow each other within the
// coalescing window (a typing burst, measured on the event loop's clock) form one step;
// selection-only changes and compositions in progress make no step. Owned by the field's
// state; loop thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/editing/text_editing.h"
#include "toolkit/foundation/duration.h"

namespace ui {

class TextEditingHistory {
 public:
  static constexpr Duration kDefaultCoalesceWindow = Duration(500000);
  static constexpr std::size_t kDefaultMaxSteps = 100;

  explicit TextEditingHistory(Duration coalesceWindow = kDefaultCoalesceWindow,
                              std::size_t maxSteps = kDefaultMaxSteps);

  // Starts over from `value` (nothing to undo or redo).
  void reset(const TextEditingValue& value);
  // Records the field's new value. A text change makes a step (or extends the current one when
  // `mayCoalesce` and the previous change was within the window); it drops the redo steps.
  // A selection-only change updates the current step's selection.
  void record(const TextEditingValue& value, bool mayCoalesce = true);
  // The next record() starts a new step whatever the time (after a paste, cut or caret move).
  void breakCoalescing() { lastEdit_.reset(); }

  bool canUndo() const { return current_ > 0; }
  bool canRedo() const { return current_ + 1 < steps_.size(); }
  // The value to show after undoing / redoing one step, or nullopt when there is none.
  std::optional<TextEditingValue> undo();
  std::optional<TextEditingValue> redo();

 private:
  Duration window_;
  std::size_t maxSteps_;
  std::vector<TextEditingValue> steps_;
  std::size_t current_ = 0;
  std::optional<TimePoint> lastEdit_;
};

}  // namespace ui
