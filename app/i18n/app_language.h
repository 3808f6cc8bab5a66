// The languages of the app: the AppLanguage enumeration (its order is the row order of the
// plural rules and of the generated format tables), tags, definitions, resolution of loose
// locale texts, and the language captured from the launch address. Loop thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

enum class AppLanguage : int {
  en, it, es, fr, de, pt, ru, tr, zh, zhHant,
  ja, fil, id, el, sr, hr, sl, lt, lv, et,
  pl, he, bg, ro, uk, cs, sk, hu, nl, fi,
  sv, bs, mk, sq, ca, da, deAt, enGb, esLatam, eu,
  gl, nlBe, ptPt, fa, ar, ms, isIcelandic, cnr, enBoston, mt,
  hi, az, ko, ka, nb, hy, th, vi, arOm, arMa,
};

inline constexpr int kAppLanguageCount = 60;

// Every member in table order.
const std::vector<AppLanguage>& allAppLanguages();

// The catalog file name and "locale" parameter value: "en", "zh-Hant", "en-x-hf" ...
const std::string& tagOf(AppLanguage language);
// The member's name ("zhHant").
const std::string& nameOf(AppLanguage language);
// "AppLanguage.zhHant".
std::string toString(AppLanguage language);

// The locale handed to the UI toolkit.
struct ToolkitLocale {
  std::string languageCode;
  std::string scriptCode;   // empty when none
  std::string countryCode;  // empty when none
  bool operator==(const ToolkitLocale&) const = default;
};

struct LanguageDefinition {
  std::string nativeName;
  std::string locale;  // number and date formatting locale ("en-US", "fa-IR-u-ca-gregory-nu-latn")
  bool latinScript = false;
  bool rightToLeft = false;
};

const LanguageDefinition& languageDefinition(AppLanguage language);
ToolkitLocale toolkitLocaleOf(AppLanguage language);
// The toolkit locales of all languages, in table order.
const std::vector<ToolkitLocale>& supportedAppLocales();

// The server's name of a language ("EuropeanPortuguese") and back (nullopt when unknown).
const std::string& apiNameOf(AppLanguage language);
std::optional<AppLanguage> languageFromApiName(std::string_view apiName);

// The language whose tag equals `tag` exactly (case-sensitive).
std::optional<AppLanguage> languageForTag(std::string_view tag);
// The language whose lower-cased tag equals `tag` lower-cased.
std::optional<AppLanguage> languageForLowerCaseTag(std::string_view tag);

// Any language text to a language, never failing: exact tags, then loose locale texts
// ("pt_BR", " de-CH ", "zh-HK", "iw"); unknown texts give en.
AppLanguage resolveLanguage(std::string_view value);

// The language code of a locale text: the part before the first "-" or "_", lower-cased.
std::string languageCodeOfLocale(std::string_view locale);

// Launch-address language. `captureUrlLanguage` runs once per process (later calls do
// nothing): the "lang" query parameter names a language by its tag in any letter case; on
// the entry pages ("", "/login", "/registration") it becomes the entry-page language,
// elsewhere the deep-link language.
void captureUrlLanguage(std::optional<std::string_view> launchAddress);
// The tag of the deep-link language, else of the entry-page language, else `fallback`.
std::string urlLanguageTagOr(std::string_view fallback);
void clearUrlLanguage();
// Whether an entry-page language was captured; clears it.
bool consumeEntryPageLanguage();
// Forgets the capture entirely so that it can run again (tests only).
void resetUrlLanguageCaptureForTesting();

}  // namespace hf
