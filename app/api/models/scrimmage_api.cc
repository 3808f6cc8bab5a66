#include "app/api/models/scrimmage_api.h"

#include <functional>
#include <type_traits>
#include <vector>

#include "app/api/models/model_json_private.h"
#include "app/api/models/server_busy_retry.h"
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

ui::Future<ScrimmagePlayWindow> ScrimmageApi::getScrimmagePlayTime() const {
  return readPost<ScrimmagePlayWindow>("/scrimmage/GetScrimmagePlayTime", nullptr,
                                       &ScrimmagePlayWindow::fromJson);
}

namespace {

std::vector<ScrimmageBookingWeek> readBookingWeeks(const ui::Json& value) {
  return model_json::listOf<ScrimmageBookingWeek>(jsonMap(value), "weeks");
}

double readBooked(const ui::Json& value) { return jsonNum(value); }

// The search post through the busy retry, then the schedule reads are dropped.
template <class T>
ui::Future<T> scrimmageSearch(std::string path, ui::Json body, ApiDecoder<T> decode) {
  std::function<ui::Future<T>()> call = [path = std::move(path), body = std::move(body),
                                         decode = std::move(decode)] {
    return apiPost<T>(path, body, {.decode = decode});
  };
  if constexpr (std::is_void_v<T>) {
    ui::Future<void> done = retryWhileServerBusy<void>(std::move(call));
    co_await done;
    invalidateReads({"/team/GetSchedule", "/team/GetCalendar"});
  } else {
    ui::Future<T> done = retryWhileServerBusy<T>(std::move(call));
    T result = co_await done;
    invalidateReads({"/team/GetSchedule", "/team/GetCalendar"});
    co_return result;
  }
}

}  // namespace

ui::Future<std::vector<ScrimmageBookingWeek>> ScrimmageApi::getBookingWeeks(
    std::string teamId) const {
  return readPost<std::vector<ScrimmageBookingWeek>>(
      "/scrimmage/GetBookingWeeks", ui::Json{{"teamId", std::move(teamId)}}, &readBookingWeeks);
}

ui::Future<void> ScrimmageApi::quickScrimmage(FindScrimmageInput input) const {
  return scrimmageSearch<void>("/scrimmage/QuickScrimmage", input.toJson(), nullptr);
}

ui::Future<double> ScrimmageApi::bulkScrimmage(FindScrimmageInput input) const {
  return scrimmageSearch<double>("/scrimmage/BulkScrimmage", input.toJson(), &readBooked);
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
