// UTF-8 / UTF-16 helpers. Strings in the toolkit are UTF-8; rules that count or compare in
// UTF-16 code units, as JavaScript does, go through these functions. Invalid UTF-8 is
// decoded leniently: each maximal ill-formed subsequence reads as one U+FFFD (the WHATWG
// decoder's rule), so no helper ever produces invalid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at byte `offset` and advances `offset` past it (one byte at least).
// Precondition: offset < s.size().
char32_t nextCodePoint(std::string_view s, std::size_t& offset);

// Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF append U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

std::vector<char32_t> codePoints(std::string_view s);

bool isValidUtf8(std::string_view s);
// `s` with every ill-formed subsequence replaced by U+FFFD (unchanged when valid).
std::string repairUtf8(std::string_view s);

std::u16string utf8ToUtf16(std::string_view s);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view s);

// Length in UTF-16 code units (JavaScript's String.length).
std::size_t utf16Length(std::string_view s);

// JavaScript's String.prototype.substring over UTF-16 code units: indices are clamped to
// [0, length] and swapped when start > end. A surrogate pair cut by an index contributes
// U+FFFD for its kept half.
std::string utf16Substring(std::string_view s, std::int64_t start, std::int64_t end);
std::string utf16Substring(std::string_view s, std::int64_t start);

// The UTF-16 code unit at `index` (charCodeAt), nullopt when out of range.
std::optional<char16_t> utf16CodeUnitAt(std::string_view s, std::size_t index);

// Locale-independent full Unicode case mapping (String.prototype.toUpperCase/toLowerCase):
// "ß" -> "SS", final sigma handled.
std::string toUpperCase(std::string_view s);
std::string toLowerCase(std::string_view s);

// Orders like JavaScript's `<` on strings (UTF-16 code unit order): negative, zero or positive.
int compareUtf16(std::string_view a, std::string_view b);

// JavaScript's WhiteSpace and LineTerminator set (what String.prototype.trim removes).
bool isJsWhitespace(char32_t cp);
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);

}  // namespace ui
