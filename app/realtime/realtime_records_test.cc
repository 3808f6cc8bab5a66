#include "app/realtime/realtime_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace hf {
namespace {

TEST(RealtimeRecords, WritersEmitEveryKeyInOrderWithNullsForAbsentValues) {
  const UserProfile empty = UserProfile::fromJson(ui::Json{{"id", "u1"}, {"teams", {{{"id", "t1"}}}}});
  EXPECT_EQ(empty.toJson().dump(),
            R"({"id":"u1","username":"","countryId":null,"language":null,"isOnline":null,)"
            R"("lastActiveAt":null,"createdAt":null,"deletedAt":null,"veteranSinceSeason":null,)"
            R"("profilePicture":null,"staffRole":null,"teams":[{"id":"t1","name":"","initials":null,)"
            R"("countryId":null,"teamType":null,"logo":null,"banner":null}],"friendRequestId":null,)"
            R"("isFriend":null,"friendRequestDirection":null})");
  EXPECT_EQ(ChatDirect::fromJson(ui::Json::object()).toJson().dump(),
            R"({"conversationId":"","userIds":[],"createdAt":null,"lastMessageId":null,)"
            R"("hasUnread":false,"isGroup":false,"name":null,"ownerId":null})");
}

TEST(RealtimeRecords, ReadersRoundTripWhatTheWritersWrite) {
  const ui::Json profile = ui::Json::parse(
      R"({"id":"u1","username":"hoops","countryId":"IT","language":"it","isOnline":true,)"
      R"("lastActiveAt":"2026-01-01T00:00:00Z","createdAt":"2025-01-01T00:00:00Z","deletedAt":null,)"
      R"("veteranSinceSeason":4,"profilePicture":"p.png","staffRole":"Moderator",)"
      R"("teams":[{"id":"t1","name":"Bears","initials":"BE","countryId":"IT","teamType":"Club",)"
      R"("logo":{"shape":2},"banner":"b"}],"friendRequestId":"f1","isFriend":false,)"
      R"("friendRequestDirection":"Incoming"})");
  EXPECT_EQ(UserProfile::fromJson(profile).toJson(), profile);
  EXPECT_EQ(UserProfile::fromJson(profile), UserProfile::fromJson(profile));

  const ui::Json direct = ui::Json::parse(
      R"({"conversationId":"c1","userIds":["a","b"],"createdAt":"x","lastMessageId":"m9",)"
      R"("hasUnread":true,"isGroup":true,"name":"Crew","ownerId":"a"})");
  EXPECT_EQ(ChatDirect::fromJson(direct).toJson(), direct);
}

TEST(RealtimeRecords, LogTexts) {
  EXPECT_EQ((ImageFetchFailure{404, "https://cdn.test/a.png"}).toString(),
            "image fetch failed: 404 https://cdn.test/a.png");
  EXPECT_EQ((ImageFetchFailure{std::nullopt, "https://cdn.test/a.png"}).toString(),
            "image fetch failed: null https://cdn.test/a.png");
  EXPECT_EQ(compiledFaceLoaderText(), "CompiledFaceLoader");
  EXPECT_EQ(faceSvgFallbackLoaderText("asset faces/1.svg"), "FaceSvgFallbackLoader(asset faces/1.svg)");
}

TEST(RealtimeRecords, DependencyListsCompareNumbersByValueAndNaNAsEqual) {
  struct Case {
    const char* name;
    std::vector<ui::Json> a;
    std::vector<ui::Json> b;
    bool equal;
  };
  const Case cases[] = {
      {"both not a number", {NAN, "x"}, {NAN, "x"}, true},
      {"integer and float of the same value", {1}, {1.0}, true},
      {"different numbers", {1}, {2}, false},
      {"different lengths", {1}, {1, 2}, false},
      {"texts compared by value", {"a", nullptr}, {"a", nullptr}, true},
      {"a number and its text", {1}, {"1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dependenciesEqual(c.a, c.b), c.equal);
  }
}

}  // namespace
}  // namespace hf
