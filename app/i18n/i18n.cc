#include "app/i18n/i18n.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/i18n/i18n_private.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kLocaleChainCacheLimit = 64;
constexpr std::size_t kParsedMessageCacheLimit = 4096;
constexpr const char* kDollarMark = "_#$#_";

CatalogAssetReader& catalogAssetReader() {
  static CatalogAssetReader reader;
  return reader;
}

LanguageLoadFailureHandler& languageLoadFailureHandler() {
  static LanguageLoadFailureHandler handler;
  return handler;
}

// Whether `value` is falsy the way JavaScript counts it (null, false, "", 0, NaN).
bool isLooseEmpty(const ui::Json& value) {
  if (value.is_null()) return true;
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_string()) return value.get_ref<const std::string&>().empty();
  if (value.is_number()) {
    const double n = value.get<double>();
    return n == 0 || std::isnan(n);
  }
  return false;
}

std::optional<double> parseDecimalText(const std::string& trimmed) {
  static const ui::RegExp kNumber(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
  if (!kNumber.test(trimmed)) return std::nullopt;
  return std::strtod(trimmed.c_str(), nullptr);
}

// A count as a number: empty gives 0, true 1, a text its number (else NaN).
double looseNumber(const ui::Json& value) {
  if (isLooseEmpty(value)) return 0;
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return 1;
  if (value.is_string()) {
    const std::string trimmed = ui::trim(value.get_ref<const std::string&>());
    if (trimmed.empty()) return 0;
    return parseDecimalText(trimmed).value_or(std::nan(""));
  }
  return std::nan("");
}

using PlaceholderList = std::vector<detail::Placeholder>;

std::unordered_map<std::string, std::shared_ptr<const PlaceholderList>>& parsedMessages() {
  static std::unordered_map<std::string, std::shared_ptr<const PlaceholderList>> cache;
  return cache;
}

std::shared_ptr<const PlaceholderList> placeholdersOf(std::string_view message) {
  auto& cache = parsedMessages();
  const std::string key(message);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  static const ui::RegExp kPlaceholder(R"((?:\{\{|%\{)(.*?)(?:\}\}?))");
  auto list = std::make_shared<PlaceholderList>();
  for (const ui::RegExpMatch& match : kPlaceholder.allMatches(message)) {
    list->push_back({match.text(), match.group(1).value_or("")});
  }
  if (cache.size() >= kParsedMessageCacheLimit) cache.clear();
  cache.emplace(key, list);
  return list;
}

void replaceAllLiteral(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  if (pos == 0) return;
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

// Plural category of `count` by the rule table (every language but en and it).
std::string ruleCategory(AppLanguage language, double count) {
  if (std::isnan(count) || std::isinf(count)) return "other";
  const double n = std::fabs(count);
  const double iReal = std::floor(n);
  const bool integer = n == iReal;
  const std::int64_t i = iReal < 9.0e18 ? static_cast<std::int64_t>(iReal) : 0;
  const std::int64_t i10 = i % 10;
  const std::int64_t i100 = i % 100;
  const auto fractionDigits = [&]() -> std::int64_t {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12f", n);
    std::string text(buffer);
    const std::size_t dot = text.find('.');
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? 0 : std::strtoll(fraction.c_str(), nullptr, 10);
  };
  const auto in = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v >= lo && v <= hi;
  };
  using L = AppLanguage;
  switch (language) {
    case L::es: case L::de: case L::tr: case L::el: case L::et: case L::bg: case L::hu:
    case L::nl: case L::fi: case L::sv: case L::sq: case L::ca: case L::deAt: case L::enGb:
    case L::eu: case L::gl: case L::nlBe: case L::enBoston: case L::az: case L::ka: case L::nb:
      return n == 1 ? "one" : "other";
    case L::zh: case L::zhHant: case L::ja: case L::id: case L::ms: case L::ko: case L::th:
    case L::vi:
      return "other";
    case L::fr: case L::pt: case L::hy:
      return i == 0 || i == 1 ? "one" : "other";
    case L::da:
      if (n == 1) return "one";
      if (integer) return "other";
      return i == 0 || i == 1 ? "one" : "other";
    case L::fa: case L::hi:
      return i == 0 || n == 1 ? "one" : "other";
    case L::esLatam: case L::ptPt:
      if (integer && i != 0 && i % 1000000 == 0) return "many";
      return n == 1 ? "one" : "other";
    case L::fil:
      return integer && (i <= 3 || (i10 != 4 && i10 != 6 && i10 != 9)) ? "one" : "other";
    case L::ru: case L::uk:
      if (!integer) return "other";
      if (i10 == 1 && i100 != 11) return "one";
      if (in(i10, 2, 4) && !in(i100, 12, 14)) return "few";
      return "many";
    case L::sr: case L::hr: case L::bs:
      if (!integer) return "other";
      if (i10 == 1 && i100 != 11) return "one";
      if (in(i10, 2, 4) && !in(i100, 12, 14)) return "few";
      return "other";
    case L::sl:
      if (!integer) return "few";
      if (i100 == 1) return "one";
      if (i100 == 2) return "two";
      if (i100 == 3 || i100 == 4) return "few";
      return "other";
    case L::lt:
      if (!integer) return "many";
      if (i10 == 1 && !in(i100, 11, 19)) return "one";
      if (i10 >= 2 && !in(i100, 11, 19)) return "few";
      return "other";
    case L::lv:
      if (!integer) return "other";
      if (i10 == 0 || in(i100, 11, 19)) return "zero";
      if (i10 == 1) return "one";
      return "other";
    case L::pl:
      if (!integer) return "other";
      if (i == 1) return "one";
      if (in(i10, 2, 4) && !in(i100, 12, 14)) return "few";
      return "many";
    case L::he:
      if (integer && i == 1) return "one";
      if (integer && i == 2) return "two";
      return "other";
    case L::ro:
      if (!integer) return "few";
      if (i == 1) return "one";
      if (i == 0 || in(i100, 1, 19)) return "few";
      return "other";
    case L::cs: case L::sk:
      if (!integer) return "many";
      if (i == 1) return "one";
      if (in(i, 2, 4)) return "few";
      return "other";
    case L::mk:
      if (!integer) return "other";
      return i10 == 1 && i100 != 11 ? "one" : "other";
    case L::isIcelandic: {
      if (integer) return i10 == 1 && i100 != 11 ? "one" : "other";
      const std::int64_t f = fractionDigits();
      return f % 10 == 1 && f % 100 != 11 ? "one" : "other";
    }
    case L::cnr: {
      const std::int64_t v = integer ? i : fractionDigits();
      if (v % 10 == 1 && v % 100 != 11) return "one";
      if (in(v % 10, 2, 4) && !in(v % 100, 12, 14)) return "few";
      return "other";
    }
    case L::mt:
      if (n == 1) return "one";
      if (n == 2) return "two";
      if (integer && (n == 0 || in(i100, 3, 10))) return "few";
      if (integer && in(i100, 11, 19)) return "many";
      return "other";
    case L::ar: case L::arOm: case L::arMa:
      if (n == 0) return "zero";
      if (n == 1) return "one";
      if (n == 2) return "two";
      if (integer && in(i100, 3, 10)) return "few";
      if (integer && in(i100, 11, 99)) return "many";
      return "other";
    case L::en: case L::it:
      break;
  }
  return "other";
}

}  // namespace

namespace detail {

std::size_t parsedMessageCacheSize() { return parsedMessages().size(); }

std::vector<Placeholder> parsePlaceholders(std::string_view message) {
  return *placeholdersOf(message);
}

}  // namespace detail

CatalogEntry CatalogEntry::text(std::string message) {
  CatalogEntry entry;
  entry.message = std::move(message);
  return entry;
}

const std::string* CatalogEntry::pluralForm(std::string_view category) const {
  for (const auto& [name, form] : plural) {
    if (name == category) return &form;
  }
  return nullptr;
}

void Catalog::add(std::string key, CatalogEntry entry) {
  auto [it, inserted] = entries_.insert_or_assign(key, std::move(entry));
  if (inserted) order_.push_back(std::move(key));
}

const CatalogEntry* Catalog::find(std::string_view key) const {
  auto it = entries_.find(std::string(key));
  return it == entries_.end() ? nullptr : &it->second;
}

std::optional<CatalogEntry> Catalog::lookup(std::string_view key) const {
  if (const CatalogEntry* whole = find(key)) return *whole;
  const std::size_t dot = key.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const CatalogEntry* parent = find(key.substr(0, dot));
  if (!parent || !parent->isPlural()) return std::nullopt;
  const std::string* form = parent->pluralForm(key.substr(dot + 1));
  if (!form) return std::nullopt;
  return CatalogEntry::text(*form);
}

Catalog parseCatalog(std::string_view text) {
  const ui::Json document = ui::jsonDecode(text);
  if (!document.is_object() || !document.contains("catalog") ||
      !document["catalog"].is_object()) {
    throw ui::FormatException("Not a generated i18n catalog");
  }
  Catalog catalog;
  for (const auto& [key, value] : document["catalog"].items()) {
    if (value.is_string()) {
      catalog.add(key, CatalogEntry::text(value.get<std::string>()));
      continue;
    }
    if (value.is_object()) {
      CatalogEntry entry;
      bool allStrings = true;
      for (const auto& [category, form] : value.items()) {
        if (!form.is_string()) {
          allStrings = false;
          break;
        }
        entry.plural.emplace_back(category, form.get<std::string>());
      }
      if (allStrings) {
        catalog.add(key, std::move(entry));
        continue;
      }
    }
    throw ui::FormatException("Catalog value " + key + " is not a string/map");
  }
  return catalog;
}

std::vector<std::string> pluralCategories(AppLanguage language, double count) {
  if (language == AppLanguage::en || language == AppLanguage::it) {
    std::vector<std::string> categories;
    if (count == 0) categories.emplace_back("zero");
    categories.emplace_back(count == 1 ? "one" : "other");
    return categories;
  }
  return {ruleCategory(language, count), "other"};
}

std::string jsString(const ui::Json& value) {
  if (value.is_null()) return "null";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return value.dump();
  if (value.is_number()) return ui::jsNumberToString(value.get<double>());
  if (value.is_array()) {
    std::string out;
    bool first = true;
    for (const ui::Json& element : value) {
      if (!first) out += ',';
      first = false;
      if (!element.is_null()) out += jsString(element);
    }
    return out;
  }
  if (value.is_object()) return "[object Object]";
  return value.dump();
}

std::string interpolate(std::string_view message, const ui::Json& values) {
  const auto placeholders = placeholdersOf(message);
  if (placeholders->empty()) return std::string(message);
  std::string result(message);
  for (const detail::Placeholder& placeholder : *placeholders) {
    std::string replacement;
    const bool has = values.is_object() && values.contains(placeholder.name) &&
                     !values[placeholder.name].is_null();
    if (!has) {
      replacement = "[missing \"" + placeholder.raw + "\" value]";
    } else {
      replacement = jsString(values[placeholder.name]);
      replaceAllLiteral(replacement, "$", kDollarMark);
    }
    replaceAllLiteral(result, placeholder.raw, replacement);
  }
  replaceAllLiteral(result, kDollarMark, "$");
  return result;
}

std::string missingTranslationText(const ui::Json& locale, std::string_view key) {
  std::string name;
  if (locale.is_string()) {
    name = locale.get<std::string>();
  } else if (locale.is_null()) {
    name = "null";
  } else if (locale.is_number()) {
    name = "number";
  } else if (locale.is_boolean()) {
    name = "boolean";
  } else if (locale.is_array()) {
    name = "array";
  } else {
    name = "object";
  }
  return "[missing \"" + name + "." + std::string(key) + "\" translation]";
}

bool isMissingTranslationText(std::string_view text) {
  static const ui::RegExp kMissing(R"(^\[missing ".*" translation\]$)");
  return kMissing.test(text);
}

void setCatalogAssetReader(CatalogAssetReader reader) { catalogAssetReader() = std::move(reader); }

ui::Future<CatalogPtr> loadCatalogAsset(AppLanguage language) {
  const CatalogAssetReader reader = catalogAssetReader();
  if (!reader) throw ui::StateError("no catalog asset reader installed");
  const std::string text = co_await reader("assets/i18n/" + tagOf(language) + ".json");
  co_return std::make_shared<const Catalog>(parseCatalog(text));
}

// ---------------------------------------------------------------------------------------------

I18n& I18n::instance() {
  static I18n* store = new I18n();  // lives for the process
  return *store;
}

I18n::I18n() { reset(); }

I18n::~I18n() = default;

void I18n::reset() {
  catalogs_ = builtInCatalogs();
  loadedLanguages_.clear();
  for (const auto& [language, catalog] : catalogs_) loadedLanguages_.insert(language);
  pendingLoads_.clear();
  localeChainCache_.clear();
  currentLanguage_ = AppLanguage::en;
  requestedLanguage_ = AppLanguage::en;
  overrideLanguage_.reset();
  ++generation_;
}

const std::string& I18n::localeTag() const {
  return languageDefinition(overrideLanguage_.value_or(currentLanguage_)).locale;
}

std::vector<std::string> I18n::localeChain(const ui::Json& locale) const {
  const bool cacheable = locale.is_string() && !locale.get_ref<const std::string&>().empty();
  if (cacheable) {
    auto it = localeChainCache_.find(locale.get<std::string>());
    if (it != localeChainCache_.end()) return *it->second;
  }
  std::vector<ui::Json> start = {locale};
  if (isLooseEmpty(locale)) start.emplace_back(tagOf(currentLanguage_));
  start.emplace_back("en");
  std::vector<std::string> chain;
  const auto add = [&chain](std::string text) {
    if (std::find(chain.begin(), chain.end(), text) == chain.end()) chain.push_back(std::move(text));
  };
  for (const ui::Json& element : start) {
    if (isLooseEmpty(element)) continue;
    const std::string text = jsString(element);
    add(text);
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
      const std::size_t dash = text.find('-', pos);
      parts.push_back(text.substr(pos, dash == std::string::npos ? std::string::npos : dash - pos));
      if (dash == std::string::npos) break;
      pos = dash + 1;
    }
    if (parts.size() == 3) add(parts[0] + "-" + parts[1]);
    add(parts[0]);
  }
  if (cacheable) {
    if (localeChainCache_.size() >= kLocaleChainCacheLimit) localeChainCache_.clear();
    localeChainCache_.emplace(locale.get<std::string>(),
                              std::make_shared<const std::vector<std::string>>(chain));
  }
  return chain;
}

const CatalogEntry* I18n::lookupIn(AppLanguage language, std::string_view key,
                                   std::optional<CatalogEntry>& storage) const {
  auto it = catalogs_.find(language);
  if (it == catalogs_.end() || !loadedLanguages_.count(language)) return nullptr;
  storage = it->second->lookup(key);
  return storage ? &*storage : nullptr;
}

std::string I18n::translate(std::string_view key) const {
  return translate(key, ui::Json());
}

std::string I18n::translate(std::string_view key, const ui::Json& params) const {
  const bool noParams = params.is_null() || (params.is_object() && params.empty());
  if (!overrideLanguage_ && noParams) {
    std::optional<CatalogEntry> storage;
    const CatalogEntry* entry = lookupIn(currentLanguage_, key, storage);
    if (!entry) entry = lookupIn(AppLanguage::en, key, storage);
    if (entry && !entry->isPlural() && entry->message->find('{') == std::string::npos) {
      return *entry->message;
    }
  }
  ui::Json values = params.is_object() ? params : ui::Json::object();
  if (overrideLanguage_) values["locale"] = tagOf(*overrideLanguage_);
  const ui::Json locale = values.contains("locale") ? values["locale"] : ui::Json(tagOf(currentLanguage_));

  std::optional<CatalogEntry> found;
  for (const std::string& text : localeChain(locale)) {
    const std::optional<AppLanguage> language = languageForTag(text);
    if (!language) continue;
    std::optional<CatalogEntry> storage;
    if (lookupIn(*language, key, storage)) {
      found = std::move(storage);
      break;
    }
  }
  if (!found) return missingTranslationText(locale, key);
  if (!found->isPlural()) return interpolate(*found->message, values);

  if (values.contains("count") && !values["count"].is_null()) {
    const double n = looseNumber(values["count"]);
    if (isLooseEmpty(values["count"])) values["count"] = 0;
    std::optional<AppLanguage> pluralLanguage;
    if (locale.is_string()) pluralLanguage = languageForTag(locale.get_ref<const std::string&>());
    const std::vector<std::string> categories =
        pluralCategories(pluralLanguage.value_or(currentLanguage_), n);
    for (const std::string& category : categories) {
      if (const std::string* form = found->pluralForm(category)) return interpolate(*form, values);
    }
    return missingTranslationText(locale, std::string(key) + "." + categories.front());
  }
  const std::string* other = found->pluralForm("other");
  return interpolate(other ? *other : std::string(), values);
}

AppLanguage I18n::setLanguage(std::string_view value) { return setLanguage(resolveLanguage(value)); }

AppLanguage I18n::setLanguage(AppLanguage language) {
  requestedLanguage_ = language;
  if (isLoaded(language)) {
    applyLanguage(language);
    return language;
  }
  const std::uint64_t generation = generation_;
  ensureLanguageLoaded(language).onComplete([this, language, generation](const ui::Future<void>& f) {
    if (f.hasError() || generation != generation_) return;
    if (requestedLanguage_ == language && isLoaded(language)) applyLanguage(language);
  });
  return language;
}

ui::Future<void> I18n::ensureLanguageLoaded(AppLanguage language) {
  if (isLoaded(language)) return ui::Future<void>::value();
  if (auto it = pendingLoads_.find(language); it != pendingLoads_.end()) return it->second;
  ui::Future<void> load = loadLanguage(language, generation_);
  if (!load.isCompleted()) pendingLoads_[language] = load;
  return load;
}

ui::Future<void> I18n::loadLanguage(AppLanguage language, std::uint64_t generation) {
  CatalogPtr catalog;
  std::exception_ptr error;
  bool retry = false;
  try {
    catalog = co_await loadCatalogAsset(language);
  } catch (const ui::FormatException&) {
    error = std::current_exception();
  } catch (...) {
    retry = true;
  }
  if (retry) {
    co_await ui::delayed(800ms);
    try {
      catalog = co_await loadCatalogAsset(language);
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (generation != generation_) {
    if (error) std::rethrow_exception(error);
    co_return;  // the store was reset meanwhile: the result is dropped
  }
  pendingLoads_.erase(language);
  if (error) std::rethrow_exception(error);
  catalogs_[language] = std::move(catalog);
  loadedLanguages_.insert(language);
}

void I18n::retryRequestedLanguage() {
  if (requestedLanguage_ == currentLanguage_ || isLoadPending(requestedLanguage_)) return;
  setLanguage(requestedLanguage_);
}

ui::Future<AppLanguage> I18n::applyBootLanguage(std::string preferred) {
  const AppLanguage language = setLanguage(urlLanguageTagOr(preferred));
  std::exception_ptr failure;
  try {
    co_await ensureLanguageLoaded(language);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    reportLanguageLoadFailure(failure);
  } else if (requestedLanguage_ == language && isLoaded(language)) {
    applyLanguage(language);
  }
  co_return overrideLanguage_.value_or(currentLanguage_);
}

void I18n::applyLanguage(AppLanguage language) {
  if (language == currentLanguage_) return;
  localeChainCache_.clear();
  currentLanguage_ = language;
  notifyListeners();
}

I18n::OverrideScope::OverrideScope(I18n& store, AppLanguage language)
    : store_(store), previous_(store.overrideLanguage_) {
  store_.overrideLanguage_ = store_.isLoaded(language) ? language : AppLanguage::en;
}

I18n::OverrideScope::~OverrideScope() { store_.overrideLanguage_ = previous_; }

void I18n::setLanguageLoadFailureHandler(LanguageLoadFailureHandler handler) {
  languageLoadFailureHandler() = std::move(handler);
}

void I18n::reportLanguageLoadFailure(std::exception_ptr error) {
  if (const auto& handler = languageLoadFailureHandler()) return handler(error);
  ui::debugPrint("[read] loadLanguage failed " + ui::describeException(error));
}

std::string translate(std::string_view key) { return I18n::instance().translate(key); }

std::string translate(std::string_view key, const ui::Json& params) {
  return I18n::instance().translate(key, params);
}

}  // namespace hf
