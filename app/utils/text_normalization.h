// Text utilities shared by search, moderation, exports and composers: the name-search fold,
// Unicode normalisation (UAX #15, through ICU's tables) and the typed-emoticon shortcuts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hf {

enum class UnicodeNormalizationForm { nfc, nfd, nfkc, nfkd };

// `text` in the given form; empty and pure-ASCII texts come back unchanged.
std::string unicodeNormalize(std::string_view text, UnicodeNormalizationForm form);
std::string nfd(std::string_view text);

// Folds case, accents and ligatures for name matching ("Æsøp" -> "aesop"); characters
// without a fold entry stay as they are.
std::string foldForNameSearch(std::string_view text);

// A replacement on the text before an edit: the `length` code units from `start` become
// `text`. Offsets count UTF-16 code units, like the text-editing value.
struct TextReplacement {
  std::size_t start = 0;
  std::size_t length = 0;
  std::string text;
  bool operator==(const TextReplacement&) const = default;
};

// The user's edit (replacing `replacedLength` code units at `editStart` of `before` by
// `inserted`) with an emoticon that this edit completed turned into its emoji; nullopt when
// the edit completes none.
std::optional<TextReplacement> emoticonEdit(std::string_view before, std::size_t editStart,
                                            std::size_t replacedLength, std::string_view inserted);

}  // namespace hf
