#include "app/api/client_headers.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

ClientHeaderInputs baseInputs() {
  return {
      .layout = "modern",
      .version = "2.0.9",
      .buildLabel = "b1234 \u00B7 2024-01-01 10:00",
      .languageTag = "de-AT",
      .locale = {"iw", std::nullopt, "DD"},
      .timezoneOffsetMinutes = 345,
      .session = {.token = "t", .generation = 3, .userId = "user-1", .country = std::nullopt},
  };
}

TEST(ClientHeaders, AreBuiltInTheirFixedOrder) {
  EXPECT_EQ(buildClientHeaders(baseInputs()), (HeaderList{
                                                  {"X-HF-Client-Type", "modern"},
                                                  {"X-HF-Client-Version", "2.0.9"},
                                                  {"X-HF-Client-Build", "b1234"},
                                                  {"X-HF-Client-Platform", "linux"},
                                                  {"X-HF-Client-OS", "linux"},
                                                  {"X-HF-Language", "de-AT"},
                                                  {"X-HF-Locale", "he-DE"},
                                                  {"X-HF-Country", "DE"},
                                                  {"X-HF-Timezone-Offset", "345"},
                                                  {"X-HF-User-Id", "user-1"},
                                              }));
}

TEST(ClientHeaders, DropUnsendableValuesWholly) {
  struct Case {
    const char* name;
    void (*change)(ClientHeaderInputs&);
    const char* dropped;
    std::optional<std::string> countryValue;
  };
  const Case cases[] = {
      {"129-character user id", [](ClientHeaderInputs& in) { in.session.userId = std::string(129, 'a'); },
       "X-HF-User-Id", "DE"},
      {"non-ASCII user id", [](ClientHeaderInputs& in) { in.session.userId = "J\u00FCrgen"; },
       "X-HF-User-Id", "DE"},
      {"line break in user id", [](ClientHeaderInputs& in) { in.session.userId = "a\r\nb"; },
       "X-HF-User-Id", "DE"},
      {"no region and no session country", [](ClientHeaderInputs& in) { in.locale.region.reset(); },
       "X-HF-Country", std::nullopt},
      {"session country is sent as is",
       [](ClientHeaderInputs& in) { in.session.country = "DD"; }, "", "DD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientHeaderInputs in = baseInputs();
    c.change(in);
    const HeaderList headers = buildClientHeaders(in);
    std::optional<std::string> country;
    for (const auto& [name, value] : headers) {
      EXPECT_NE(name, c.dropped);
      if (name == "X-HF-Country") country = value;
    }
    EXPECT_EQ(country, c.countryValue);
    EXPECT_GE(headers.size(), 9u);
  }
}

TEST(ClientHeaders, NegativeOffsetsAndPosixLocales) {
  ClientHeaderInputs in = baseInputs();
  in.timezoneOffsetMinutes = -210;
  EXPECT_EQ(buildClientHeaders(in)[8], (std::pair<std::string, std::string>{
                                            "X-HF-Timezone-Offset", "-210"}));
  const PlatformLocale serbian = parsePosixLocale("sr_RS.UTF-8@latin");
  EXPECT_EQ(serbian.language, "sr");
  EXPECT_EQ(serbian.script, "Latn");
  EXPECT_EQ(serbian.region, "RS");
  EXPECT_EQ(parsePosixLocale("C.UTF-8").language, "en");
  EXPECT_EQ(parsePosixLocale("pt_br").region, "BR");
}

}  // namespace
}  // namespace hf
