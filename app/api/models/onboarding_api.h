// The onboarding record of a new club (its welcome game, the private scout's offer, the first
// practice and the first-steps checklist) and the endpoint that reads it. Lenient readers:
// missing texts read "", numbers 0, booleans false; a nested record marked optional is none
// unless its key holds an object. Immutable values; loop thread for the endpoint.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct WelcomeGameTeam {
  std::string id;
  std::string name;
  static WelcomeGameTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const WelcomeGameTeam&) const = default;
};

struct WelcomeGame {
  std::string matchId;
  WelcomeGameTeam team;
  WelcomeGameTeam opponent;
  std::string scheduledAt;  // date-time texts as sent
  std::string tacticLocksAt;
  static WelcomeGame fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const WelcomeGame&) const = default;
};

// The face numbers of the offered player.
struct OnboardingScoutOfferAvatar {
  double skinColor = 0;
  double hairColor = 0;
  double hairType = 0;
  double faceType = 0;
  double eyebrowType = 0;
  double eyeType = 0;
  double noseType = 0;
  double mouthType = 0;
  static OnboardingScoutOfferAvatar fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const OnboardingScoutOfferAvatar&) const = default;
};

struct OnboardingScoutOffer {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  double bestPosition = 0;
  double rating = 0;
  double comparedRating = 0;
  std::string comparedName;
  double price = 0;
  bool claimed = false;
  OnboardingScoutOfferAvatar avatar;
  static OnboardingScoutOffer fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const OnboardingScoutOffer&) const = default;
};

struct OnboardingFirstPractice {
  std::string playerId;
  std::string playerName;
  bool completed = false;
  double fromLevel = 0;
  double toLevel = 0;
  static OnboardingFirstPractice fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const OnboardingFirstPractice&) const = default;
};

struct OnboardingFirstSteps {
  bool isOffered = false;
  bool isClosed = false;
  std::vector<std::string> done;  // step keys
  static OnboardingFirstSteps fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const OnboardingFirstSteps&) const = default;
};

struct Onboarding {
  std::optional<WelcomeGame> welcomeGame;
  std::optional<double> afterWelcomeTourStep;
  std::optional<OnboardingScoutOffer> scoutOffer;
  std::optional<OnboardingFirstPractice> firstPractice;
  OnboardingFirstSteps firstSteps;
  static Onboarding fromJson(const ui::Json& value);
  ui::Json toJson() const;  // keys in the order above, absent records as null
  // The onboarding shown once the first-steps panel is dismissed: a copy whose first steps
  // are no longer offered (closed and done unchanged).
  Onboarding withFirstStepsDismissed() const;
  bool operator==(const Onboarding&) const = default;
};

class OnboardingApi {
 public:
  // Direct post of "/onboarding/GetOnboarding" without a body: sent anew on every call.
  ui::Future<Onboarding> getOnboarding() const;
};

}  // namespace hf
