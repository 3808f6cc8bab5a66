// The friendly reads (adverts out, automatic scrimmage settings) and bookings (accepting or
// withdrawing scrimmage offers, accepting pickups, booking a pickup against a computer team),
// and the club legacy's jersey retirements. Stateless endpoint objects; loop thread only.
// Each write returns nothing and, only after it succeeded, drops the reads that show its
// result; failures are the error family's, unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/api/models/scrimmage_records.h"
#include "toolkit/async/future.h"

namespace hf {

// Each write then drops "/team/GetSchedule" and "/team/GetCalendar".
class ScrimmageApi {
 public:
  // Direct post; whether the team has scrimmage adverts out (only a real boolean counts).
  ui::Future<bool> getAds(std::string teamId) const;
  // Direct post.
  ui::Future<AutomaticScrimmageSettings> getAutomaticScrimmageSettings(std::string teamId) const;
  ui::Future<void> acceptScrimmage(std::string teamId, std::string offerId) const;
  ui::Future<void> deleteOffer(std::string teamId, std::string offerId) const;
  ui::Future<void> acceptPickup(std::string teamId, std::string offerId) const;
  ui::Future<void> scheduleBotPickup(ScheduleBotPickupInput input) const;
  // When scrimmages may be played.
  ui::Future<ScrimmagePlayWindow> getScrimmagePlayTime() const;
  // The team's booking weeks ("weeks").
  ui::Future<std::vector<ScrimmageBookingWeek>> getBookingWeeks(std::string teamId) const;
  // Search for one opponent / for several: the input's body, retried while the server is
  // busy; bulk gives the number of scrimmages booked.
  ui::Future<void> quickScrimmage(FindScrimmageInput input) const;
  ui::Future<double> bulkScrimmage(FindScrimmageInput input) const;
};

// Each write then drops "/clublegacy/GetRetiredJerseys" and "/clublegacy/GetClubTimeline".
class ClubLegacyApi {
 public:
  ui::Future<void> retireJersey(std::string teamId, std::string playerId,
                                std::int64_t number) const;
  ui::Future<void> updateRetiredJerseyNumber(std::string teamId, std::string playerId,
                                             std::int64_t number) const;
};

}  // namespace hf
