#include "app/auth/legacy_login.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(LegacyLoginAddress, FoldsTrimsAndHashes) {
  const auto plain = legacyLoginAddress("coach");
  ASSERT_TRUE(plain);
  // SHA-256 of the UTF-8 bytes of "coach".
  EXPECT_EQ(*plain, "e0f167bc84b881bc06f6884fb48e02f41dfc5579e25489db6c6bde238e4aed15@" +
                        legacyLoginDomain());
  EXPECT_TRUE(isLegacyLoginAddress(*plain));

  struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool same;
  };
  const Case cases[] = {
      {"spaces around", "  coach ", "coach", true},
      {"capitals", "COACH", "coach", true},
      {"leading tab is kept", "\tcoach", "coach", false},
      {"A umlaut folds", "\u00C4rger", "\u00E4rger", true},
      {"I grave is not in the table", "\u00CCvo", "\u00ECvo", false},
      {"dotted I folds to i", "\u0130van", "ivan", true},
      {"Greek", "\u0391\u03A9", "\u03B1\u03C9", true},
      {"Cyrillic Io", "\u0401\u0416", "\u0451\u0436", true},
      {"full-width", "\uFF21\uFF22", "\uFF41\uFF42", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(legacyLoginAddress(c.a) == legacyLoginAddress(c.b), c.same);
  }
}

TEST(LegacyLoginAddress, NoneForEmptyNamesAndLegacyAddresses) {
  EXPECT_FALSE(legacyLoginAddress(""));
  EXPECT_FALSE(legacyLoginAddress("   "));
  const std::string address = *legacyLoginAddress("coach");
  std::string upper = address;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(legacyLoginAddress(address));
  EXPECT_FALSE(legacyLoginAddress(upper));
}

TEST(LegacyLoginAddress, TableHas179Entries) {
  int folded = 0;
  for (char32_t c = 0; c < 0x10000; ++c) folded += legacyFold(c) != c ? 1 : 0;
  EXPECT_EQ(folded, 179);
  EXPECT_EQ(legacyFold(0x040B), char32_t{0x045B});
  EXPECT_EQ(legacyFold(0x2164), char32_t{0x2174});
  EXPECT_EQ(legacyFold(0x019D), char32_t{0x0272});
}

}  // namespace
}  // namespace hf
