// Exceptions thrown by the foundation layer.
#pragma once

#include <stdexcept>

namespace ui {

// Input that does not follow the expected format: malformed JSON, an invalid regular
// expression, an unparsable date. The message names the problem and, where useful, the
// offending input.
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation that the object's current state does not allow (used where the caller cannot
// know the state in advance, so a contract check would be wrong).
class StateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ui
