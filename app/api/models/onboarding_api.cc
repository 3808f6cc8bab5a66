#include "app/api/models/onboarding_api.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

WelcomeGameTeam WelcomeGameTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json WelcomeGameTeam::toJson() const { return {{"id", id}, {"name", name}}; }

WelcomeGame WelcomeGame::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.matchId = str(m, "matchId"),
          .team = WelcomeGameTeam::fromJson(jsonField(m, "team")),
          .opponent = WelcomeGameTeam::fromJson(jsonField(m, "opponent")),
          .scheduledAt = str(m, "scheduledAt"),
          .tacticLocksAt = str(m, "tacticLocksAt")};
}
ui::Json WelcomeGame::toJson() const {
  return {{"matchId", matchId},
          {"team", team.toJson()},
          {"opponent", opponent.toJson()},
          {"scheduledAt", scheduledAt},
          {"tacticLocksAt", tacticLocksAt}};
}

OnboardingScoutOfferAvatar OnboardingScoutOfferAvatar::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.skinColor = num(m, "skinColor"),
          .hairColor = num(m, "hairColor"),
          .hairType = num(m, "hairType"),
          .faceType = num(m, "faceType"),
          .eyebrowType = num(m, "eyebrowType"),
          .eyeType = num(m, "eyeType"),
          .noseType = num(m, "noseType"),
          .mouthType = num(m, "mouthType")};
}
ui::Json OnboardingScoutOfferAvatar::toJson() const {
  return {{"skinColor", skinColor}, {"hairColor", hairColor},     {"hairType", hairType},
          {"faceType", faceType},   {"eyebrowType", eyebrowType}, {"eyeType", eyeType},
          {"noseType", noseType},   {"mouthType", mouthType}};
}

OnboardingScoutOffer OnboardingScoutOffer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerId = str(m, "playerId"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .bestPosition = num(m, "bestPosition"),
          .rating = num(m, "rating"),
          .comparedRating = num(m, "comparedRating"),
          .comparedName = str(m, "comparedName"),
          .price = num(m, "price"),
          .claimed = boolean(m, "claimed"),
          .avatar = OnboardingScoutOfferAvatar::fromJson(jsonField(m, "avatar"))};
}
ui::Json OnboardingScoutOffer::toJson() const {
  return {{"playerId", playerId},   {"firstName", firstName},
          {"lastName", lastName},   {"bestPosition", bestPosition},
          {"rating", rating},       {"comparedRating", comparedRating},
          {"comparedName", comparedName}, {"price", price},
          {"claimed", claimed},     {"avatar", avatar.toJson()}};
}

OnboardingFirstPractice OnboardingFirstPractice::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerId = str(m, "playerId"),
          .playerName = str(m, "playerName"),
          .completed = boolean(m, "completed"),
          .fromLevel = num(m, "fromLevel"),
          .toLevel = num(m, "toLevel")};
}
ui::Json OnboardingFirstPractice::toJson() const {
  return {{"playerId", playerId},
          {"playerName", playerName},
          {"completed", completed},
          {"fromLevel", fromLevel},
          {"toLevel", toLevel}};
}

OnboardingFirstSteps OnboardingFirstSteps::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.isOffered = boolean(m, "isOffered"),
          .isClosed = boolean(m, "isClosed"),
          .done = stringList(jsonField(m, "done"))};
}
ui::Json OnboardingFirstSteps::toJson() const {
  return {{"isOffered", isOffered}, {"isClosed", isClosed}, {"done", done}};
}

Onboarding Onboarding::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.welcomeGame = recordField<WelcomeGame>(m, "welcomeGame"),
          .afterWelcomeTourStep = numOrNull(m, "afterWelcomeTourStep"),
          .scoutOffer = recordField<OnboardingScoutOffer>(m, "scoutOffer"),
          .firstPractice = recordField<OnboardingFirstPractice>(m, "firstPractice"),
          .firstSteps = OnboardingFirstSteps::fromJson(jsonField(m, "firstSteps"))};
}
ui::Json Onboarding::toJson() const {
  return {{"welcomeGame", recordOrNull(welcomeGame)},
          {"afterWelcomeTourStep", orNull(afterWelcomeTourStep)},
          {"scoutOffer", recordOrNull(scoutOffer)},
          {"firstPractice", recordOrNull(firstPractice)},
          {"firstSteps", firstSteps.toJson()}};
}

Onboarding Onboarding::withFirstStepsDismissed() const {
  Onboarding dismissed = *this;
  dismissed.firstSteps.isOffered = false;
  return dismissed;
}

ui::Future<Onboarding> OnboardingApi::getOnboarding() const {
  return apiPost<Onboarding>("/onboarding/GetOnboarding", nullptr,
                             {.decode = &Onboarding::fromJson});
}

}  // namespace hf
