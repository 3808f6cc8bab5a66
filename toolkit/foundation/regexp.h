// Regular expressions with JavaScript's pattern syntax and flags, matched by PCRE2.
//
// Differences from JavaScript that come from matching UTF-8 rather than UTF-16: offsets are
// byte offsets; `.` and classes always match whole code points (as with the "u" flag);
// empty matches advance by one code point; lone surrogate escapes never match.
// Lookbehind must have a bounded length (a PCRE2 limit); an unbounded one throws at
// construction. Compiled patterns are shared through a small process-wide LRU cache, so
// building the same RegExp repeatedly is cheap. Immutable and safe to use from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

namespace detail {
struct CompiledRegExp;
}  // namespace detail

// One match of a RegExp in an input string.
struct RegExpMatch {
  std::size_t start = 0;  // byte offset of the match in the input
  std::size_t end = 0;    // byte offset just past the match
  // [0] is the whole match, then every capture group in order; nullopt for a group that
  // did not take part in the match.
  std::vector<std::optional<std::string>> groups;
  // Named groups in pattern order with their index into `groups`.
  std::vector<std::pair<std::string, std::size_t>> groupNames;

  const std::string& text() const { return *groups[0]; }
  std::size_t groupCount() const { return groups.size() - 1; }
  // nullopt when the group did not take part or does not exist.
  std::optional<std::string> group(std::size_t index) const;
  std::optional<std::string> namedGroup(std::string_view name) const;
};

class RegExp {
 public:
  using Replacer = std::function<std::string(const RegExpMatch&)>;

  // `flags` is any combination of "dgimsuy", each at most once. "i", "m", "s" and "u" change
  // matching as in JavaScript; "y" anchors every match at its start offset; "g" and "d" are
  // accepted and reported but change nothing here (the API is free of lastIndex).
  // Throws FormatException for an invalid pattern or flags.
  explicit RegExp(std::string_view pattern, std::string_view flags = "");

  const std::string& source() const;
  const std::string& flags() const;
  bool global() const;
  bool ignoreCase() const;
  bool multiline() const;
  bool dotAll() const;
  bool unicode() const;
  bool sticky() const;

  bool test(std::string_view input) const;
  // The first match at or after byte offset `start` (exactly at `start` when sticky).
  std::optional<RegExpMatch> firstMatch(std::string_view input, std::size_t start = 0) const;
  // Successive matches as String.prototype.matchAll finds them (sticky: contiguous ones).
  std::vector<RegExpMatch> allMatches(std::string_view input, std::size_t start = 0) const;

  // `replacement` may use $1..$99, $<name>, $&, $`, $' and $$ as in JavaScript.
  std::string replaceFirst(std::string_view input, std::string_view replacement) const;
  std::string replaceAll(std::string_view input, std::string_view replacement) const;
  std::string replaceFirst(std::string_view input, const Replacer& replace) const;
  std::string replaceAll(std::string_view input, const Replacer& replace) const;

  // String.prototype.split(regexp, limit): captures are spliced into the result (a group
  // that did not take part contributes an empty string).
  std::vector<std::string> split(std::string_view input,
                                 std::size_t limit = SIZE_MAX) const;

 private:
  std::shared_ptr<const detail::CompiledRegExp> compiled_;
};

}  // namespace ui
