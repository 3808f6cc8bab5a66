// The records of scrimmages (friendlies between clubs) and pickup games: the open offers of a
// team ("/scrimmage/GetOffers"), the booked scrimmage and the teams looking for one
// ("/scrimmage/GetOverview"), the weeks of the booking calendar ("/scrimmage/GetBookingWeeks"),
// the span in which scrimmages can be played ("/scrimmage/GetScrimmagePlayTime"), the
// requests the friendly screens send and the answer of the friendly check. Readers never
// fail: a value that is not an object reads as an empty one, a text field also takes a
// number or boolean as its text, only a real boolean counts, a list that is not a list is
// empty. Writers write nulls as null. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct OfferTeam {
  std::string id;
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  static OfferTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ScrimmageOffer {
  std::string id;
  bool isIncoming = false;  // offered to this team
  OfferTeam homeTeam;       // always present
  OfferTeam awayTeam;
  std::string scheduledAt;  // date-time text
  std::optional<std::string> arenaName;
  static ScrimmageOffer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PickupOffer {
  std::string id;
  bool isIncoming = false;
  OfferTeam homeTeam;
  OfferTeam awayTeam;
  std::string scheduledAt;
  std::optional<std::string> arenaName;
  bool isNeutral = false;  // played on neutral ground
  static PickupOffer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ScrimmageOffers {
  std::vector<ScrimmageOffer> scrimmages;
  std::vector<PickupOffer> pickups;
  static ScrimmageOffers fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

enum class ScrimmageOfferKind { scrimmage, pickup };

// The offers of one kind as scrimmage offers: pickups keep id, direction, teams, time and
// arena (the neutral flag is dropped), in their order.
std::vector<ScrimmageOffer> offersOfKind(const ScrimmageOffers& offers, ScrimmageOfferKind kind);

// The order of friendly offers by tip-off: negative when `a` starts first, positive when `b`
// does; 0 when they start together or either time does not parse.
int compareTipOff(const ScrimmageOffer& a, const ScrimmageOffer& b);

struct BookedScrimmage {
  std::string matchId;
  std::string teamName;  // the opponent
  std::string countryId;
  std::optional<bool> isHome;  // only a real boolean
  std::string scheduledAt;
  static BookedScrimmage fromJson(const ui::Json& value);
  // The booked scrimmage of an overview answer; null unless its "matchId" is a non-empty
  // JSON text.
  static std::optional<BookedScrimmage> fromOverview(const ui::Json& value);
  ui::Json toJson() const;
};

struct ListedScrimmageTeam {
  std::string id;
  std::string name;
  std::string countryId;
  std::optional<std::string> logo;
  static ListedScrimmageTeam fromJson(const ui::Json& value);
};

struct ScrimmageListing {
  std::optional<BookedScrimmage> booked;
  std::vector<ListedScrimmageTeam> teams;
  static ScrimmageListing fromJson(const ui::Json& value);
};

struct ScrimmageBookingWeek {
  std::string gameDate;  // the week's scrimmage day
  // "Available", "Booked", "InCup", "CupGameInTrainingCycle", "Postseason"
  std::string status;
  std::optional<std::string> matchId;
  std::optional<std::string> opponentName;
  std::optional<std::string> scheduledAt;
  static ScrimmageBookingWeek fromJson(const ui::Json& value);
};

struct ScrimmagePlayWindow {
  std::string min;  // date-time texts
  std::string max;
  // min <= time < max; false unless both parse.
  bool contains(std::int64_t epochMs) const;
  // time >= max; false unless max parses.
  bool hasEndedAt(std::int64_t epochMs) const;
  static ScrimmagePlayWindow fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct FindScrimmageInputRank {
  std::optional<double> min;
  std::optional<double> max;
};

// The search for a scrimmage opponent ("/scrimmage/QuickScrimmage", "/scrimmage/BulkScrimmage").
struct FindScrimmageInput {
  std::string teamId;
  std::string arena;
  std::optional<std::string> gameDate;  // none: any date
  FindScrimmageInputRank rank;
  std::optional<std::vector<std::string>> countries;  // none rather than an empty list
  // "teamId", "arena", "rank" {"min", "max"}, "countries", then "gameDate" only when set.
  ui::Json toJson() const;
};

struct ScheduleBotPickupInput {
  std::string teamId;
  std::string difficulty;
  std::string arenaType;
  std::string scheduledAt;  // date-time text
  ui::Json toJson() const;
};

struct SendScrimmageInput {
  std::string teamId;
  std::string opponentTeamId;
  bool isHome = false;
  std::optional<std::string> arenaTeamId;
  ui::Json toJson() const;
};

struct FriendlyEligibilityInput {
  std::string teamId;
  std::string opponentTeamId;
  std::optional<std::string> arenaTeamId;
  ui::Json toJson() const;
};

struct FriendlyEligibility {
  bool canOffer = false;
  std::optional<std::string> reason;  // why no offer is possible
  std::string closedFrom;
  std::string closedUntil;
  std::optional<std::string> scheduledAt;
  std::optional<std::string> arenaName;
  static FriendlyEligibility fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Whether the team may be picked as a quick-scrimmage opponent.
struct AutomaticScrimmageSettings {
  bool canBeQuickScrimmageOpponent = false;
  static AutomaticScrimmageSettings fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
