// Input formatters: rules applied to every edit a user makes in a text field (typing, input
// method, paste, cut, deletion), before the controller takes the new value. Formatters are
// immutable and shared; a field applies its list in order. Programmatic changes of a
// controller are not formatted.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/editing/text_editing.h"
#include "toolkit/foundation/regexp.h"

namespace ui {

class TextInputFormatter {
 public:
  virtual ~TextInputFormatter() = default;
  // The value to use instead of `newValue` (the edit of `oldValue` the user asked for).
  virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                            const TextEditingValue& newValue) const = 0;
};
using TextInputFormatterRef = std::shared_ptr<const TextInputFormatter>;

// Keeps only what a pattern allows, or removes what it denies. Each removed stretch becomes
// `replacement`; the selection and composing range move with the text they were in (an offset
// inside a removed stretch goes to the end of its replacement).
class FilteringTextInputFormatter final : public TextInputFormatter {
 public:
  FilteringTextInputFormatter(RegExp pattern, bool allow, std::string replacement = {});
  // Throw FormatException for an invalid pattern.
  static TextInputFormatterRef allow(std::string_view pattern, std::string replacement = {});
  static TextInputFormatterRef deny(std::string_view pattern, std::string replacement = {});
  // Removes line breaks (a single-line field).
  static TextInputFormatterRef singleLine();
  // Keeps the ASCII digits 0-9.
  static TextInputFormatterRef digitsOnly();

  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

 private:
  RegExp pattern_;
  bool allow_;
  std::string replacement_;
};

// Limits the text to `maxLength` UTF-16 code units. Of an edit that would go over, only as
// much of the inserted text is kept as fits, cut at a grapheme boundary (never inside a
// surrogate pair); the text around the insertion is never cut. A composition in progress may
// run over until it is committed. A negative limit means none.
class LengthLimitingTextInputFormatter final : public TextInputFormatter {
 public:
  explicit LengthLimitingTextInputFormatter(int maxLength);
  int maxLength() const { return maxLength_; }
  // `text` cut to at most `maxLength` UTF-16 units at a grapheme boundary.
  static std::string truncate(std::string_view text, int maxLength);

  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

 private:
  int maxLength_;
};

}  // namespace ui
