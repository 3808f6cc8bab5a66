// Path patterns of the link configuration: "team/:teamId", ":season?", ":view(a|b)?", "*".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

// One segment of a pattern.
struct PatternPart {
  std::string segment;               // as written, without slashes
  std::optional<std::string> param;  // parameter name without ":"
  std::optional<std::string> regex;  // the expression without its outer parentheses
  bool optional = false;

  // "PatternPart(:season :season?)".
  std::string toString() const;
  friend bool operator==(const PatternPart&, const PatternPart&) = default;
};

// Splits a pattern into parts. Throws ui::FormatException naming the fault and the pattern
// (a misplaced ':', '(', ')' or '?', an unclosed expression, a duplicate parameter name).
std::vector<PatternPart> parsePathPattern(std::string_view pattern);

}  // namespace hf
