#include "toolkit/editing/undo_history.h"

namespace ui {

TextEditingHistory::TextEditingHistory(Duration coalesceWindow, std::size_t maxSteps)
    : window_(coalesceWindow), maxSteps_(maxSteps < 2 ? 2 : maxSteps) {}

void TextEditingHistory::reset(const TextEditingValue& value) {
  TextEditingValue base = value;
  base.composing = {};
  steps_.assign(1, std::move(base));
  current_ = 0;
  lastEdit_.reset();
}

void TextEditingHistory::record(const TextEditingValue& value, bool mayCoalesce) {
  if (value.isComposing()) return;  // recorded once the composition is committed
  TextEditingValue entry = value;
  entry.composing = {};
  if (steps_.empty()) {
    reset(entry);
    return;
  }
  if (steps_[current_].text == entry.text) {
    steps_[current_].selection = entry.selection;
    lastEdit_.reset();  // typing after a caret move starts a new step
    return;
  }
  steps_.resize(current_ + 1);  // a new edit ends the redo branch
  const TimePoint now = EventLoop::current().now();
  const bool coalesce = mayCoalesce && current_ > 0 && lastEdit_ && now - *lastEdit_ <= window_;
  if (coalesce) {
    steps_[current_] = std::move(entry);
  } else {
    steps_.push_back(std::move(entry));
    if (steps_.size() > maxSteps_) steps_.erase(steps_.begin());
    current_ = steps_.size() - 1;
  }
  lastEdit_ = mayCoalesce ? std::optional<TimePoint>(now) : std::nullopt;
}

std::optional<TextEditingValue> TextEditingHistory::undo() {
  if (!canUndo()) return std::nullopt;
  lastEdit_.reset();
  return steps_[--current_];
}

std::optional<TextEditingValue> TextEditingHistory::redo() {
  if (!canRedo()) return std::nullopt;
  lastEdit_.reset();
  return steps_[++current_];
}

}  // namespace ui
