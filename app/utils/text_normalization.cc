#include "app/utils/text_normalization.h"

#include <unicode/unorm2.h>

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

bool isAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 128) return false;
  }
  return true;
}

const std::unordered_map<char16_t, std::u16string>& folds() {
  static const std::unordered_map<char16_t, std::u16string> table = [] {
    std::unordered_map<char16_t, std::u16string> map;
    const std::array<std::pair<char16_t, std::u16string>, 4> ligatures = {{
        {u'ß', u"ss"}, {u'æ', u"ae"}, {u'œ', u"oe"}, {u'þ', u"th"}}};
    for (const auto& [from, to] : ligatures) map[from] = to;
    for (char16_t c = u'A'; c <= u'Z'; ++c) map[c] = std::u16string(1, static_cast<char16_t>(c + 32));
    static const char* const kGroups[] = {
        "aÀÁÂÃÄÅàáâãäåĀāĂăĄąƏǍǎǞǟǠǡǺǻȀȁȂȃȦȧəḀḁẠạẢảẤấẦầẨẩẪẫẬậẮắẰằẲẳẴẵẶặ",
        "bḂḃḄḅḆḇ",
        "cÇçĆćĈĉĊċČčḈḉ",
        "dÐðĎďĐđḊḋḌḍḎḏḐḑḒḓ",
        "eÈÉÊËèéêëĒēĔĕĖėĘęĚěȄȅȆȇȨȩḔḕḖḗḘḙḚḛḜḝẸẹẺẻẼẽẾếỀềỂểỄễỆệ",
        "fƑƒḞḟ",
        "gĜĝĞğĠġĢģǦǧǴǵḠḡ",
        "hĤĥĦħȞȟḢḣḤḥḦḧḨḩḪḫẖ",
        "iÌÍÎÏìíîïĨĩĪīĬĭĮįİıǏǐȈȉȊȋḬḭḮḯỈỉỊị",
        "jĴĵǰ",
        "kĶķǨǩḰḱḲḳḴḵ",
        "lĹĺĻļĽľĿŀŁłḶḷḸḹḺḻḼḽ",
        "mḾḿṀṁṂṃ",
        "nÑñŃńŅņŇňŊŋǸǹṄṅṆṇṈṉṊṋ",
        "oÒÓÔÕÖØòóôõöøŌōŎŏŐőƠơǑǒǪǫǬǭǾǿȌȍȎȏȪȫȬȭȮȯȰȱṌṍṎṏṐṑṒṓỌọỎỏỐốỒồỔổỖỗỘộỚớỜờỞởỠỡỢợ",
        "pṔṕṖṗ",
        "rŔŕŖŗŘřȐȑȒȓṘṙṚṛṜṝṞṟ",
        "sŚśŜŝŞşŠšſȘșṠṡṢṣṤṥṦṧṨṩẛ",
        "tŢţŤťŦŧȚțṪṫṬṭṮṯṰṱẗ",
        "uÙÚÛÜùúûüŨũŪūŬŭŮůŰűŲųƯưǓǔǕǖǗǘǙǚǛǜȔȕȖȗṲṳṴṵṶṷṸṹṺṻỤụỦủỨứỪừỬửỮữỰự",
        "vṼṽṾṿ",
        "wŴŵẀẁẂẃẄẅẆẇẈẉẘ",
        "xẊẋẌẍ",
        "yÝýÿŶŷŸȲȳẎẏẙỲỳỴỵỶỷỸỹ",
        "zŹźŻżŽžẐẑẒẓẔẕ",
        "æÆǢǣǼǽ",
        "œŒ",
        "þÞ",
        "ßẞ",
    };
    for (const char* group : kGroups) {
      const std::u16string units = ui::utf8ToUtf16(group);
      auto ligature = map.find(units[0]);
      const std::u16string base =
          ligature != map.end() && units[0] >= 128 ? ligature->second : std::u16string(1, units[0]);
      for (std::size_t i = 1; i < units.size(); ++i) map[units[i]] = base;
    }
    for (char16_t c = 0x300; c <= 0x36F; ++c) map[c] = std::u16string();
    return map;
  }();
  return table;
}

const UNormalizer2* normalizerFor(UnicodeNormalizationForm form) {
  UErrorCode status = U_ZERO_ERROR;
  switch (form) {
    case UnicodeNormalizationForm::nfc: return unorm2_getNFCInstance(&status);
    case UnicodeNormalizationForm::nfd: return unorm2_getNFDInstance(&status);
    case UnicodeNormalizationForm::nfkc: return unorm2_getNFKCInstance(&status);
    case UnicodeNormalizationForm::nfkd: return unorm2_getNFKDInstance(&status);
  }
  return nullptr;
}

struct Shortcut {
  const char* key;
  const char* emoji;
};

constexpr Shortcut kShortcuts[] = {
    {":)", "\U0001F642"},  {":-)", "\U0001F642"}, {":(", "\U0001F641"}, {":-(", "\U0001F641"},
    {";)", "\U0001F609"},  {";-)", "\U0001F609"}, {":D", "\U0001F603"}, {":-D", "\U0001F603"},
    {":P", "\U0001F61B"},  {":p", "\U0001F61B"},  {":-P", "\U0001F61B"}, {":-p", "\U0001F61B"},
    {":O", "\U0001F62E"},  {":o", "\U0001F62E"},  {":-O", "\U0001F62E"}, {":-o", "\U0001F62E"},
    {":'(", "\U0001F622"}, {"<3", "\u2764\uFE0F"}, {"</3", "\U0001F494"},
};

const ui::RegExp& shortcutPattern() {
  static const ui::RegExp pattern = [] {
    std::string alternation;
    for (const Shortcut& s : kShortcuts) {
      if (!alternation.empty()) alternation += '|';
      for (const char* c = s.key; *c; ++c) {
        if (std::string_view("\\^$.|?*+()[]{}/").find(*c) != std::string_view::npos) alternation += '\\';
        alternation += *c;
      }
    }
    return ui::RegExp("(^|\\s)(" + alternation + ")(?=\\s|$|[.!?,])");
  }();
  return pattern;
}

const char* emojiOf(std::string_view key) {
  for (const Shortcut& s : kShortcuts) {
    if (key == s.key) return s.emoji;
  }
  return "";
}

}  // namespace

std::string unicodeNormalize(std::string_view text, UnicodeNormalizationForm form) {
  if (text.empty() || isAscii(text)) return std::string(text);
  const UNormalizer2* normalizer = normalizerFor(form);
  const std::u16string source = ui::utf8ToUtf16(text);
  UErrorCode status = U_ZERO_ERROR;
  std::u16string out(source.size() * 3 + 16, u'\0');
  int32_t length = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(source.data()),
                                    static_cast<int32_t>(source.size()),
                                    reinterpret_cast<UChar*>(out.data()),
                                    static_cast<int32_t>(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.assign(static_cast<std::size_t>(length), u'\0');
    length = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(source.data()),
                              static_cast<int32_t>(source.size()),
                              reinterpret_cast<UChar*>(out.data()), length, &status);
  }
  if (U_FAILURE(status) || !normalizer) return std::string(text);
  out.resize(static_cast<std::size_t>(length));
  return ui::utf16ToUtf8(out);
}

std::string nfd(std::string_view text) { return unicodeNormalize(text, UnicodeNormalizationForm::nfd); }

std::string foldForNameSearch(std::string_view text) {
  const auto& table = folds();
  const std::u16string units = ui::utf8ToUtf16(text);
  std::size_t first = 0;
  while (first < units.size() && !table.count(units[first])) ++first;
  if (first == units.size()) return std::string(text);
  std::u16string out = units.substr(0, first);
  for (std::size_t i = first; i < units.size(); ++i) {
    auto it = table.find(units[i]);
    if (it == table.end()) {
      out += units[i];
    } else {
      out += it->second;
    }
  }
  return ui::utf16ToUtf8(out);
}

std::optional<TextReplacement> emoticonEdit(std::string_view before, std::size_t editStart,
                                            std::size_t replacedLength, std::string_view inserted) {
  if (inserted.empty()) return std::nullopt;
  const std::u16string text = ui::utf8ToUtf16(before);
  editStart = std::min(editStart, text.size());
  replacedLength = std::min(replacedLength, text.size() - editStart);
  const std::size_t windowStart = editStart >= 4 ? editStart - 4 : 0;
  const std::u16string windowBefore = text.substr(windowStart, editStart - windowStart);
  std::u16string after;
  const std::size_t afterAt = editStart + replacedLength;
  if (afterAt < text.size()) {
    const bool pair = afterAt + 1 < text.size() && text[afterAt] >= 0xD800 && text[afterAt] <= 0xDBFF;
    after = text.substr(afterAt, pair ? 2 : 1);
  }
  const std::u16string candidate = windowBefore + ui::utf8ToUtf16(inserted);
  const std::string searched = ui::utf16ToUtf8(candidate + after);

  const std::size_t beforeEnd = windowBefore.size();
  const std::size_t candidateEnd = candidate.size();
  std::string result;
  std::size_t copied = 0;
  bool replaced = false;
  for (const ui::RegExpMatch& match : shortcutPattern().allMatches(searched)) {
    const std::size_t end16 = ui::utf16Length(std::string_view(searched).substr(0, match.end));
    if (end16 <= beforeEnd || end16 > candidateEnd) continue;
    const std::string lead = match.group(1).value_or("");
    if (match.start == 0 && lead.empty() && windowStart > 0 &&
        !ui::isJsWhitespace(text[windowStart - 1])) {
      continue;
    }
    result.append(searched, copied, match.start - copied);
    result += lead;
    result += emojiOf(*match.group(2));
    copied = match.end;
    replaced = true;
  }
  if (!replaced) return std::nullopt;
  result.append(searched, copied, std::string::npos);
  std::u16string result16 = ui::utf8ToUtf16(result);
  result16.resize(result16.size() - after.size());
  std::size_t shared = 0;
  while (shared < result16.size() && shared < windowBefore.size() &&
         result16[shared] == windowBefore[shared]) {
    ++shared;
  }
  TextReplacement replacement;
  replacement.start = windowStart + shared;
  replacement.length = editStart + replacedLength - replacement.start;
  replacement.text = ui::utf16ToUtf8(result16.substr(shared));
  return replacement;
}

}  // namespace hf
