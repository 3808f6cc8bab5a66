#include "app/i18n/app_language.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(AppLanguage, TableHasSixtyLanguagesWithTheirTags) {
  ASSERT_EQ(allAppLanguages().size(), 60u);
  EXPECT_EQ(tagOf(AppLanguage::zhHant), "zh-Hant");
  EXPECT_EQ(tagOf(AppLanguage::isIcelandic), "is");
  EXPECT_EQ(tagOf(AppLanguage::enBoston), "en-x-hf");
  EXPECT_EQ(toString(AppLanguage::ptPt), "AppLanguage.ptPt");
  EXPECT_EQ(languageDefinition(AppLanguage::fa).locale, "fa-IR-u-ca-gregory-nu-latn");
  EXPECT_TRUE(languageDefinition(AppLanguage::he).rightToLeft);
  EXPECT_FALSE(languageDefinition(AppLanguage::ro).latinScript);
  EXPECT_EQ(toolkitLocaleOf(AppLanguage::mt), (ToolkitLocale{"en", "", "MT"}));
  EXPECT_EQ(supportedAppLocales()[9], (ToolkitLocale{"zh", "Hant", "TW"}));
  EXPECT_EQ(apiNameOf(AppLanguage::ca), "Catalan");
  EXPECT_EQ(languageFromApiName("EuropeanPortuguese"), AppLanguage::ptPt);
  EXPECT_EQ(languageFromApiName("Klingon"), std::nullopt);
  EXPECT_EQ(languageForTag("zh-hant"), std::nullopt);
  EXPECT_EQ(languageForLowerCaseTag("ZH-HANT"), AppLanguage::zhHant);
}

TEST(ResolveLanguage, TurnsLooseLocaleTextsIntoLanguages) {
  struct Case {
    const char* text;
    AppLanguage expected;
  };
  const Case cases[] = {
      {"zh_TW", AppLanguage::zhHant},  {"zh-HK", AppLanguage::zhHant},
      {"zh-Hant-CN", AppLanguage::zhHant}, {"zh-Hans-HK", AppLanguage::zh},
      {"zh-CN", AppLanguage::zh},      {"es-MX", AppLanguage::esLatam},
      {"es-ES", AppLanguage::es},      {"es-419", AppLanguage::esLatam},
      {"pt-PT", AppLanguage::ptPt},    {"pt-pt", AppLanguage::ptPt},
      {"pt-BR", AppLanguage::pt},      {"nb-NO", AppLanguage::nb},
      {"nn", AppLanguage::nb},         {"sr-Latn-ME", AppLanguage::sr},
      {"cnr", AppLanguage::cnr},       {"EN-X-HF", AppLanguage::enBoston},
      {"xx", AppLanguage::en},         {" de-CH ", AppLanguage::de},
      {"iw", AppLanguage::he},         {"in_ID", AppLanguage::id},
      {"tl", AppLanguage::fil},        {"de_at", AppLanguage::deAt},
      {"", AppLanguage::en},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(resolveLanguage(c.text), c.expected);
  }
  EXPECT_EQ(languageCodeOfLocale("TR_tr"), "tr");
}

TEST(UrlLanguage, CapturedOncePerProcessByPage) {
  struct Case {
    const char* address;
    std::string expected;        // urlLanguageTagOr("fallback")
    bool entryPage;
  };
  const Case cases[] = {
      {"/?lang=IT", "it", true},
      {"https://example.test/login/?lang=de", "de", true},
      {"/registration?x=1&lang=pt-pt", "pt-PT", true},
      {"/team/5?lang=fr", "fr", false},
      {"/?lang=pt_PT", "fallback", false},
      {"/?lang=", "fallback", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    resetUrlLanguageCaptureForTesting();
    captureUrlLanguage(c.address);
    captureUrlLanguage("/team/1?lang=ja");  // a second capture changes nothing
    EXPECT_EQ(urlLanguageTagOr("fallback"), c.expected);
    EXPECT_EQ(consumeEntryPageLanguage(), c.entryPage);
  }
  resetUrlLanguageCaptureForTesting();
  captureUrlLanguage(std::nullopt);
  EXPECT_EQ(urlLanguageTagOr("en"), "en");
  resetUrlLanguageCaptureForTesting();
}

TEST(UrlLanguage, DeepLinkWinsAndClearForgetsBoth) {
  resetUrlLanguageCaptureForTesting();
  captureUrlLanguage("/matches?lang=sv");
  EXPECT_EQ(urlLanguageTagOr("en"), "sv");
  clearUrlLanguage();
  EXPECT_EQ(urlLanguageTagOr("en"), "en");
  resetUrlLanguageCaptureForTesting();
}

}  // namespace
}  // namespace hf
