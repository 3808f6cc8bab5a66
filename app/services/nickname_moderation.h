// Client-side check of short texts that a manager types (player nicknames, trash-talk lines)
// against the blocked-term catalogue. The catalogue is loaded once from the assets and built
// on a worker; it is immutable afterwards and shared read-only. A check never loads: before
// a catalogue is loaded every text passes. Matching works on several normal forms so that
// accents, compatibility characters, invisible format characters, look-alike letters of
// other scripts, digit and symbol substitutions, separators between letters, repeated
// letters and digits glued to the ends do not hide a term.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace ui {
class AssetBundle;
}  // namespace ui

namespace hf {

inline constexpr const char kNicknamePrecomputedAsset[] = "assets/generated/nickname_moderation.json";
inline constexpr const char kNicknameWordsAsset[] = "assets/rn/data/nicknameModeration/words.json";
inline constexpr const char kNicknamePolicyAsset[] = "assets/rn/data/nicknameModeration/policy.json";
inline constexpr std::size_t kNicknameMaxLength = 20;

// The lexical form: NFKC, full lower case, format characters removed, every run of
// characters that are neither letters, marks nor digits made one blank, trimmed. Keeps
// every script and its accents.
std::string nicknameLexical(std::string_view text);
// Every run of one code point repeated two or more times becomes one occurrence.
std::string collapseRepeats(std::string_view text);

class NicknameModeration {
 public:
  // From the precomputed tables ({"terms", "exactTerms", "embedded", "confusables"} required;
  // "fold" and "substitutionsHigh" optional, keyed by decimal code points). Throws
  // ui::FormatException for a missing key, a wrong JSON type or a non-decimal key.
  static NicknameModeration fromPrecomputed(const ui::Json& tables);
  // From the policy object and the word list (an array of texts). Throws
  // ui::FormatException like fromPrecomputed.
  static NicknameModeration fromSources(const ui::Json& policy, const ui::Json& words);

  // True when `text` holds a blocked term. The empty text and a text longer than
  // `maxLength` UTF-16 code units are never blocked (callers refuse those for their length).
  bool isBlocked(std::string_view text, std::size_t maxLength = kNicknameMaxLength) const;

  // The folded form: the base form rewritten through the fold tables, then (only when it
  // has an ASCII letter) through the look-alikes, separators made one blank, trimmed.
  std::string normalize(std::string_view text) const;
  // The folded form without blanks.
  std::string compact(std::string_view text) const;
  // Binary search of the sorted terms (UTF-16 order) for an equal entry.
  bool hasTerm(std::string_view lexical) const;

  const std::vector<std::string>& terms() const { return terms_; }
  const std::vector<std::string>& embedded() const { return embedded_; }
  const std::unordered_set<std::string>& exactTerms() const { return exactTerms_; }
  const std::map<char32_t, std::string>& lowFold() const { return lowFold_; }
  const std::map<char32_t, std::string>& highSubstitutions() const { return highSubstitutions_; }

  // The loaded catalogue; null while no load has completed.
  static std::shared_ptr<const NicknameModeration> current();

 private:
  void setEmbedded(std::vector<std::string> embedded);

  std::vector<std::string> terms_;
  std::unordered_set<std::string> exactTerms_;
  std::vector<std::string> embedded_;
  std::vector<std::string> embeddedCollapsed_;
  std::map<char32_t, std::string> lowFold_;
  std::map<char32_t, std::string> highSubstitutions_;
  std::unordered_map<std::string, std::string> confusables_;
};

using NicknameModerationPtr = std::shared_ptr<const NicknameModeration>;

// Reads the precomputed asset (uncached); when it cannot be read, the word list and then the
// policy. Decoding and building run on a worker. Fails with the decoding or type error.
ui::Future<NicknameModerationPtr> readNicknameModeration(ui::AssetBundle& bundle);

// The shared load from the root asset bundle: the first call starts it, later calls get the
// same future (also once completed). Success makes the catalogue current; a failure is
// passed on and forgotten, so the next call loads again.
ui::Future<NicknameModerationPtr> loadNicknameModeration();
// Forgets the shared load and the current catalogue (tests).
void resetNicknameModeration();

// The verdict of the current catalogue; not blocked while none is loaded. Never loads.
bool isBlockedNickname(std::string_view text, std::size_t maxLength = kNicknameMaxLength);

}  // namespace hf
