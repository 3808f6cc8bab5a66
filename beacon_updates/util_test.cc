#include "beacon_updates/util.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace beacon {
namespace {

using namespace std::chrono_literals;

TEST(Backoff, DoublesToTwoMinutesWithAQuarterOfJitter) {
  const std::pair<int, ui::Duration> cases[] = {{1, 2s}, {2, 4s}, {6, 64s}, {7, 120s}, {30, 120s}, {0, 2s}};
  for (const auto& [attempt, expected] : cases) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(backoff(attempt, false), expected);
  }
  for (int i = 0; i < 100; ++i) {
    const auto wait = backoff(1);
    EXPECT_GE(wait, 2000ms);
    EXPECT_LE(wait, 2499ms);
  }
}

TEST(BeaconUtil, TextAndValueHelpers) {
  EXPECT_EQ(trimTrailingSlashes("https://b.test//"), "https://b.test");
  EXPECT_EQ(trimTrailingSlashes("https://b.test"), "https://b.test");
  EXPECT_EQ(trimToNull(std::string("  ")), std::nullopt);
  EXPECT_EQ(trimToNull(std::string(" a ")), "a");
  EXPECT_TRUE(deepEquals(ui::Json::parse(R"({"a":1,"b":[1,2]})"), ui::Json::parse(R"({"b":[1,2.0],"a":1})")));
  EXPECT_FALSE(deepEquals(ui::Json::parse("[1,2]"), ui::Json::parse("[2,1]")));
  EXPECT_TRUE(isPrintableAscii("abc ~"));
  EXPECT_FALSE(isPrintableAscii("é"));
  EXPECT_EQ(BeaconHttpException("track", 503).what(), std::string("Beacon track HTTP 503"));
  EXPECT_EQ(BeaconConfigException("malformed payload").what(),
            std::string("BeaconConfigException: malformed payload"));
  const std::string id = newUuid();
  ASSERT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
}

}  // namespace
}  // namespace beacon
