#include "app/realtime/client_instance.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/realtime/hub_test_support.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

struct ResetClientInstance {
  ResetClientInstance() { resetClientInstanceForTesting(); }
  ~ResetClientInstance() { resetClientInstanceForTesting(); }
};

TEST(ClientInstance, OnceIdsAreVersionFourUuids) {
  ResetClientInstance reset;
  for (int i = 0; i < 50; ++i) {
    const std::string id = newRequestOnceId();
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
  }
  EXPECT_NE(secureRandomUuidV4(), secureRandomUuidV4());
}

TEST(ClientInstance, OwnOriginMatchesOnceWithinTheLifetime) {
  ResetClientInstance reset;
  const std::string id = newRequestOnceId();
  testing::fakeLoop().elapse(10s);
  std::string upper = id;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(isOwnRequestOrigin(upper));   // case does not matter
  EXPECT_FALSE(isOwnRequestOrigin(id));     // the match consumed it
  EXPECT_FALSE(isOwnRequestOrigin(ui::Json(7)));
  EXPECT_FALSE(isOwnRequestOrigin(ui::Json()));

  const std::string late = newRequestOnceId();
  testing::fakeLoop().elapse(120s);
  EXPECT_FALSE(isOwnRequestOrigin(late));
}

TEST(ClientInstance, RemembersTheNewestFiveHundredTwelve) {
  ResetClientInstance reset;
  const std::string first = newRequestOnceId();
  std::string last;
  for (int i = 0; i < 512; ++i) last = newRequestOnceId();
  EXPECT_FALSE(isOwnRequestOrigin(first));
  EXPECT_TRUE(isOwnRequestOrigin(last));
}

TEST(ClientInstance, MirrorsTheBodyIdForListedPaths) {
  struct Case {
    const char* name;
    const char* path;
    const char* body;
    const char* sent;
  };
  const Case cases[] = {
      {"specific key gets id", "/match/GetMatch", R"({"matchId":7})", R"({"matchId":7,"id":7})"},
      {"id gets specific key", "/match/GetMatch", R"({"id":7})", R"({"id":7,"matchId":7})"},
      {"both present: unchanged", "/match/GetMatch", R"({"id":7,"matchId":8})", R"({"id":7,"matchId":8})"},
      {"unlisted path", "/matchviewer/GetEvents", R"({"matchId":7})", R"({"matchId":7})"},
      {"list body", "/match/GetMatch", "[1]", "[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mirrorBodyId(c.path, ui::Json::parse(c.body)).dump(), ui::Json::parse(c.sent).dump());
  }
}

}  // namespace
}  // namespace hf
