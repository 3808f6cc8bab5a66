// The onboarding record's reader and writer, and its direct read.
#include "app/api/models/onboarding_api.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

constexpr const char* kFull = R"({
  "welcomeGame": {"matchId": "m1", "team": {"id": "t1", "name": "Hawks"},
                  "opponent": {"id": "t2", "name": "Owls"},
                  "scheduledAt": "2026-01-01T10:00:00Z", "tacticLocksAt": "2026-01-01T09:00:00Z"},
  "afterWelcomeTourStep": 3,
  "scoutOffer": {"playerId": "p1", "firstName": "Ann", "lastName": "Lee", "bestPosition": 2,
                 "rating": 61.5, "comparedRating": 55, "comparedName": "Bo Fox", "price": 120000,
                 "claimed": false,
                 "avatar": {"skinColor": 1, "hairColor": 2, "hairType": 3, "faceType": 4,
                            "eyebrowType": 5, "eyeType": 6, "noseType": 7, "mouthType": 8}},
  "firstPractice": {"playerId": "p2", "playerName": "Cy Ray", "completed": true,
                    "fromLevel": 4, "toLevel": 5},
  "firstSteps": {"isOffered": true, "isClosed": false, "done": ["scout", "practice"]}
})";

TEST(Onboarding, RoundTripsInWritingOrder) {
  const Json full = Json::parse(kFull);
  const Onboarding onboarding = Onboarding::fromJson(full);
  EXPECT_EQ(onboarding.toJson(), full);  // ordered: the keys keep their writing order
  EXPECT_EQ(Onboarding::fromJson(onboarding.toJson()), onboarding);
}

TEST(Onboarding, ReadsLeniently) {
  const Onboarding empty = Onboarding::fromJson(Json::parse(
      R"({"welcomeGame": "soon", "scoutOffer": null, "firstPractice": [],
          "afterWelcomeTourStep": "2", "firstSteps": {"done": ["a", 7, null]}})"));
  EXPECT_FALSE(empty.welcomeGame.has_value());
  EXPECT_FALSE(empty.scoutOffer.has_value());
  EXPECT_FALSE(empty.firstPractice.has_value());
  EXPECT_EQ(empty.afterWelcomeTourStep, std::optional<double>(2));
  EXPECT_EQ(empty.firstSteps.done, (std::vector<std::string>{"a", "7", ""}));
  EXPECT_EQ(Onboarding::fromJson(Json::parse("42")).toJson(),
            Json::parse(R"({"welcomeGame": null, "afterWelcomeTourStep": null,
                            "scoutOffer": null, "firstPractice": null,
                            "firstSteps": {"isOffered": false, "isClosed": false, "done": []}})"));
  // A welcome game and an offer without their nested objects read them from empty objects.
  const Onboarding bare = Onboarding::fromJson(
      Json::parse(R"({"welcomeGame": {"matchId": "m1"}, "scoutOffer": {"claimed": "yes"}})"));
  ASSERT_TRUE(bare.welcomeGame && bare.scoutOffer);
  EXPECT_EQ(bare.welcomeGame->team, WelcomeGameTeam{});
  EXPECT_FALSE(bare.scoutOffer->claimed);  // only a real boolean
  EXPECT_EQ(bare.scoutOffer->avatar, OnboardingScoutOfferAvatar{});
}

TEST(Onboarding, DismissingFirstStepsOnlyWithdrawsTheOffer) {
  const Onboarding shown = Onboarding::fromJson(Json::parse(kFull));
  const Onboarding dismissed = shown.withFirstStepsDismissed();
  EXPECT_FALSE(dismissed.firstSteps.isOffered);
  Onboarding expected = shown;
  expected.firstSteps.isOffered = false;
  EXPECT_EQ(dismissed, expected);  // closed, done and every other part kept
  EXPECT_TRUE(shown.firstSteps.isOffered);  // the shown record is left as it was
  const Onboarding closed = Onboarding::fromJson(Json::parse(
      R"({"firstSteps": {"isOffered": false, "isClosed": true, "done": ["scout"]}})"));
  EXPECT_EQ(closed.withFirstStepsDismissed(), closed);
}

class OnboardingApiTest : public testing::EndpointTest {};

TEST_F(OnboardingApiTest, EveryReadIsADirectPostWithoutBody) {
  auto first = OnboardingApi().getOnboarding();
  auto second = OnboardingApi().getOnboarding();
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);  // not shared
  EXPECT_EQ(path(0), "/onboarding/GetOnboarding");
  EXPECT_TRUE(body(0).is_null());
  answer(Json::parse(kFull));
  answer(Json::object());
  ASSERT_TRUE(first.isCompleted() && !first.hasError());
  EXPECT_EQ(first.peek().welcomeGame->opponent.name, "Owls");
  ASSERT_TRUE(second.isCompleted() && !second.hasError());
  EXPECT_FALSE(second.peek().welcomeGame.has_value());
}

}  // namespace
}  // namespace hf
