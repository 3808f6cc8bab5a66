#include "app/i18n/i18n.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "app/i18n/i18n_private.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/log.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using ui::Json;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

// A store whose catalog reads are answered from a map of asset texts, counting reads; a
// missing key fails like an unreadable asset.
class I18nTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCatalogAssetReader([this](std::string key) -> ui::Future<std::string> {
      ++reads[key];
      auto it = assets.find(key);
      if (it == assets.end()) return ui::Future<std::string>::error(std::runtime_error("no asset " + key));
      return ui::Future<std::string>::value(it->second);
    });
    I18n::instance().reset();
  }
  void TearDown() override {
    I18n::instance().reset();
    setCatalogAssetReader(nullptr);
  }
  void putCatalog(const std::string& tag, const Json& catalog) {
    assets["assets/i18n/" + tag + ".json"] = Json{{"catalog", catalog}}.dump();
  }

  std::map<std::string, std::string> assets;
  std::map<std::string, int> reads;
  I18n store;
};

Catalog catalogOf(const Json& entries) { return parseCatalog(Json{{"catalog", entries}}.dump()); }

TEST(PluralCategories, FollowTheRuleTable) {
  struct Case {
    const char* name;
    AppLanguage language;
    double count;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"en zero tries zero first", AppLanguage::en, 0, {"zero", "other"}},
      {"en one", AppLanguage::en, 1, {"one"}},
      {"en minus one", AppLanguage::en, -1, {"other"}},
      {"it two", AppLanguage::it, 2, {"other"}},
      {"ru 21", AppLanguage::ru, 21, {"one", "other"}},
      {"ru 22", AppLanguage::ru, 22, {"few", "other"}},
      {"ru 25", AppLanguage::ru, 25, {"many", "other"}},
      {"ru 11", AppLanguage::ru, 11, {"many", "other"}},
      {"ru 1.5", AppLanguage::ru, 1.5, {"other", "other"}},
      {"pl 1", AppLanguage::pl, 1, {"one", "other"}},
      {"pl 22", AppLanguage::pl, 22, {"few", "other"}},
      {"pl 12", AppLanguage::pl, 12, {"many", "other"}},
      {"ar 0", AppLanguage::ar, 0, {"zero", "other"}},
      {"ar 103", AppLanguage::ar, 103, {"few", "other"}},
      {"ar 111", AppLanguage::ar, 111, {"many", "other"}},
      {"ar 100", AppLanguage::ar, 100, {"other", "other"}},
      {"fr 1.5", AppLanguage::fr, 1.5, {"one", "other"}},
      {"da 0.5", AppLanguage::da, 0.5, {"one", "other"}},
      {"da 2", AppLanguage::da, 2, {"other", "other"}},
      {"ptPt million", AppLanguage::ptPt, 2000000, {"many", "other"}},
      {"fil 4", AppLanguage::fil, 4, {"other", "other"}},
      {"fil 5", AppLanguage::fil, 5, {"one", "other"}},
      {"sl 102", AppLanguage::sl, 102, {"two", "other"}},
      {"sl fraction", AppLanguage::sl, 0.5, {"few", "other"}},
      {"lt 11", AppLanguage::lt, 11, {"other", "other"}},
      {"lv 10", AppLanguage::lv, 10, {"zero", "other"}},
      {"he 2", AppLanguage::he, 2, {"two", "other"}},
      {"ro 101", AppLanguage::ro, 101, {"few", "other"}},
      {"cs 3", AppLanguage::cs, 3, {"few", "other"}},
      {"is 21", AppLanguage::isIcelandic, 21, {"one", "other"}},
      {"is 0.1", AppLanguage::isIcelandic, 0.1, {"one", "other"}},
      {"cnr 0.2", AppLanguage::cnr, 0.2, {"few", "other"}},
      {"mt 0", AppLanguage::mt, 0, {"few", "other"}},
      {"mt 15", AppLanguage::mt, 15, {"many", "other"}},
      {"ja", AppLanguage::ja, 1, {"other", "other"}},
      {"de nan", AppLanguage::de, std::nan(""), {"other", "other"}},
      {"minus zero counts as zero", AppLanguage::lv, -0.0, {"zero", "other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pluralCategories(c.language, c.count), c.expected);
  }
}

TEST(JsString, WritesValuesLikeJavaScript) {
  EXPECT_EQ(jsString(Json()), "null");
  EXPECT_EQ(jsString(Json("a")), "a");
  EXPECT_EQ(jsString(Json(true)), "true");
  EXPECT_EQ(jsString(Json(-12)), "-12");
  EXPECT_EQ(jsString(Json(3.0)), "3");
  EXPECT_EQ(jsString(Json(-0.0)), "0");
  EXPECT_EQ(jsString(Json(1e21)), "1e+21");
  EXPECT_EQ(jsString(Json::array({"a", nullptr, 2})), "a,,2");
  EXPECT_EQ(jsString(Json{{"a", 1}}), "[object Object]");
}

TEST(Interpolate, FillsPlaceholdersOfEverySyntax) {
  const Json values{{"a", "X"}, {"price", "$5"}};
  EXPECT_EQ(interpolate("{{a}} %{a} {{a}", values), "X X X");
  EXPECT_EQ(interpolate("costs {{price}}", values), "costs $5");
  EXPECT_EQ(interpolate("single {a} braces", values), "single {a} braces");
  EXPECT_EQ(interpolate("hi {{b}}", values), "hi [missing \"{{b}}\" value]");
  EXPECT_EQ(interpolate("hi {{a}}", Json{{"a", nullptr}}), "hi [missing \"{{a}}\" value]");
}

TEST(Interpolate, PlaceholderCacheIsEmptiedWholeWhenFull) {
  for (int i = 0; detail::parsedMessageCacheSize() < 4096; ++i) {
    detail::parsePlaceholders("fill " + std::to_string(i));
  }
  detail::parsePlaceholders("the 4097th {{message}}");
  EXPECT_EQ(detail::parsedMessageCacheSize(), 1u);
}

TEST(ParseCatalog, RefusesWhatIsNotAGeneratedCatalog) {
  EXPECT_THROW(parseCatalog("[1]"), ui::FormatException);
  EXPECT_THROW(parseCatalog("not json"), ui::FormatException);
  try {
    parseCatalog(R"({"catalog":{"a.b":1}})");
    ADD_FAILURE();
  } catch (const ui::FormatException& e) {
    EXPECT_STREQ(e.what(), "Catalog value a.b is not a string/map");
  }
  try {
    parseCatalog(R"({"catalog":[]})");
    ADD_FAILURE();
  } catch (const ui::FormatException& e) {
    EXPECT_STREQ(e.what(), "Not a generated i18n catalog");
  }
  EXPECT_THROW(parseCatalog(R"({"catalog":{"p.x":{"one":"a","other":2}}})"), ui::FormatException);
  const Catalog ok = catalogOf({{"a.b", "x"}, {"p.c", {{"one", "1"}, {"other", "n"}}}});
  EXPECT_EQ(ok.size(), 2u);
  EXPECT_EQ(*ok.lookup("p.c.one")->message, "1");
  EXPECT_FALSE(ok.lookup("p.c.few"));
  EXPECT_FALSE(ok.lookup(".x"));
}

TEST(BuiltInCatalogs, EnglishAndItalianAreCompiledIn) {
  I18n store;
  EXPECT_TRUE(store.isLoaded(AppLanguage::en));
  EXPECT_TRUE(store.isLoaded(AppLanguage::it));
  EXPECT_EQ(store.translate("auth.unitedStates"), "United States");
  EXPECT_EQ(store.translate("auth.unitedStates", Json{{"locale", "it"}}), "Stati Uniti");
}

TEST_F(I18nTest, TranslateFallsBackToEnglishAndReportsMissingKeys) {
  store.setLanguage(AppLanguage::it);
  EXPECT_EQ(store.translate("auth.germany"), "Germania");
  // Only in English: the shortcut falls back.
  EXPECT_EQ(store.translate("team.nicknameOffensive").substr(0, 4), "Ques");
  EXPECT_EQ(store.translate("no.suchKey"), "[missing \"it.no.suchKey\" translation]");
  EXPECT_TRUE(isMissingTranslationText(store.translate("no.suchKey")));
  EXPECT_EQ(store.translate("no.suchKey", Json{{"locale", 5}}),
            "[missing \"number.no.suchKey\" translation]");
  EXPECT_EQ(store.translate("no.suchKey", Json{{"locale", "xx"}}),
            "[missing \"xx.no.suchKey\" translation]");
}

TEST_F(I18nTest, PluralEntriesPickByCount) {
  putCatalog("ru", {{"plurals.days", {{"one", "{{count}} день"}, {"few", "{{count}} дня"},
                                      {"many", "{{count}} дней"}}}});
  store.setLanguage("ru");
  loop().flushMicrotasks();
  ASSERT_EQ(store.currentLanguage(), AppLanguage::ru);
  EXPECT_EQ(store.translate("plurals.days", Json{{"count", 21}}), "21 день");
  EXPECT_EQ(store.translate("plurals.days", Json{{"count", "22"}}), "22 дня");
  EXPECT_EQ(store.translate("plurals.days", Json{{"count", 25}}), "25 дней");
  // No "other" form and 1.5 asks for "other".
  EXPECT_EQ(store.translate("plurals.days", Json{{"count", 1.5}}),
            "[missing \"ru.plurals.days.other\" translation]");
  // Without a count the "other" form is used, here absent: the empty text.
  EXPECT_EQ(store.translate("plurals.days"), "");
  EXPECT_EQ(store.translate("plurals.days.few", Json{{"count", 3}}), "3 дня");
}

TEST_F(I18nTest, LooseCountsSelectAndShowAsNumbers) {
  putCatalog("fr", {{"plurals.items", {{"one", "{{count}} objet"}, {"other", "{{count}} objets"}}}});
  store.setLanguage("fr");
  loop().flushMicrotasks();
  const auto t = [&](const Json& count) {
    return store.translate("plurals.items", Json{{"count", count}});
  };
  EXPECT_EQ(t(1.5), "1.5 objet");  // French: i = 1 is "one"
  EXPECT_EQ(t("3"), "3 objets");
  EXPECT_EQ(t(""), "0 objet");
  EXPECT_EQ(t(false), "0 objet");
  EXPECT_EQ(t(true), "true objet");
  EXPECT_EQ(t("abc"), "abc objets");  // not a number: "other"
  // The caller's map is never changed and a forced locale picks that language's rule.
  const Json params{{"count", ""}, {"locale", "de"}};
  EXPECT_EQ(store.translate("plurals.items", params), "[missing \"de.plurals.items\" translation]");
  EXPECT_EQ(params["count"], "");
}

TEST_F(I18nTest, LocaleChainsWalkFromSpecificToEnglish) {
  EXPECT_EQ(store.localeChain("pt-PT"), (std::vector<std::string>{"pt-PT", "pt", "en"}));
  EXPECT_EQ(store.localeChain("en-x-hf"), (std::vector<std::string>{"en-x-hf", "en-x", "en"}));
  EXPECT_EQ(store.localeChain("zh-Hant"), (std::vector<std::string>{"zh-Hant", "zh", "en"}));
  EXPECT_EQ(store.localeChain(Json()), (std::vector<std::string>{"en"}));
  putCatalog("de-AT", {{"shared.x", "AT"}});
  putCatalog("de", {{"shared.x", "DE"}, {"shared.y", "DE only"}});
  store.setLanguage("de-AT");
  loop().flushMicrotasks();
  EXPECT_EQ(store.translate("shared.x", Json{{"locale", "de-AT"}}), "AT");
  // German is not loaded: the chain never starts a load and goes on to English.
  EXPECT_EQ(store.translate("shared.y", Json{{"locale", "de-AT"}}),
            "[missing \"de-AT.shared.y\" translation]");
  EXPECT_EQ(reads.count("assets/i18n/de.json"), 0u);
  store.ensureLanguageLoaded(AppLanguage::de);
  loop().flushMicrotasks();
  EXPECT_EQ(store.translate("shared.y", Json{{"locale", "de-AT"}}), "DE only");
}

TEST_F(I18nTest, LaterRequestWinsWhateverOrderLoadsFinish) {
  putCatalog("fr", {{"shared.x", "fr"}});
  putCatalog("de", {{"shared.x", "de"}});
  int notified = 0;
  auto subscription = store.addListener([&] { ++notified; });
  EXPECT_EQ(store.setLanguage("fr"), AppLanguage::fr);
  EXPECT_EQ(store.setLanguage("de"), AppLanguage::de);
  loop().flushMicrotasks();
  EXPECT_EQ(store.currentLanguage(), AppLanguage::de);
  EXPECT_TRUE(store.isLoaded(AppLanguage::fr));  // stored, not applied
  EXPECT_EQ(notified, 1);
  store.setLanguage(AppLanguage::de);
  EXPECT_EQ(notified, 1);  // the current language tells nobody
  EXPECT_EQ(store.setLanguage("en-US"), AppLanguage::en);
  EXPECT_EQ(store.setLanguage("klingon"), AppLanguage::en);
}

TEST_F(I18nTest, OneLoadPerLanguageAndARetryAfterFailure) {
  auto first = store.ensureLanguageLoaded(AppLanguage::es);
  auto second = store.ensureLanguageLoaded(AppLanguage::es);
  first.ignore();
  EXPECT_TRUE(first == second);
  loop().flushMicrotasks();
  EXPECT_EQ(reads["assets/i18n/es.json"], 1);
  loop().elapse(799ms);
  EXPECT_EQ(reads["assets/i18n/es.json"], 1);
  loop().elapse(1ms);
  EXPECT_EQ(reads["assets/i18n/es.json"], 2);  // one retry after 800 ms
  ASSERT_TRUE(first.hasError());
  EXPECT_FALSE(store.isLoadPending(AppLanguage::es));
  EXPECT_FALSE(store.isLoaded(AppLanguage::es));
  putCatalog("es", {{"shared.x", "es"}});
  auto third = store.ensureLanguageLoaded(AppLanguage::es);
  EXPECT_FALSE(third == first);
  loop().flushMicrotasks();
  EXPECT_TRUE(store.isLoaded(AppLanguage::es));
}

TEST_F(I18nTest, FormatErrorsAreNotRetried) {
  assets["assets/i18n/es.json"] = R"({"nope":1})";
  auto load = store.ensureLanguageLoaded(AppLanguage::es);
  load.ignore();
  loop().flushMicrotasks();
  loop().elapse(2s);
  EXPECT_EQ(reads["assets/i18n/es.json"], 1);
  EXPECT_TRUE(load.hasError());
  store.setLanguage("es");
  loop().elapse(2s);
  EXPECT_EQ(store.currentLanguage(), AppLanguage::en);
  EXPECT_EQ(store.requestedLanguage(), AppLanguage::es);
}

TEST_F(I18nTest, WithLanguageOverridesAndRestores) {
  // Hebrew is not loaded: English is used.
  const std::string inHebrew =
      store.withLanguage(AppLanguage::he, [&] { return store.translate("auth.germany"); });
  EXPECT_EQ(inHebrew, "Germany");
  store.withLanguage(AppLanguage::it, [&] {
    EXPECT_EQ(store.translate("auth.germany"), "Germania");
    EXPECT_EQ(store.localeTag(), "it-IT");
    EXPECT_THROW(store.withLanguage(AppLanguage::en, [&]() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(store.overrideLanguage(), AppLanguage::it);
  });
  EXPECT_FALSE(store.overrideLanguage());
  EXPECT_EQ(store.localeTag(), "en-US");
}

TEST_F(I18nTest, BootLanguagePrefersTheLaunchAddressAndReportsFailures) {
  resetUrlLanguageCaptureForTesting();
  captureUrlLanguage("/team/5?lang=fr");
  putCatalog("fr", {{"shared.x", "fr"}});
  auto boot = store.applyBootLanguage("de");
  loop().flushMicrotasks();
  EXPECT_EQ(boot.peek(), AppLanguage::fr);

  resetUrlLanguageCaptureForTesting();
  std::vector<std::string> lines;
  auto previous = ui::setDebugPrintSink([&](std::string_view line) { lines.emplace_back(line); });
  auto failed = store.applyBootLanguage("pl");
  loop().flushMicrotasks();
  loop().elapse(1s);
  ui::setDebugPrintSink(previous);
  EXPECT_EQ(failed.peek(), AppLanguage::fr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[read] loadLanguage failed no asset assets/i18n/pl.json");
  resetUrlLanguageCaptureForTesting();
}

TEST_F(I18nTest, ResetDropsALoadStillRunning) {
  putCatalog("fr", {{"shared.x", "fr"}});
  store.setLanguage("fr");
  store.reset();
  loop().flushMicrotasks();
  EXPECT_FALSE(store.isLoaded(AppLanguage::fr));
  EXPECT_EQ(store.currentLanguage(), AppLanguage::en);
}

}  // namespace
}  // namespace hf
