#include "toolkit/foundation/regexp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/utf.h"

namespace ui {
namespace detail {

struct CompiledRegExp {
  std::string source;
  std::string flags;
  bool global = false, ignoreCase = false, multiline = false, dotAll = false,
       unicode = false, sticky = false;
  pcre2_code* code = nullptr;
  std::size_t groupCount = 0;
  std::vector<std::pair<std::string, std::size_t>> groupNames;

  CompiledRegExp() = default;
  CompiledRegExp(const CompiledRegExp&) = delete;
  CompiledRegExp& operator=(const CompiledRegExp&) = delete;
  ~CompiledRegExp() { pcre2_code_free(code); }
};

}  // namespace detail

namespace {

using detail::CompiledRegExp;

constexpr std::size_t kCacheCapacity = 64;

// JavaScript's WhiteSpace and LineTerminator set, as class members.
constexpr std::string_view kSpaceMembers =
    "\\x{9}-\\x{d}\\x{20}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}"
    "\\x{205f}\\x{3000}\\x{feff}";
constexpr std::string_view kNotLineTerminator = "[^\\n\\r\\x{2028}\\x{2029}]";

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}
bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

std::string hexEscape(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\x{%x}", static_cast<unsigned>(cp));
  return buffer;
}

// Long JavaScript General_Category names PCRE2 only knows by their short form.
std::string_view shortCategory(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"Letter", "L"}, {"Cased_Letter", "L&"}, {"LC", "L&"}, {"Uppercase_Letter", "Lu"},
      {"Lowercase_Letter", "Ll"}, {"Titlecase_Letter", "Lt"}, {"Modifier_Letter", "Lm"},
      {"Other_Letter", "Lo"}, {"Mark", "M"}, {"Combining_Mark", "M"},
      {"Nonspacing_Mark", "Mn"}, {"Spacing_Mark", "Mc"}, {"Enclosing_Mark", "Me"},
      {"Number", "N"}, {"Decimal_Number", "Nd"}, {"digit", "Nd"}, {"Letter_Number", "Nl"},
      {"Other_Number", "No"}, {"Punctuation", "P"}, {"punct", "P"},
      {"Connector_Punctuation", "Pc"}, {"Dash_Punctuation", "Pd"},
      {"Open_Punctuation", "Ps"}, {"Close_Punctuation", "Pe"},
      {"Initial_Punctuation", "Pi"}, {"Final_Punctuation", "Pf"},
      {"Other_Punctuation", "Po"}, {"Symbol", "S"}, {"Math_Symbol", "Sm"},
      {"Currency_Symbol", "Sc"}, {"Modifier_Symbol", "Sk"}, {"Other_Symbol", "So"},
      {"Separator", "Z"}, {"Space_Separator", "Zs"}, {"Line_Separator", "Zl"},
      {"Paragraph_Separator", "Zp"}, {"Other", "C"}, {"Control", "Cc"}, {"cntrl", "Cc"},
      {"Format", "Cf"}, {"Surrogate", "Cs"}, {"Private_Use", "Co"}, {"Unassigned", "Cn"},
  };
  for (const auto& [longName, shortName] : kNames) {
    if (name == longName) return shortName;
  }
  return name;
}

// Rewrites a JavaScript pattern into PCRE2 syntax with the same meaning.
class Translator {
 public:
  Translator(std::string_view source, const CompiledRegExp& re)
      : src_(source), unicode_(re.unicode), multiline_(re.multiline), dotAll_(re.dotAll) {}

  std::string run() {
    countGroups();
    while (pos_ < src_.size()) {
      const char c = src_[pos_++];
      switch (c) {
        case '\\': atomEscape(); break;
        case '[': characterClass(); break;
        case '.':
          if (dotAll_) {
            out_.push_back('.');
          } else {
            out_.append(kNotLineTerminator);
          }
          break;
        case '^':
          out_.append(multiline_ ? "(?<![^\\n\\r\\x{2028}\\x{2029}])" : "^");
          break;
        case '$':
          out_.append(multiline_ ? "(?![^\\n\\r\\x{2028}\\x{2029}])" : "$");
          break;
        default: out_.push_back(c);
      }
    }
    return std::move(out_);
  }

 private:
  struct ClassItem {
    enum Kind { kChar, kSet, kNegatedSet } kind = kChar;
    char32_t cp = 0;
    std::string set;      // class members for kSet / kNegatedSet
    bool dash = false;    // an unescaped '-' (a range operator candidate)
  };

  [[noreturn]] void fail(const std::string& what) const { throw FormatException(what); }

  void countGroups() {
    bool inClass = false;
    for (std::size_t i = 0; i < src_.size(); ++i) {
      const char c = src_[i];
      if (c == '\\') {
        ++i;
      } else if (inClass) {
        if (c == ']') inClass = false;
      } else if (c == '[') {
        inClass = true;
      } else if (c == '(') {
        if (i + 1 < src_.size() && src_[i + 1] == '?') {
          if (i + 3 < src_.size() && src_[i + 2] == '<' && src_[i + 3] != '=' &&
              src_[i + 3] != '!') {
            ++groupCount_;
            hasNamedGroups_ = true;
          }
        } else {
          ++groupCount_;
        }
      }
    }
  }

  bool peek(char c) const { return pos_ < src_.size() && src_[pos_] == c; }

  // Reads \uXXXX (the "\u" already consumed) or, in unicode mode, \u{X...}; combines an
  // escaped surrogate pair. nullopt (nothing consumed) when it is not a valid escape.
  std::optional<char32_t> unicodeEscape() {
    if (unicode_ && peek('{')) {
      std::size_t i = pos_ + 1;
      char32_t cp = 0;
      while (i < src_.size() && isHex(src_[i])) {
        cp = cp * 16 + static_cast<char32_t>(hexValue(src_[i]));
        if (cp > 0x10FFFF) fail("Invalid Unicode escape");
        ++i;
      }
      if (i == pos_ + 1 || i >= src_.size() || src_[i] != '}') fail("Invalid Unicode escape");
      pos_ = i + 1;
      return cp;
    }
    const auto four = [&](std::size_t at) -> std::optional<char32_t> {
      if (at + 4 > src_.size()) return std::nullopt;
      char32_t v = 0;
      for (std::size_t i = at; i < at + 4; ++i) {
        if (!isHex(src_[i])) return std::nullopt;
        v = v * 16 + static_cast<char32_t>(hexValue(src_[i]));
      }
      return v;
    };
    auto unit = four(pos_);
    if (!unit) return std::nullopt;
    pos_ += 4;
    if (*unit >= 0xD800 && *unit <= 0xDBFF && pos_ + 1 < src_.size() && src_[pos_] == '\\' &&
        src_[pos_ + 1] == 'u') {
      if (auto low = four(pos_ + 2); low && *low >= 0xDC00 && *low <= 0xDFFF) {
        pos_ += 6;
        return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
      }
    }
    return unit;
  }

  // \p{...} / \P{...} content (after the letter) in PCRE2 form.
  std::string propertyEscape(char letter) {
    if (!peek('{')) fail("Invalid property name");
    const std::size_t close = src_.find('}', pos_);
    if (close == std::string_view::npos) fail("Invalid property name");
    std::string_view body = src_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    std::string name;
    if (const auto eq = body.find('='); eq != std::string_view::npos) {
      const std::string_view key = body.substr(0, eq);
      const std::string_view value = body.substr(eq + 1);
      if (key == "General_Category" || key == "gc") {
        name = shortCategory(value);
      } else if (key == "Script" || key == "sc") {
        name = "sc:" + std::string(value);
      } else if (key == "Script_Extensions" || key == "scx") {
        name = "scx:" + std::string(value);
      } else {
        fail("Invalid property name");
      }
    } else {
      name = shortCategory(body);
    }
    for (const char c : name) {
      if (!isAsciiAlnum(c) && c != '_' && c != ':' && c != '&') fail("Invalid property name");
    }
    return std::string("\\") + letter + "{" + name + "}";
  }

  // A legacy octal escape (non-unicode mode), first digit at pos_.
  char32_t legacyOctal() {
    char32_t v = 0;
    for (int n = 0; n < 3 && pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '7'; ++n) {
      const char32_t next = v * 8 + static_cast<char32_t>(src_[pos_] - '0');
      if (next > 0377) break;
      v = next;
      ++pos_;
    }
    return v;
  }

  // Escapes shared by atoms and classes that denote one character; `c` is consumed.
  // nullopt when `c` is not such an escape.
  std::optional<char32_t> characterEscape(char c) {
    switch (c) {
      case 'n': return U'\n';
      case 'r': return U'\r';
      case 't': return U'\t';
      case 'f': return U'\f';
      case 'v': return U'\v';
      case 'x':
        if (pos_ + 1 < src_.size() && isHex(src_[pos_]) && isHex(src_[pos_ + 1])) {
          const char32_t v = static_cast<char32_t>(hexValue(src_[pos_]) * 16 + hexValue(src_[pos_ + 1]));
          pos_ += 2;
          return v;
        }
        if (unicode_) fail("Invalid escape");
        return U'x';
      case 'u':
        if (auto cp = unicodeEscape()) return cp;
        if (unicode_) fail("Invalid Unicode escape");
        return U'u';
      case 'c':
        if (pos_ < src_.size() && ((src_[pos_] | 0x20) >= 'a' && (src_[pos_] | 0x20) <= 'z')) {
          return static_cast<char32_t>(src_[pos_++] % 32);
        }
        if (unicode_) fail("Invalid unicode escape");
        --pos_;  // a lone "\c" is a backslash; the 'c' is read again as itself
        return U'\\';
      case '0':
        if (pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '9') {
          if (unicode_) fail("Invalid decimal escape");
          --pos_;
          return legacyOctal();
        }
        return U'\0';
      default: return std::nullopt;
    }
  }

  // A non-ASCII or punctuation character after a backslash stands for itself.
  char32_t identityEscape(char c) {
    if (isAsciiAlnum(c) || c == '_') {
      if (unicode_) fail("Invalid escape");
      return static_cast<unsigned char>(c);
    }
    --pos_;
    return nextCodePoint(src_, pos_);
  }

  void emitAtomChar(char32_t cp) {
    if (isSurrogate(cp)) {
      out_.append("(?!)");  // a lone surrogate never occurs in UTF-8 text
    } else {
      out_.append(hexEscape(cp));
    }
  }

  void atomEscape() {
    if (pos_ >= src_.size()) fail("\\ at end of pattern");
    const char c = src_[pos_++];
    switch (c) {
      case 'd': case 'D': case 'w': case 'W': case 'b': case 'B':
        out_.push_back('\\');
        out_.push_back(c);
        return;
      case 's':
        out_.append("[").append(kSpaceMembers).append("]");
        return;
      case 'S':
        out_.append("[^").append(kSpaceMembers).append("]");
        return;
      case 'p': case 'P':
        if (unicode_) {
          out_.append(propertyEscape(c));
          return;
        }
        break;
      case 'k':
        if (unicode_ || hasNamedGroups_) {
          const std::size_t close = src_.find('>', pos_);
          if (!peek('<') || close == std::string_view::npos) fail("Invalid named reference");
          out_.append("\\k").append(src_.substr(pos_, close + 1 - pos_));
          pos_ = close + 1;
          return;
        }
        break;
      default:
        if (c >= '1' && c <= '9') {
          const std::size_t digitsStart = pos_ - 1;
          std::size_t n = 0;
          std::size_t i = digitsStart;
          while (i < src_.size() && src_[i] >= '0' && src_[i] <= '9' && n <= groupCount_) {
            n = n * 10 + static_cast<std::size_t>(src_[i] - '0');
            ++i;
          }
          if (n <= groupCount_) {
            pos_ = i;
            out_.append("\\g{").append(std::to_string(n)).append("}");
            return;
          }
          if (unicode_) fail("Invalid escape");
          pos_ = digitsStart;
          if (c <= '7') {
            emitAtomChar(legacyOctal());
          } else {
            out_.push_back(src_[pos_++]);  // \8 and \9 are the digits themselves
          }
          return;
        }
    }
    if (auto cp = characterEscape(c)) {
      emitAtomChar(*cp);
      return;
    }
    emitAtomChar(identityEscape(c));
  }

  ClassItem classEscape() {
    if (pos_ >= src_.size()) fail("\\ at end of pattern");
    const char c = src_[pos_++];
    ClassItem item;
    switch (c) {
      case 'd': case 'D': case 'w': case 'W':
        item.kind = ClassItem::kSet;
        item.set = std::string("\\") + c;
        return item;
      case 's':
        item.kind = ClassItem::kSet;
        item.set = kSpaceMembers;
        return item;
      case 'S':
        item.kind = ClassItem::kNegatedSet;
        item.set = kSpaceMembers;
        return item;
      case 'b':
        item.cp = U'\b';
        return item;
      case '-':
        item.cp = U'-';
        return item;
      case 'p': case 'P':
        if (unicode_) {
          item.kind = ClassItem::kSet;
          item.set = propertyEscape(c);
          return item;
        }
        break;
      default:
        if (c >= '1' && c <= '9') {
          if (unicode_) fail("Invalid class escape");
          --pos_;
          item.cp = c <= '7' ? legacyOctal() : static_cast<char32_t>(src_[pos_++]);
          return item;
        }
    }
    if (auto cp = characterEscape(c)) {
      item.cp = *cp;
    } else {
      item.cp = identityEscape(c);
    }
    return item;
  }

  static void appendRange(std::string& members, char32_t lo, char32_t hi) {
    // Surrogate code points never occur in UTF-8 text and PCRE2 rejects them.
    const auto appendPart = [&](char32_t a, char32_t b) {
      if (a > b) return;
      members.append(hexEscape(a));
      if (b != a) members.append("-").append(hexEscape(b));
    };
    if (hi < 0xD800 || lo > 0xDFFF) {
      appendPart(lo, hi);
    } else {
      if (lo < 0xD800) appendPart(lo, 0xD7FF);
      if (hi > 0xDFFF) appendPart(0xE000, hi);
    }
  }

  void characterClass() {
    const bool negated = peek('^');
    if (negated) ++pos_;
    std::vector<ClassItem> items;
    for (;;) {
      if (pos_ >= src_.size()) fail("missing terminating ] for character class");
      const char c = src_[pos_];
      if (c == ']') {
        ++pos_;
        break;
      }
      if (c == '\\') {
        ++pos_;
        items.push_back(classEscape());
      } else {
        ClassItem item;
        item.cp = nextCodePoint(src_, pos_);
        item.dash = c == '-';
        items.push_back(std::move(item));
      }
    }

    std::string members;
    std::vector<std::string> negatedSets;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ClassItem& item = items[i];
      if (item.kind == ClassItem::kSet) {
        members.append(item.set);
        continue;
      }
      if (item.kind == ClassItem::kNegatedSet) {
        negatedSets.push_back(item.set);
        continue;
      }
      if (i + 2 < items.size() && items[i + 1].dash && items[i + 2].kind == ClassItem::kChar) {
        if (item.cp > items[i + 2].cp) fail("Range out of order in character class");
        appendRange(members, item.cp, items[i + 2].cp);
        i += 2;
        continue;
      }
      appendRange(members, item.cp, item.cp);
    }

    if (negatedSets.empty()) {
      // PCRE2_ALLOW_EMPTY_CLASS gives "[]" and "[^]" their JavaScript meaning.
      out_.append(negated ? "[^" : "[").append(members).append("]");
      return;
    }
    // A negated escape (\S) inside a class: the class is an alternation of its parts.
    std::string alternation;
    if (!members.empty()) alternation.append("[").append(members).append("]");
    for (const std::string& set : negatedSets) {
      if (!alternation.empty()) alternation.push_back('|');
      alternation.append("[^").append(set).append("]");
    }
    if (negated) {
      out_.append("(?:(?!").append(alternation).append(")(?s:.))");
    } else {
      out_.append("(?:").append(alternation).append(")");
    }
  }

  std::string_view src_;
  bool unicode_, multiline_, dotAll_;
  std::size_t pos_ = 0;
  std::size_t groupCount_ = 0;
  bool hasNamedGroups_ = false;
  std::string out_;
};

std::shared_ptr<const CompiledRegExp> compile(std::string_view pattern, std::string_view flags) {
  auto re = std::make_shared<CompiledRegExp>();
  re->source = pattern;
  re->flags = flags;
  bool hasIndices = false;
  for (const char f : flags) {
    bool* flag = nullptr;
    switch (f) {
      case 'd': flag = &hasIndices; break;
      case 'g': flag = &re->global; break;
      case 'i': flag = &re->ignoreCase; break;
      case 'm': flag = &re->multiline; break;
      case 's': flag = &re->dotAll; break;
      case 'u': flag = &re->unicode; break;
      case 'y': flag = &re->sticky; break;
    }
    if (flag == nullptr || *flag) {
      throw FormatException("Invalid regular expression flags '" + std::string(flags) + "'");
    }
    *flag = true;
  }

  const std::string prefix = "Invalid regular expression: /" + re->source + "/" + re->flags + ": ";
  std::string translated;
  try {
    translated = Translator(pattern, *re).run();
  } catch (const FormatException& e) {
    throw FormatException(prefix + e.what());
  }

  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALLOW_EMPTY_CLASS |
                     PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY | PCRE2_NO_UTF_CHECK;
  if (re->ignoreCase) options |= PCRE2_CASELESS;
  if (re->dotAll) options |= PCRE2_DOTALL;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  re->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
                           options & ~PCRE2_NO_UTF_CHECK, &error, &errorOffset, nullptr);
  if (re->code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw FormatException(prefix + reinterpret_cast<const char*>(message));
  }

  uint32_t captures = 0;
  pcre2_pattern_info(re->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  re->groupCount = captures;
  uint32_t nameCount = 0, entrySize = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(re->code, PCRE2_INFO_NAMECOUNT, &nameCount);
  pcre2_pattern_info(re->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
  pcre2_pattern_info(re->code, PCRE2_INFO_NAMETABLE, &table);
  for (uint32_t i = 0; i < nameCount; ++i) {
    const PCRE2_SPTR entry = table + i * entrySize;
    const std::size_t index = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
    re->groupNames.emplace_back(reinterpret_cast<const char*>(entry + 2), index);
  }
  std::sort(re->groupNames.begin(), re->groupNames.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  return re;
}

// Process-wide LRU of compiled patterns keyed by flags and source.
class RegExpCache {
 public:
  std::shared_ptr<const CompiledRegExp> get(std::string_view pattern, std::string_view flags) {
    std::string key;
    key.reserve(flags.size() + 1 + pattern.size());
    key.append(flags).push_back('/');
    key.append(pattern);
    {
      std::lock_guard lock(mutex_);
      if (auto it = index_.find(key); it != index_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
      }
    }
    auto compiled = compile(pattern, flags);  // may throw; failures are not cached
    std::lock_guard lock(mutex_);
    if (index_.count(key) == 0) {
      order_.emplace_front(key, compiled);
      index_.emplace(std::move(key), order_.begin());
      if (order_.size() > kCacheCapacity) {
        index_.erase(order_.back().first);
        order_.pop_back();
      }
    }
    return compiled;
  }

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const CompiledRegExp>>;
  std::mutex mutex_;
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

RegExpCache& cache() {
  static RegExpCache* instance = new RegExpCache;  // never destroyed: used until exit
  return *instance;
}

struct MatchData {
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
    if (data == nullptr) throw std::bad_alloc();
  }
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

std::optional<RegExpMatch> matchAt(const CompiledRegExp& re, MatchData& md,
                                   std::string_view input, std::size_t start, bool anchored) {
  if (start > input.size()) return std::nullopt;
  const int rc = pcre2_match(re.code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(),
                             start, anchored ? PCRE2_ANCHORED : 0, md.data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    throw std::runtime_error("RegExp /" + re.source + "/: " +
                             reinterpret_cast<const char*>(message));
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(md.data);
  RegExpMatch m;
  m.start = ovector[0];
  m.end = ovector[1];
  m.groups.reserve(re.groupCount + 1);
  for (std::size_t i = 0; i <= re.groupCount; ++i) {
    if (static_cast<int>(i) < rc && ovector[2 * i] != PCRE2_UNSET) {
      m.groups.emplace_back(input.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]));
    } else {
      m.groups.emplace_back(std::nullopt);
    }
  }
  m.groupNames = re.groupNames;
  return m;
}

// The index after an empty match at `i`: one code point on.
std::size_t advance(std::string_view input, std::size_t i) {
  if (i >= input.size()) return i + 1;
  nextCodePoint(input, i);
  return i;
}

void appendSubstitution(std::string& out, std::string_view replacement, const RegExpMatch& m,
                        std::string_view input) {
  const std::size_t groups = m.groupCount();
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    if (c != '$' || i + 1 == replacement.size()) {
      out.push_back(c);
      continue;
    }
    const char next = replacement[i + 1];
    if (next == '$') {
      out.push_back('$');
      ++i;
    } else if (next == '&') {
      out.append(m.text());
      ++i;
    } else if (next == '`') {
      out.append(input.substr(0, m.start));
      ++i;
    } else if (next == '\'') {
      out.append(input.substr(std::min(m.end, input.size())));
      ++i;
    } else if (next >= '0' && next <= '9') {
      const std::size_t one = static_cast<std::size_t>(next - '0');
      const bool hasTwo = i + 2 < replacement.size() && replacement[i + 2] >= '0' &&
                          replacement[i + 2] <= '9';
      const std::size_t two = hasTwo ? one * 10 + static_cast<std::size_t>(replacement[i + 2] - '0') : 0;
      if (hasTwo && two >= 1 && two <= groups) {
        if (m.groups[two]) out.append(*m.groups[two]);
        i += 2;
      } else if (one >= 1 && one <= groups) {
        if (m.groups[one]) out.append(*m.groups[one]);
        i += 1;
      } else {
        out.push_back('$');
      }
    } else if (next == '<' && !m.groupNames.empty()) {
      const std::size_t close = replacement.find('>', i + 2);
      if (close == std::string_view::npos) {
        out.push_back('$');
        continue;
      }
      if (auto value = m.namedGroup(replacement.substr(i + 2, close - i - 2))) out.append(*value);
      i = close;
    } else {
      out.push_back('$');
    }
  }
}

std::string replaceMatches(std::string_view input, const std::vector<RegExpMatch>& matches,
                           const std::function<void(std::string&, const RegExpMatch&)>& emit) {
  std::string out;
  out.reserve(input.size());
  std::size_t copied = 0;
  for (const RegExpMatch& m : matches) {
    out.append(input.substr(copied, m.start - copied));
    emit(out, m);
    copied = m.end;
  }
  out.append(input.substr(std::min(copied, input.size())));
  return out;
}

}  // namespace

std::optional<std::string> RegExpMatch::group(std::size_t index) const {
  if (index >= groups.size()) return std::nullopt;
  return groups[index];
}

std::optional<std::string> RegExpMatch::namedGroup(std::string_view name) const {
  for (const auto& [groupName, index] : groupNames) {
    if (groupName == name) return group(index);
  }
  return std::nullopt;
}

RegExp::RegExp(std::string_view pattern, std::string_view flags)
    : compiled_(cache().get(pattern, flags)) {}

const std::string& RegExp::source() const { return compiled_->source; }
const std::string& RegExp::flags() const { return compiled_->flags; }
bool RegExp::global() const { return compiled_->global; }
bool RegExp::ignoreCase() const { return compiled_->ignoreCase; }
bool RegExp::multiline() const { return compiled_->multiline; }
bool RegExp::dotAll() const { return compiled_->dotAll; }
bool RegExp::unicode() const { return compiled_->unicode; }
bool RegExp::sticky() const { return compiled_->sticky; }

bool RegExp::test(std::string_view input) const { return firstMatch(input).has_value(); }

std::optional<RegExpMatch> RegExp::firstMatch(std::string_view input, std::size_t start) const {
  MatchData md(compiled_->code);
  return matchAt(*compiled_, md, input, start, compiled_->sticky);
}

std::vector<RegExpMatch> RegExp::allMatches(std::string_view input, std::size_t start) const {
  std::vector<RegExpMatch> matches;
  MatchData md(compiled_->code);
  std::size_t next = start;
  while (auto m = matchAt(*compiled_, md, input, next, compiled_->sticky)) {
    next = m->end == m->start ? advance(input, m->end) : m->end;
    matches.push_back(std::move(*m));
  }
  return matches;
}

std::string RegExp::replaceFirst(std::string_view input, std::string_view replacement) const {
  std::vector<RegExpMatch> matches;
  if (auto m = firstMatch(input)) matches.push_back(std::move(*m));
  return replaceMatches(input, matches, [&](std::string& out, const RegExpMatch& m) {
    appendSubstitution(out, replacement, m, input);
  });
}

std::string RegExp::replaceAll(std::string_view input, std::string_view replacement) const {
  return replaceMatches(input, allMatches(input), [&](std::string& out, const RegExpMatch& m) {
    appendSubstitution(out, replacement, m, input);
  });
}

std::string RegExp::replaceFirst(std::string_view input, const Replacer& replace) const {
  std::vector<RegExpMatch> matches;
  if (auto m = firstMatch(input)) matches.push_back(std::move(*m));
  return replaceMatches(input, matches,
                        [&](std::string& out, const RegExpMatch& m) { out.append(replace(m)); });
}

std::string RegExp::replaceAll(std::string_view input, const Replacer& replace) const {
  return replaceMatches(input, allMatches(input),
                        [&](std::string& out, const RegExpMatch& m) { out.append(replace(m)); });
}

std::vector<std::string> RegExp::split(std::string_view input, std::size_t limit) const {
  std::vector<std::string> parts;
  if (limit == 0) return parts;
  MatchData md(compiled_->code);
  if (input.empty()) {
    if (!matchAt(*compiled_, md, input, 0, true)) parts.emplace_back();
    return parts;
  }
  std::size_t p = 0;  // start of the current piece
  std::size_t q = 0;  // where the next search starts
  while (q < input.size()) {
    auto m = matchAt(*compiled_, md, input, q, false);
    if (!m || m->start >= input.size()) break;
    if (m->end == p) {  // an empty match where the piece starts splits nothing
      q = advance(input, m->start);
      continue;
    }
    parts.emplace_back(input.substr(p, m->start - p));
    if (parts.size() == limit) return parts;
    for (std::size_t i = 1; i < m->groups.size(); ++i) {
      parts.push_back(m->groups[i].value_or(std::string()));
      if (parts.size() == limit) return parts;
    }
    p = m->end;
    q = p;
  }
  parts.emplace_back(input.substr(p));
  return parts;
}

}  // namespace ui
