#include "app/api/models/scrimmage_api.h"

#include <vector>

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

namespace {

ui::Future<void> writeThenDrop(std::string path, ui::Json body, std::vector<std::string> drops) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(drops);
}

ui::Future<void> bookingWrite(std::string path, ui::Json body) {
  return writeThenDrop(std::move(path), std::move(body), {"/team/GetSchedule", "/team/GetCalendar"});
}

ui::Future<void> legacyWrite(std::string path, std::string teamId, std::string playerId,
                             std::int64_t number) {
  return writeThenDrop(std::move(path),
                       ui::Json{{"teamId", teamId}, {"playerId", playerId}, {"number", number}},
                       {"/clublegacy/GetRetiredJerseys", "/clublegacy/GetClubTimeline"});
}

}  // namespace

ui::Future<void> ScrimmageApi::acceptScrimmage(std::string teamId,
                                                      std::string offerId) const {
  return bookingWrite("/scrimmage/AcceptScrimmage",
                      ui::Json{{"teamId", teamId}, {"offerId", offerId}});
}

ui::Future<void> ScrimmageApi::deleteOffer(std::string teamId, std::string offerId) const {
  return bookingWrite("/scrimmage/DeleteOffer", ui::Json{{"teamId", teamId}, {"offerId", offerId}});
}

ui::Future<void> ScrimmageApi::acceptPickup(std::string teamId, std::string offerId) const {
  return bookingWrite("/scrimmage/AcceptPickup", ui::Json{{"teamId", teamId}, {"offerId", offerId}});
}

ui::Future<void> ScrimmageApi::scheduleBotPickup(ScheduleBotPickupInput input) const {
  return bookingWrite("/scrimmage/ScheduleBotPickup", input.toJson());
}

ui::Future<void> ClubLegacyApi::retireJersey(std::string teamId, std::string playerId,
                                             std::int64_t number) const {
  return legacyWrite("/clublegacy/RetireJersey", std::move(teamId), std::move(playerId), number);
}

ui::Future<void> ClubLegacyApi::updateRetiredJerseyNumber(std::string teamId,
                                                          std::string playerId,
                                                          std::int64_t number) const {
  return legacyWrite("/clublegacy/UpdateRetiredJerseyNumber", std::move(teamId),
                     std::move(playerId), number);
}

}  // namespace hf
