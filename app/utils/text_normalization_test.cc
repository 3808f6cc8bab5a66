#include "app/utils/text_normalization.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(FoldForNameSearch, FoldsCaseAccentsAndLigatures) {
  EXPECT_EQ(foldForNameSearch("Æsøp Ørn"), "aesop orn");
  EXPECT_EQ(foldForNameSearch("STRAßE"), "strasse");
  EXPECT_EQ(foldForNameSearch("plain name"), "plain name");
  EXPECT_EQ(foldForNameSearch("Jose\u0301"), "jose");
  EXPECT_EQ(foldForNameSearch("ẞŒÞ q"), "ssoeth q");
}

TEST(UnicodeNormalize, FollowsTheFourForms) {
  EXPECT_EQ(nfd("\u00e9"), "e\u0301");
  EXPECT_EQ(unicodeNormalize("e\u0301", UnicodeNormalizationForm::nfc), "\u00e9");
  EXPECT_EQ(unicodeNormalize("\u00bd", UnicodeNormalizationForm::nfkc), "1\u20442");
  EXPECT_EQ(unicodeNormalize("\u00bd", UnicodeNormalizationForm::nfc), "\u00bd");
  EXPECT_EQ(unicodeNormalize("\uac01", UnicodeNormalizationForm::nfd), "\u1100\u1161\u11a8");
  for (auto form : {UnicodeNormalizationForm::nfc, UnicodeNormalizationForm::nfd,
                    UnicodeNormalizationForm::nfkc, UnicodeNormalizationForm::nfkd}) {
    EXPECT_EQ(unicodeNormalize("plain ASCII", form), "plain ASCII");
  }
}

TEST(EmoticonEdit, ReplacesShortcutsThatTheEditCompletes) {
  struct Case {
    const char* name;
    std::string before;
    std::size_t start;
    std::size_t replaced;
    std::string inserted;
    std::optional<TextReplacement> expected;
  };
  const Case cases[] = {
      {"after a space", "word :", 6, 0, ")", TextReplacement{5, 1, "\U0001F642"}},
      {"after a letter", "a:", 2, 0, ")", std::nullopt},
      {"before letters", ":ab", 1, 0, ")", std::nullopt},
      {"before a bang", ":!", 1, 0, ")", TextReplacement{0, 1, "\U0001F642"}},
      {"broken heart", "</", 2, 0, "3", TextReplacement{0, 2, "\U0001F494"}},
      {"heart", "I <", 3, 0, "3", TextReplacement{2, 1, "\u2764\uFE0F"}},
      {"pasted between spaces", "x ", 2, 0, ":) y", TextReplacement{2, 0, "\U0001F642 y"}},
      {"pasted before letter", "", 0, 0, ":)b", std::nullopt},
      {"nothing inserted", "x :", 3, 0, "", std::nullopt},
      {"window start needs white space", "abcd:-", 6, 0, ")", std::nullopt},
      {"window start after a space", "ab :-", 5, 0, ")", TextReplacement{3, 2, "\U0001F642"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(emoticonEdit(c.before, c.start, c.replaced, c.inserted), c.expected);
  }
}

}  // namespace
}  // namespace hf
