#include "beacon_updates/beacon_config.h"

#include <gtest/gtest.h>

#include "beacon_updates/test_support.h"

namespace beacon {
namespace {

using testing::ErrorLog;

TEST(ConfigRequestHeaders, SendsPresentPrintableValuesInOrder) {
  ErrorLog errors;
  BeaconContext context{.appVersion = "2.0.9",
                        .language = "de-AT",
                        .deviceId = "d-1",
                        .userId = "",
                        .attributes = {{"tier", "gold"}, {"city", "Zürich"}}};
  const ui::HttpHeaders headers = configRequestHeaders(context, "\"e1\"", errors.sink());
  EXPECT_EQ(headers, (ui::HttpHeaders{{"Accept", "application/json"},
                                      {"X-Beacon-Platform", "linux"},
                                      {"X-Beacon-App-Version", "2.0.9"},
                                      {"X-Beacon-Language", "de-AT"},
                                      {"Beacon-Device-Id", "d-1"},
                                      {"X-Beacon-User-Attributes", R"({"city":"Z\u00fcrich","tier":"gold"})"},
                                      {"If-None-Match", "\"e1\""}}));
  EXPECT_TRUE(errors.messages.empty());

  context = BeaconContext{.userId = "Jos\xC3\xA9"};
  const ui::HttpHeaders withAccent = configRequestHeaders(context, std::nullopt, errors.sink());
  EXPECT_FALSE(withAccent.contains("Beacon-User-Id"));
  EXPECT_EQ(errors.messages, std::vector<std::string>{"Beacon: Beacon-User-Id is not ASCII and was not sent"});
}

TEST(LanguageTagOf, TurnsPosixLocaleNamesIntoTags) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"en_US.UTF-8", "en-US"}, {"it_IT@euro", "it-IT"}, {"de", "de"}, {"C", std::nullopt},
      {"C.UTF-8", std::nullopt}, {"POSIX", std::nullopt}, {"und", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, tag] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(languageTagOf(name), tag);
  }
}

}  // namespace
}  // namespace beacon
