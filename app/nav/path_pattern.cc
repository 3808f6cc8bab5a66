#include "app/nav/path_pattern.h"

#include <algorithm>

#include "toolkit/foundation/errors.h"

namespace hf {

std::string PatternPart::toString() const {
  std::string out = "PatternPart(" + segment;
  if (param) out += " :" + *param;
  if (regex) out += " (" + *regex + ")";
  if (optional) out += "?";
  return out + ")";
}

std::vector<PatternPart> parsePathPattern(std::string_view pattern) {
  const std::string whole(pattern);
  auto fail = [&](const std::string& what) {
    throw ui::FormatException(what + " in path: " + whole);
  };
  std::vector<PatternPart> parts;
  bool inParam = false;
  bool inExpression = false;
  int depth = 0;
  PatternPart current;
  std::string name;        // with its leading ':' while collecting
  std::string expression;  // with its leading '(' while collecting
  bool hasName = false;
  for (std::size_t i = 0; i <= pattern.size(); ++i) {
    const bool end = i == pattern.size();
    const char c = end ? '\0' : pattern[i];
    if (!end) current.segment += c;
    if (!end && c == ':') {
      if (current.segment == ":") {
        inParam = true;
        hasName = true;
      } else if (!inExpression) {
        fail("Encountered ':' in the middle of a segment");
      }
    } else if (!end && c == '(') {
      if (!inParam) fail("Encountered '(' without preceding ':'");
      if (inExpression) ++depth;
      inExpression = true;
    } else if (!end && c == ')') {
      if (!(inParam && inExpression)) fail("Encountered ')' without preceding '('");
      if (depth == 0) {
        inExpression = false;
        inParam = false;
      } else {
        --depth;
      }
    } else if (!end && c == '?') {
      if (!hasName) fail("Encountered '?' without preceding ':'");
      current.optional = true;
      inParam = false;
    }
    if (end || (c == '/' && !inExpression)) {
      inParam = false;
      if (!current.segment.empty() && current.segment.back() == '/') current.segment.pop_back();
      if (current.segment.empty()) {
        current = PatternPart();
        name.clear();
        expression.clear();
        hasName = false;
        if (end) break;
        continue;
      }
      if (hasName) current.param = name.empty() ? name : name.substr(1);
      if (!expression.empty()) {
        std::string e = expression;
        if (!e.empty() && e.front() == '(') e.erase(0, 1);
        if (!e.empty() && e.back() == ')') e.pop_back();
        current.regex = e;
      }
      parts.push_back(std::move(current));
      current = PatternPart();
      name.clear();
      expression.clear();
      hasName = false;
      if (end) break;
      continue;
    }
    if (inExpression) {
      expression += c;
    } else if (inParam) {
      name += c;
    }
  }
  // An expression that ended with ')' at depth zero has its closing character dropped from
  // the collection above; re-add nothing: the outer parentheses are removed anyway.
  if (inExpression) fail("Could not find closing ')'");
  std::vector<std::string> seen;
  for (const PatternPart& part : parts) {
    if (!part.param) continue;
    if (std::find(seen.begin(), seen.end(), *part.param) != seen.end()) {
      throw ui::FormatException("Duplicate param name '" + *part.param +
                                "' found in path: " + whole);
    }
    seen.push_back(*part.param);
  }
  return parts;
}

}  // namespace hf
