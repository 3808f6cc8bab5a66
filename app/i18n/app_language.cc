#include "app/i18n/app_language.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "toolkit/foundation/check.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

struct LanguageRow {
  AppLanguage language;
  const char* name;
  const char* tag;
  LanguageDefinition definition;
  ToolkitLocale toolkit;
  const char* apiName;
};

const std::vector<LanguageRow>& rows() {
  using L = AppLanguage;
  static const std::vector<LanguageRow> table = {
      {L::en, "en", "en", {"English", "en-US", true, false}, {"en", "", ""}, "English"},
      {L::it, "it", "it", {"Italiano", "it-IT", true, false}, {"it", "", ""}, "Italian"},
      {L::es, "es", "es", {"Español", "es", true, false}, {"es", "", ""}, "Spanish"},
      {L::fr, "fr", "fr", {"Français", "fr-FR", true, false}, {"fr", "", ""}, "French"},
      {L::de, "de", "de", {"Deutsch", "de-DE", true, false}, {"de", "", ""}, "German"},
      {L::pt, "pt", "pt", {"Português (Brasil)", "pt-BR", true, false}, {"pt", "", "BR"},
       "Portuguese"},
      {L::ru, "ru", "ru", {"Русский", "ru-RU", false, false}, {"ru", "", ""}, "Russian"},
      {L::tr, "tr", "tr", {"Türkçe", "tr-TR", true, false}, {"tr", "", ""}, "Turkish"},
      {L::zh, "zh", "zh", {"简体中文", "zh-CN", false, false}, {"zh", "Hans", ""}, "Chinese"},
      {L::zhHant, "zhHant", "zh-Hant", {"繁體中文", "zh-TW", false, false}, {"zh", "Hant", "TW"},
       "TraditionalChinese"},
      {L::ja, "ja", "ja", {"日本語", "ja-JP", false, false}, {"ja", "", ""}, "Japanese"},
      {L::fil, "fil", "fil", {"Filipino", "fil-PH", true, false}, {"fil", "", ""}, "Filipino"},
      {L::id, "id", "id", {"Bahasa Indonesia", "id-ID", true, false}, {"id", "", ""},
       "Indonesian"},
      {L::el, "el", "el", {"Ελληνικά", "el-GR", false, false}, {"el", "", ""}, "Greek"},
      {L::sr, "sr", "sr", {"Srpski", "sr-Latn-RS", true, false}, {"sr", "Latn", ""}, "Serbian"},
      {L::hr, "hr", "hr", {"Hrvatski", "hr-HR", true, false}, {"hr", "", ""}, "Croatian"},
      {L::sl, "sl", "sl", {"Slovenščina", "sl-SI", true, false}, {"sl", "", ""}, "Slovenian"},
      {L::lt, "lt", "lt", {"Lietuvių", "lt-LT", true, false}, {"lt", "", ""}, "Lithuanian"},
      {L::lv, "lv", "lv", {"Latviešu", "lv-LV", true, false}, {"lv", "", ""}, "Latvian"},
      {L::et, "et", "et", {"Eesti", "et-EE", true, false}, {"et", "", ""}, "Estonian"},
      {L::pl, "pl", "pl", {"Polski", "pl-PL", true, false}, {"pl", "", ""}, "Polish"},
      {L::he, "he", "he", {"עברית", "he-IL", false, true}, {"he", "", ""}, "Hebrew"},
      {L::bg, "bg", "bg", {"Български", "bg-BG", false, false}, {"bg", "", ""}, "Bulgarian"},
      {L::ro, "ro", "ro", {"Română", "ro-RO", false, false}, {"ro", "", ""}, "Romanian"},
      {L::uk, "uk", "uk", {"Українська", "uk-UA", false, false}, {"uk", "", ""}, "Ukrainian"},
      {L::cs, "cs", "cs", {"Čeština", "cs-CZ", true, false}, {"cs", "", ""}, "Czech"},
      {L::sk, "sk", "sk", {"Slovenčina", "sk-SK", true, false}, {"sk", "", ""}, "Slovak"},
      {L::hu, "hu", "hu", {"Magyar", "hu-HU", true, false}, {"hu", "", ""}, "Hungarian"},
      {L::nl, "nl", "nl", {"Nederlands", "nl-NL", true, false}, {"nl", "", ""}, "Dutch"},
      {L::fi, "fi", "fi", {"Suomi", "fi-FI", true, false}, {"fi", "", ""}, "Finnish"},
      {L::sv, "sv", "sv", {"Svenska", "sv-SE", true, false}, {"sv", "", ""}, "Swedish"},
      {L::bs, "bs", "bs", {"Bosanski", "bs-Latn-BA", true, false}, {"bs", "", ""}, "Bosnian"},
      {L::mk, "mk", "mk", {"Македонски", "mk-MK", false, false}, {"mk", "", ""}, "Macedonian"},
      {L::sq, "sq", "sq", {"Shqip", "sq-AL", true, false}, {"sq", "", ""}, "Albanian"},
      {L::ca, "ca", "ca", {"Català", "ca-ES", true, false}, {"ca", "", ""}, "Catalan"},
      {L::da, "da", "da", {"Dansk", "da-DK", true, false}, {"da", "", ""}, "Danish"},
      {L::deAt, "deAt", "de-AT", {"Deutsch (Österreich)", "de-AT", true, false}, {"de", "", "AT"},
       "AustrianGerman"},
      {L::enGb, "enGb", "en-GB", {"English (UK)", "en-GB", true, false}, {"en", "", "GB"},
       "BritishEnglish"},
      {L::esLatam, "esLatam", "es-419", {"Español (Sudamérica)", "es-419", true, false},
       {"es", "", "419"}, "LatinAmericanSpanish"},
      {L::eu, "eu", "eu", {"Euskara", "eu-ES", true, false}, {"eu", "", ""}, "Basque"},
      {L::gl, "gl", "gl", {"Galego", "gl-ES", true, false}, {"gl", "", ""}, "Galician"},
      {L::nlBe, "nlBe", "nl-BE", {"Nederlands (België)", "nl-BE", true, false}, {"nl", "", "BE"},
       "BelgianDutch"},
      {L::ptPt, "ptPt", "pt-PT", {"Português (Portugal)", "pt-PT", true, false}, {"pt", "", "PT"},
       "EuropeanPortuguese"},
      {L::fa, "fa", "fa", {"فارسی", "fa-IR-u-ca-gregory-nu-latn", false, true}, {"fa", "", ""},
       "Persian"},
      {L::ar, "ar", "ar", {"العربية", "ar-SA-u-ca-gregory-nu-latn", false, true}, {"ar", "", ""},
       "Arabic"},
      {L::ms, "ms", "ms", {"Bahasa Melayu", "ms-MY", true, false}, {"ms", "", ""}, "Malay"},
      {L::isIcelandic, "isIcelandic", "is", {"Íslenska", "is-IS", true, false}, {"is", "", ""},
       "Icelandic"},
      {L::cnr, "cnr", "cnr", {"Crnogorski", "sr-Latn-ME", true, false}, {"sr", "Latn", "ME"},
       "Montenegrin"},
      {L::enBoston, "enBoston", "en-x-hf", {"Bostonian", "en-US", true, false}, {"en", "", "US"},
       "Bostonian"},
      {L::mt, "mt", "mt", {"Malti", "mt-MT", true, false}, {"en", "", "MT"}, "Maltese"},
      {L::hi, "hi", "hi", {"हिन्दी", "hi-IN-u-nu-latn", false, false}, {"hi", "", ""}, "Hindi"},
      {L::az, "az", "az", {"Azərbaycanca", "az-Latn-AZ", false, false}, {"az", "", ""},
       "Azerbaijani"},
      {L::ko, "ko", "ko", {"한국어", "ko-KR", false, false}, {"ko", "", ""}, "Korean"},
      {L::ka, "ka", "ka", {"ქართული", "ka-GE", false, false}, {"ka", "", ""}, "Georgian"},
      {L::nb, "nb", "nb", {"Norsk", "nb-NO", true, false}, {"nb", "", ""}, "Norwegian"},
      {L::hy, "hy", "hy", {"Հայերեն", "hy-AM", false, false}, {"hy", "", ""}, "Armenian"},
      {L::th, "th", "th", {"ไทย", "th-TH-u-ca-gregory", false, false}, {"th", "", ""}, "Thai"},
      {L::vi, "vi", "vi", {"Tiếng Việt", "vi-VN", false, false}, {"vi", "", ""}, "Vietnamese"},
      {L::arOm, "arOm", "ar-OM", {"العربية (عُمان)", "ar-OM-u-ca-gregory-nu-latn", false, true},
       {"ar", "", "OM"}, "OmaniArabic"},
      {L::arMa, "arMa", "ar-MA", {"العربية (المغرب)", "ar-MA-u-ca-gregory-nu-latn", false, true},
       {"ar", "", "MA"}, "MoroccanArabic"},
  };
  return table;
}

const LanguageRow& rowOf(AppLanguage language) {
  const int index = static_cast<int>(language);
  HF_DCHECK(index >= 0 && index < kAppLanguageCount);
  return rows()[static_cast<std::size_t>(index)];
}

struct Strings {
  std::vector<std::string> tags;
  std::vector<std::string> names;
  std::vector<std::string> apiNames;
  std::unordered_map<std::string, AppLanguage> byCode;
  std::unordered_map<std::string, AppLanguage> byLowerCaseCode;
  std::unordered_map<std::string, AppLanguage> byApiName;
};

const Strings& strings() {
  static const Strings built = [] {
    Strings s;
    for (const LanguageRow& row : rows()) {
      s.tags.emplace_back(row.tag);
      s.names.emplace_back(row.name);
      s.apiNames.emplace_back(row.apiName);
      s.byCode.emplace(row.tag, row.language);
      s.byLowerCaseCode.emplace(ui::toLowerCase(row.tag), row.language);
      s.byApiName.emplace(row.apiName, row.language);
    }
    return s;
  }();
  return built;
}

std::vector<std::string> splitTag(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == '-' || c == '_') {
      parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  parts.push_back(std::move(current));
  return parts;
}

struct UrlCapture {
  bool capturedOnce = false;
  std::optional<AppLanguage> entryPageLanguage;
  std::optional<AppLanguage> deepLinkLanguage;
};

UrlCapture& urlCapture() {
  static UrlCapture capture;
  return capture;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() &&
               hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return ui::repairUtf8(out);
}

}  // namespace

const std::vector<AppLanguage>& allAppLanguages() {
  static const std::vector<AppLanguage> all = [] {
    std::vector<AppLanguage> list;
    for (const LanguageRow& row : rows()) list.push_back(row.language);
    return list;
  }();
  return all;
}

const std::string& tagOf(AppLanguage language) {
  return strings().tags[static_cast<std::size_t>(language)];
}

const std::string& nameOf(AppLanguage language) {
  return strings().names[static_cast<std::size_t>(language)];
}

std::string toString(AppLanguage language) { return "AppLanguage." + nameOf(language); }

const LanguageDefinition& languageDefinition(AppLanguage language) {
  return rowOf(language).definition;
}

ToolkitLocale toolkitLocaleOf(AppLanguage language) { return rowOf(language).toolkit; }

const std::vector<ToolkitLocale>& supportedAppLocales() {
  static const std::vector<ToolkitLocale> locales = [] {
    std::vector<ToolkitLocale> list;
    for (const LanguageRow& row : rows()) list.push_back(row.toolkit);
    return list;
  }();
  return locales;
}

const std::string& apiNameOf(AppLanguage language) {
  return strings().apiNames[static_cast<std::size_t>(language)];
}

std::optional<AppLanguage> languageFromApiName(std::string_view apiName) {
  const auto& map = strings().byApiName;
  auto it = map.find(std::string(apiName));
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::optional<AppLanguage> languageForTag(std::string_view tag) {
  const auto& map = strings().byCode;
  auto it = map.find(std::string(tag));
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::optional<AppLanguage> languageForLowerCaseTag(std::string_view tag) {
  const auto& map = strings().byLowerCaseCode;
  auto it = map.find(ui::toLowerCase(tag));
  if (it == map.end()) return std::nullopt;
  return it->second;
}

AppLanguage resolveLanguage(std::string_view value) {
  if (auto exact = languageForTag(value)) return *exact;
  const std::vector<std::string> parts = splitTag(ui::toLowerCase(ui::trim(value)));
  const auto has = [&](std::string_view part) {
    return std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  if (parts[0] == "zh" && (has("hant") || (!has("hans") && (has("tw") || has("hk") || has("mo"))))) {
    return AppLanguage::zhHant;
  }
  std::string normalised;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) normalised += '-';
    normalised += parts[i];
  }
  for (const LanguageRow& row : rows()) {
    const std::string tag = ui::toLowerCase(row.tag);
    if (normalised == tag) return row.language;
    if (tag.find('-') != std::string::npos && normalised.size() > tag.size() &&
        normalised.compare(0, tag.size(), tag) == 0 && normalised[tag.size()] == '-') {
      return row.language;
    }
  }
  static const std::array<const char*, 19> kLatam = {"mx", "ar", "bo", "cl", "co", "cr", "cu",
                                                     "do", "ec", "gt", "hn", "ni", "pa", "pe",
                                                     "pr", "py", "sv", "uy", "ve"};
  if (parts[0] == "es" && parts.size() >= 2 &&
      std::find(kLatam.begin(), kLatam.end(), parts[1]) != kLatam.end()) {
    return AppLanguage::esLatam;
  }
  if (auto base = languageForTag(parts[0])) return *base;
  if (parts[0] == "tl") return AppLanguage::fil;
  if (parts[0] == "in") return AppLanguage::id;
  if (parts[0] == "iw") return AppLanguage::he;
  if (parts[0] == "sh") return AppLanguage::sr;
  if (parts[0] == "no" || parts[0] == "nn") return AppLanguage::nb;
  return AppLanguage::en;
}

std::string languageCodeOfLocale(std::string_view locale) {
  const std::size_t end = locale.find_first_of("-_");
  return ui::toLowerCase(locale.substr(0, end));
}

void captureUrlLanguage(std::optional<std::string_view> launchAddress) {
  UrlCapture& capture = urlCapture();
  if (capture.capturedOnce) return;
  capture.capturedOnce = true;
  if (!launchAddress) return;
  std::string_view address = *launchAddress;
  if (std::size_t hash = address.find('#'); hash != std::string_view::npos) {
    address = address.substr(0, hash);
  }
  std::string_view query;
  if (std::size_t q = address.find('?'); q != std::string_view::npos) {
    query = address.substr(q + 1);
    address = address.substr(0, q);
  }
  std::string_view path = address;
  if (std::size_t scheme = address.find("://"); scheme != std::string_view::npos) {
    const std::size_t slash = address.find('/', scheme + 3);
    path = slash == std::string_view::npos ? std::string_view() : address.substr(slash);
  }
  std::optional<AppLanguage> language;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (percentDecode(pair.substr(0, eq)) != "lang") continue;
    const std::string value =
        ui::trim(eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1)));
    language = value.empty() ? std::nullopt : languageForLowerCaseTag(value);
    break;
  }
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty() || path == "/login" || path == "/registration") {
    capture.entryPageLanguage = language;
  } else {
    capture.deepLinkLanguage = language;
  }
}

std::string urlLanguageTagOr(std::string_view fallback) {
  const UrlCapture& capture = urlCapture();
  if (capture.deepLinkLanguage) return tagOf(*capture.deepLinkLanguage);
  if (capture.entryPageLanguage) return tagOf(*capture.entryPageLanguage);
  return std::string(fallback);
}

void clearUrlLanguage() {
  urlCapture().entryPageLanguage.reset();
  urlCapture().deepLinkLanguage.reset();
}

bool consumeEntryPageLanguage() {
  const bool had = urlCapture().entryPageLanguage.has_value();
  urlCapture().entryPageLanguage.reset();
  return had;
}

void resetUrlLanguageCaptureForTesting() { urlCapture() = UrlCapture{}; }

}  // namespace hf
