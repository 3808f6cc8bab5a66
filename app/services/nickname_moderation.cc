#include "app/services/nickname_moderation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "app/utils/text_normalization.h"
#include "toolkit/async/worker.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"
#include "toolkit/services/asset_bundle.h"

namespace hf {
namespace {

using ui::Json;

constexpr char32_t kLowFoldLimit = 591;  // U+024F, the end of Latin Extended-B

const ui::RegExp& formatChars() {
  static const ui::RegExp re("\\p{Cf}", "gu");
  return re;
}
const ui::RegExp& nonWord() {
  static const ui::RegExp re("[^\\p{L}\\p{M}\\p{N}]+", "gu");
  return re;
}
const ui::RegExp& marks() {
  static const ui::RegExp re("\\p{M}", "gu");
  return re;
}
const ui::RegExp& repeatedChar() {
  static const ui::RegExp re("(.)\\1+", "gu");
  return re;
}

bool hasAsciiLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// NFKC, full lower case, format characters removed: the start of every form.
std::string baseForm(std::string_view text) {
  return formatChars().replaceAll(
      ui::toLowerCase(unicodeNormalize(text, UnicodeNormalizationForm::nfkc)), "");
}

std::string blankSeparators(std::string_view text) {
  return ui::trim(nonWord().replaceAll(text, " "));
}

std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

std::string stripEdgeDigits(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && text[start] >= '0' && text[start] <= '9') ++start;
  while (end > start && text[end - 1] >= '0' && text[end - 1] <= '9') --end;
  return std::string(text.substr(start, end - start));
}

bool isSortedUtf16(const std::vector<std::string>& terms) {
  for (std::size_t i = 1; i < terms.size(); ++i) {
    if (ui::compareUtf16(terms[i - 1], terms[i]) > 0) return false;
  }
  return true;
}

void sortUtf16(std::vector<std::string>& terms) {
  std::sort(terms.begin(), terms.end(),
            [](const std::string& a, const std::string& b) { return ui::compareUtf16(a, b) < 0; });
}

// ---- JSON readers (strict: the catalogue fails to load on any wrong shape) ----

const Json& required(const Json& object, const char* key) {
  if (!object.is_object()) throw ui::FormatException("Nickname moderation data is not an object");
  auto it = object.find(key);
  if (it == object.end()) throw ui::FormatException(std::string("Missing key \"") + key + "\"");
  return *it;
}

std::vector<std::string> stringList(const Json& value, const char* key) {
  if (!value.is_array()) throw ui::FormatException(std::string("\"") + key + "\" is not a list");
  std::vector<std::string> out;
  out.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_string()) {
      throw ui::FormatException(std::string("\"") + key + "\" holds a value that is not a text");
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> stringMap(const Json& value, const char* key) {
  if (!value.is_object()) throw ui::FormatException(std::string("\"") + key + "\" is not a map");
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [k, v] : value.items()) {
    if (!v.is_string()) {
      throw ui::FormatException(std::string("\"") + key + "\" maps " + k + " to a value that is not a text");
    }
    out.emplace_back(k, v.get<std::string>());
  }
  return out;
}

std::map<char32_t, std::string> codePointMap(const Json& object, const char* key) {
  std::map<char32_t, std::string> out;
  auto it = object.find(key);
  if (it == object.end()) return out;
  for (auto& [k, v] : stringMap(*it, key)) {
    std::uint32_t cp = 0;
    const char* end = k.data() + k.size();
    const auto [ptr, ec] = std::from_chars(k.data(), end, cp);
    if (k.empty() || ec != std::errc() || ptr != end) {
      throw ui::FormatException(std::string("\"") + key + "\" has a key that is not a code point: " + k);
    }
    out[static_cast<char32_t>(cp)] = std::move(v);
  }
  return out;
}

// ---- Shared load ----

struct SharedLoad {
  std::optional<ui::Future<NicknameModerationPtr>> pending;
  NicknameModerationPtr current;
  std::uint64_t generation = 0;
};

SharedLoad& shared() {
  static SharedLoad load;
  return load;
}

NicknameModerationPtr parsePrecomputed(const std::string& text) {
  return std::make_shared<const NicknameModeration>(
      NicknameModeration::fromPrecomputed(ui::jsonDecode(text)));
}

NicknameModerationPtr parseSources(const std::string& words, const std::string& policy) {
  const Json wordList = ui::jsonDecode(words);
  const Json policyMap = ui::jsonDecode(policy);
  return std::make_shared<const NicknameModeration>(
      NicknameModeration::fromSources(policyMap, wordList));
}

ui::Future<NicknameModerationPtr> runSharedLoad(std::uint64_t generation) {
  try {
    ui::Future<NicknameModerationPtr> read = readNicknameModeration(ui::rootBundle());
    NicknameModerationPtr catalogue = co_await read;
    if (shared().generation == generation) shared().current = catalogue;
    co_return catalogue;
  } catch (...) {
    if (shared().generation == generation) shared().pending.reset();
    throw;
  }
}

}  // namespace

std::string nicknameLexical(std::string_view text) { return blankSeparators(baseForm(text)); }

std::string collapseRepeats(std::string_view text) { return repeatedChar().replaceAll(text, "$1"); }

std::string NicknameModeration::normalize(std::string_view text) const {
  const std::string base = baseForm(text);
  std::string folded;
  folded.reserve(base.size());
  std::size_t offset = 0;
  while (offset < base.size()) {
    const char32_t cp = ui::nextCodePoint(base, offset);
    const auto& table = cp <= kLowFoldLimit ? lowFold_ : highSubstitutions_;
    if (auto it = table.find(cp); it != table.end()) {
      folded += it->second;
    } else {
      ui::appendUtf8(folded, cp);
    }
  }
  if (hasAsciiLetter(folded) && !confusables_.empty()) {
    std::string latin;
    latin.reserve(folded.size());
    offset = 0;
    while (offset < folded.size()) {
      const std::size_t start = offset;
      ui::nextCodePoint(folded, offset);
      const std::string character = folded.substr(start, offset - start);
      if (auto it = confusables_.find(character); it != confusables_.end()) {
        latin += it->second;
      } else {
        latin += character;
      }
    }
    folded = std::move(latin);
  }
  return blankSeparators(folded);
}

std::string NicknameModeration::compact(std::string_view text) const {
  return withoutBlanks(normalize(text));
}

bool NicknameModeration::hasTerm(std::string_view lexical) const {
  std::int64_t low = 0;
  std::int64_t high = static_cast<std::int64_t>(terms_.size()) - 1;
  while (high >= low) {
    const std::int64_t middle = (low + high) / 2;
    const int order = ui::compareUtf16(terms_[static_cast<std::size_t>(middle)], lexical);
    if (order == 0) return true;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return false;
}

bool NicknameModeration::isBlocked(std::string_view text, std::size_t maxLength) const {
  if (text.empty() || ui::utf16Length(text) > maxLength) return false;

  const std::string c = compact(text);
  const std::string r = collapseRepeats(c);
  for (std::size_t i = 0; i < embedded_.size(); ++i) {
    if (c.find(embedded_[i]) != std::string::npos) return true;
    if (r.find(embeddedCollapsed_[i]) != std::string::npos) return true;
  }

  const std::string trimmed = stripEdgeDigits(text);
  if (exactTerms_.count(c) || exactTerms_.count(compact(trimmed))) return true;

  std::vector<std::string> words;
  for (std::string& word : ui::RegExp(" ").split(nicknameLexical(text))) {
    if (!word.empty()) words.push_back(std::move(word));
  }
  for (std::size_t j = 0; j < words.size(); ++j) {
    std::string phrase;
    for (std::size_t k = j; k < words.size(); ++k) {
      if (k > j) phrase += ' ';
      phrase += words[k];
      if (hasTerm(phrase) || exactTerms_.count(compact(phrase))) return true;
    }
  }

  return hasTerm(nicknameLexical(trimmed));
}

void NicknameModeration::setEmbedded(std::vector<std::string> embedded) {
  // An entry with nothing left after folding would be found in every text.
  std::erase(embedded, std::string());
  embedded_ = std::move(embedded);
  embeddedCollapsed_.clear();
  embeddedCollapsed_.reserve(embedded_.size());
  for (const std::string& entry : embedded_) embeddedCollapsed_.push_back(collapseRepeats(entry));
}

NicknameModeration NicknameModeration::fromPrecomputed(const Json& tables) {
  NicknameModeration m;
  m.terms_ = stringList(required(tables, "terms"), "terms");
  if (!isSortedUtf16(m.terms_)) sortUtf16(m.terms_);
  for (std::string& term : stringList(required(tables, "exactTerms"), "exactTerms")) {
    m.exactTerms_.insert(std::move(term));
  }
  m.setEmbedded(stringList(required(tables, "embedded"), "embedded"));
  m.lowFold_ = codePointMap(tables, "fold");
  m.highSubstitutions_ = codePointMap(tables, "substitutionsHigh");
  for (auto& [k, v] : stringMap(required(tables, "confusables"), "confusables")) {
    m.confusables_[k] = std::move(v);
  }
  return m;
}

NicknameModeration NicknameModeration::fromSources(const Json& policy, const Json& words) {
  const auto substitutionList = stringMap(required(policy, "substitutions"), "substitutions");
  const auto confusableList = stringMap(required(policy, "confusables"), "confusables");
  const auto neutralTerms = stringList(required(policy, "neutralTerms"), "neutralTerms");
  const auto exactTerms = stringList(required(policy, "blockedExactTerms"), "blockedExactTerms");
  const auto blockedNames = stringList(required(policy, "blockedNames"), "blockedNames");
  const auto embeddedTerms = stringList(required(policy, "embeddedTerms"), "embeddedTerms");
  const auto blockedPhrases = stringList(required(policy, "blockedPhrases"), "blockedPhrases");
  const auto wordList = stringList(words, "words");

  const std::map<std::string, std::string> substitutions(substitutionList.begin(),
                                                         substitutionList.end());
  NicknameModeration m;
  for (char32_t cp = 0; cp <= kLowFoldLimit; ++cp) {
    std::string single;
    ui::appendUtf8(single, cp);
    const std::string bare = marks().replaceAll(nfd(single), "");
    auto it = substitutions.find(bare);
    const std::string& replacement = it != substitutions.end() ? it->second : bare;
    if (replacement != single) m.lowFold_[cp] = replacement;
  }
  for (const auto& [key, value] : substitutions) {
    const std::vector<char32_t> points = ui::codePoints(key);
    if (points.size() == 1 && points[0] > kLowFoldLimit) m.highSubstitutions_[points[0]] = value;
  }
  for (const auto& [k, v] : confusableList) m.confusables_[k] = v;

  std::unordered_set<std::string> neutral;
  for (const std::string& term : neutralTerms) neutral.insert(nicknameLexical(term));
  std::unordered_set<std::string> seen;
  for (const std::string& word : wordList) {
    std::string lexical = nicknameLexical(word);
    if (lexical.empty() || neutral.count(lexical) || !seen.insert(lexical).second) continue;
    m.terms_.push_back(std::move(lexical));
  }
  sortUtf16(m.terms_);

  for (const std::string& term : exactTerms) m.exactTerms_.insert(m.compact(term));
  std::vector<std::string> embedded;
  for (const auto* list : {&blockedNames, &embeddedTerms, &blockedPhrases}) {
    for (const std::string& entry : *list) embedded.push_back(m.compact(entry));
  }
  m.setEmbedded(std::move(embedded));
  return m;
}

NicknameModerationPtr NicknameModeration::current() { return shared().current; }

ui::Future<NicknameModerationPtr> readNicknameModeration(ui::AssetBundle& bundle) {
  std::optional<std::string> precomputed;
  try {
    ui::Future<std::string> read = bundle.loadString(kNicknamePrecomputedAsset, false);
    precomputed = co_await read;
  } catch (...) {
    precomputed.reset();  // absent or unreadable: build from the sources
  }
  if (precomputed) {
    ui::Future<NicknameModerationPtr> built =
        ui::runOnWorker([text = std::move(*precomputed)] { return parsePrecomputed(text); });
    co_return co_await built;
  }
  ui::Future<std::string> wordsRead = bundle.loadString(kNicknameWordsAsset, false);
  std::string words = co_await wordsRead;
  ui::Future<std::string> policyRead = bundle.loadString(kNicknamePolicyAsset, false);
  std::string policy = co_await policyRead;
  ui::Future<NicknameModerationPtr> built = ui::runOnWorker(
      [words = std::move(words), policy = std::move(policy)] { return parseSources(words, policy); });
  co_return co_await built;
}

ui::Future<NicknameModerationPtr> loadNicknameModeration() {
  SharedLoad& load = shared();
  if (load.pending) return *load.pending;
  ui::Future<NicknameModerationPtr> started = runSharedLoad(load.generation);
  started.ignore();
  // A load that failed before its first suspension has already been forgotten.
  if (!started.hasError()) load.pending = started;
  return started;
}

void resetNicknameModeration() {
  SharedLoad& load = shared();
  ++load.generation;
  load.pending.reset();
  load.current.reset();
}

bool isBlockedNickname(std::string_view text, std::size_t maxLength) {
  const NicknameModerationPtr catalogue = NicknameModeration::current();
  return catalogue && catalogue->isBlocked(text, maxLength);
}

}  // namespace hf
