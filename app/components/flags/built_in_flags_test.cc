#include "app/components/flags/built_in_flags.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <set>

#include "toolkit/painting/image_codec.h"

namespace hf {
namespace {

std::vector<std::uint8_t> payloadOf(const std::string& address) {
  const std::string prefix = "data:image/png;base64,";
  EXPECT_EQ(address.compare(0, prefix.size(), prefix), 0);
  gsize length = 0;
  guchar* bytes = g_base64_decode(address.c_str() + prefix.size(), &length);
  std::vector<std::uint8_t> out(bytes, bytes + length);
  g_free(bytes);
  return out;
}

TEST(BuiltInFlags, FiveDistinctPicturesTwoHundredFortyHigh) {
  const std::pair<const char*, int> widths[] = {{"N1", 373}, {"N2", 348}, {"N3", 373}, {"N4", 373}, {"X1", 360}};
  std::set<std::string> addresses;
  for (const auto& [code, width] : widths) {
    SCOPED_TRACE(code);
    const auto address = builtInFlagDataUri(code);
    ASSERT_TRUE(address);
    addresses.insert(*address);
    const ui::DecodedImage decoded = ui::decodeImage(payloadOf(*address));
    EXPECT_EQ(decoded.frames.at(0).image->width(), width);
    EXPECT_EQ(decoded.frames.at(0).image->height(), 240);
    EXPECT_TRUE(isFlagLogo(*address));
  }
  EXPECT_EQ(addresses.size(), 5u);
  EXPECT_EQ(builtInFlagDataUri(" x1 "), builtInFlagDataUri("X1"));
  EXPECT_FALSE(builtInFlagDataUri("N5"));
  EXPECT_FALSE(builtInFlagDataUri("IT"));
}

TEST(IsFlagLogo, ServiceAddressesAndStoredPictures) {
  const std::string n1 = *builtInFlagDataUri("N1");
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {std::nullopt, false},
      {"", false},
      {"https://flagcdn.com/h240/it.png", true},
      {"https://flagcdn.com/w80/it.png", false},
      {"https://cdn.example/logos/t1.png", false},
      {n1, true},
      {n1 + "A", false},
      {"data:image/png;base64,AAAA", false},
  };
  for (const auto& [logo, expected] : cases) {
    SCOPED_TRACE(logo.value_or("<none>").substr(0, 40));
    EXPECT_EQ(isFlagLogo(logo), expected);
  }
}

}  // namespace
}  // namespace hf
