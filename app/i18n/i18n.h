// Translation catalogs and the app's language state. `I18n::instance()` is the one store,
// created on first use and kept for the process; it answers every `translate` call from the
// catalogs in memory (English and Italian are built in, the others are loaded from the
// assets when their language is first chosen) and notifies its listeners when the current
// language changes. Loop thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/i18n/app_language.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

// One catalog entry: a message, or a plural map from category ("zero", "one", "two",
// "few", "many", "other") to message, in source order.
struct CatalogEntry {
  std::optional<std::string> message;
  std::vector<std::pair<std::string, std::string>> plural;

  static CatalogEntry text(std::string message);
  bool isPlural() const { return !message.has_value(); }
  // The plural form of `category`, null when absent (or when this is a message).
  const std::string* pluralForm(std::string_view category) const;
};

// A flat map from dotted key to entry, kept in source order. Immutable once shared.
class Catalog {
 public:
  // A key added twice keeps its first place and its last entry.
  void add(std::string key, CatalogEntry entry);
  const CatalogEntry* find(std::string_view key) const;
  // The entry of `key`, or the plural form that "family.name.category" names.
  std::optional<CatalogEntry> lookup(std::string_view key) const;
  std::size_t size() const { return order_.size(); }
  const std::vector<std::string>& keys() const { return order_; }

 private:
  std::unordered_map<std::string, CatalogEntry> entries_;
  std::vector<std::string> order_;
};

using CatalogPtr = std::shared_ptr<const Catalog>;

// Reads a catalog file ({"catalog": {key: message or {category: message}}}). Throws
// ui::FormatException ("Not a generated i18n catalog", "Catalog value <key> is not a
// string/map", or the JSON decoder's error).
Catalog parseCatalog(std::string_view text);

// The categories to try, in order, for `count` in `language`.
std::vector<std::string> pluralCategories(AppLanguage language, double count);

// The text a parameter value shows as (JavaScript's String(value)).
std::string jsString(const ui::Json& value);
// Fills {{name}}, {{name} and %{name} placeholders from the object `values`; a missing (or
// null) value shows as [missing "<raw>" value].
std::string interpolate(std::string_view message, const ui::Json& values);
// [missing "<locale>.<key>" translation]; a locale that is not a text shows as its type.
std::string missingTranslationText(const ui::Json& locale, std::string_view key);
// Whether `text` is a missing-translation text (other views treat it as no text).
bool isMissingTranslationText(std::string_view text);

// Reads an asset's text (the app backs it with its asset bundle; tests with files). A read
// failure is any exception other than ui::FormatException.
using CatalogAssetReader = std::function<ui::Future<std::string>(std::string assetKey)>;
void setCatalogAssetReader(CatalogAssetReader reader);
// The catalog of `language` from "assets/i18n/<tag>.json".
ui::Future<CatalogPtr> loadCatalogAsset(AppLanguage language);

using LanguageLoadFailureHandler = std::function<void(std::exception_ptr)>;

class I18n final : public ui::ChangeNotifier {
 public:
  static I18n& instance();

  // A store in its initial state (the built-in catalogs, English current).
  I18n();
  ~I18n() override;

  // Looks `key` up in the current language (or the "locale" parameter's chain) with the
  // English fallback; "count" picks the plural form. `params` is a JSON object (a JSON null
  // counts as none). Never throws: missing entries give the missing-translation text.
  std::string translate(std::string_view key) const;
  std::string translate(std::string_view key, const ui::Json& params) const;
  std::string t(std::string_view key) const { return translate(key); }
  std::string t(std::string_view key, const ui::Json& params) const {
    return translate(key, params);
  }

  AppLanguage currentLanguage() const { return currentLanguage_; }
  AppLanguage requestedLanguage() const { return requestedLanguage_; }
  std::optional<AppLanguage> overrideLanguage() const { return overrideLanguage_; }
  bool isLoaded(AppLanguage language) const { return loadedLanguages_.count(language) != 0; }
  bool isLoadPending(AppLanguage language) const { return pendingLoads_.count(language) != 0; }
  // The formatting locale of the override language, else of the current language.
  const std::string& localeTag() const;
  // The languages to try for a locale text, most specific first ("pt-PT" -> pt-PT, pt, en).
  std::vector<std::string> localeChain(const ui::Json& locale) const;

  // Resolves `value` (any language text), records it as requested and switches to it now
  // when loaded, else once its catalog has loaded and it is still the requested one.
  AppLanguage setLanguage(std::string_view value);
  AppLanguage setLanguage(AppLanguage language);
  // Completes once the catalog is in memory; one load per language at a time (a failed read
  // is retried once after 800 ms; a format error is final).
  ui::Future<void> ensureLanguageLoaded(AppLanguage language);
  // Switches again to the requested language when it is not current and not loading.
  void retryRequestedLanguage();
  // The boot step "localization": requests the launch address's language or `preferred`,
  // waits for its catalog (reporting a failure through the load-failure handler) and gives
  // the language in effect.
  ui::Future<AppLanguage> applyBootLanguage(std::string preferred);

  // Runs `body` with the override set to `language` (English when its catalog is not
  // loaded); the previous override is restored afterwards, also when `body` throws.
  template <class F>
  auto withLanguage(AppLanguage language, F&& body) {
    OverrideScope scope(*this, language);
    return body();
  }

  // Back to the initial state: built-in catalogs only, English current, no override, no
  // pending loads (a load still running is dropped when it completes).
  void reset();

  static void setLanguageLoadFailureHandler(LanguageLoadFailureHandler handler);
  static void reportLanguageLoadFailure(std::exception_ptr error);

 private:
  class OverrideScope {
   public:
    OverrideScope(I18n& store, AppLanguage language);
    ~OverrideScope();
    OverrideScope(const OverrideScope&) = delete;
    OverrideScope& operator=(const OverrideScope&) = delete;

   private:
    I18n& store_;
    std::optional<AppLanguage> previous_;
  };

  const CatalogEntry* lookupIn(AppLanguage language, std::string_view key,
                               std::optional<CatalogEntry>& storage) const;
  void applyLanguage(AppLanguage language);
  ui::Future<void> loadLanguage(AppLanguage language, std::uint64_t generation);

  AppLanguage currentLanguage_ = AppLanguage::en;
  AppLanguage requestedLanguage_ = AppLanguage::en;
  std::optional<AppLanguage> overrideLanguage_;
  std::map<AppLanguage, CatalogPtr> catalogs_;
  std::set<AppLanguage> loadedLanguages_;
  std::map<AppLanguage, ui::Future<void>> pendingLoads_;
  mutable std::unordered_map<std::string, std::shared_ptr<const std::vector<std::string>>>
      localeChainCache_;
  std::uint64_t generation_ = 0;
};

// The app-wide lookup: I18n::instance().translate.
std::string translate(std::string_view key);
std::string translate(std::string_view key, const ui::Json& params);

// The built-in catalogs (English and Italian), compiled into the program.
const std::map<AppLanguage, CatalogPtr>& builtInCatalogs();

}  // namespace hf
