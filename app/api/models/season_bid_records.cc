#include "app/api/models/season_bid_records.h"

#include <set>

#include "app/api/models/model_json_private.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

using namespace model_json;

namespace {

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\n\r\f\v");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\n\r\f\v");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

Season Season::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  std::optional<std::string> endDate = strOrNull(m, "endDate");
  if (endDate && endDate->empty()) endDate.reset();
  return {.id = str(m, "id"),
          .number = num(m, "number"),
          .startDate = str(m, "startDate"),
          .endDate = std::move(endDate),
          .lengthDays = num(m, "lengthDays")};
}
ui::Json Season::toJson() const {
  return {{"id", id}, {"number", number}, {"startDate", startDate},
          {"endDate", orNull(endDate)}, {"lengthDays", lengthDays}};
}

SeasonListing SeasonListing::fromJson(const ui::Json& value) {
  return {.seasons = jsonList(jsonField(jsonMap(value), "seasons"), Season::fromJson)};
}
ui::Json SeasonListing::toJson() const { return {{"seasons", listJson(seasons)}}; }

BidHistoryAuction BidHistoryAuction::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .auctionId = str(m, "auctionId"),
      .playerId = strOrNull(m, "playerId"),
      .staffId = strOrNull(m, "staffId"),
      .staffType = strOrNull(m, "staffType"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .endsOn = str(m, "endsOn"),
      .amount = num(m, "amount"),
      .winnerTeamId = strOrNull(m, "winnerTeamId"),
      .winnerTeamName = strOrNull(m, "winnerTeamName"),
      .bookmarked = boolean(m, "bookmarked"),
      .bookmarkOnly = boolean(m, "bookmarkOnly"),
  };
}
ui::Json BidHistoryAuction::toJson() const {
  return {
      {"auctionId", auctionId},
      {"playerId", orNull(playerId)},
      {"staffId", orNull(staffId)},
      {"staffType", orNull(staffType)},
      {"firstName", firstName},
      {"lastName", lastName},
      {"endsOn", endsOn},
      {"amount", amount},
      {"winnerTeamId", orNull(winnerTeamId)},
      {"winnerTeamName", orNull(winnerTeamName)},
      {"bookmarked", bookmarked},
      {"bookmarkOnly", bookmarkOnly},
  };
}

BidHistory BidHistory::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .currentBids = jsonList(jsonField(m, "currentBids"), BidHistoryAuction::fromJson),
      .previousBids = jsonList(jsonField(m, "previousBids"), BidHistoryAuction::fromJson),
      .bookmarkedAuctions = jsonList(jsonField(m, "bookmarkedAuctions"), BidHistoryAuction::fromJson),
      .recentlyFinishedAuctions =
          jsonList(jsonField(m, "recentlyFinishedAuctions"), BidHistoryAuction::fromJson),
  };
}
ui::Json BidHistory::toJson() const {
  return {{"currentBids", listJson(currentBids)},
          {"previousBids", listJson(previousBids)},
          {"bookmarkedAuctions", listJson(bookmarkedAuctions)},
          {"recentlyFinishedAuctions", listJson(recentlyFinishedAuctions)}};
}

std::vector<LiveBid> liveBidsFrom(const BidHistory& history, std::string_view teamId,
                                  std::int64_t nowMs) {
  std::vector<LiveBid> bids;
  std::set<std::string> taken;
  for (const auto* list : {&history.currentBids, &history.previousBids,
                           &history.bookmarkedAuctions, &history.recentlyFinishedAuctions}) {
    for (const BidHistoryAuction& auction : *list) {
      const auto endsOn = ui::DateTime::tryParse(auction.endsOn);
      if (!endsOn || endsOn->millisecondsSinceEpoch() <= nowMs) continue;
      if (!taken.insert(auction.auctionId).second) continue;
      bids.push_back({
          .auctionId = auction.auctionId,
          .name = trimmed(auction.firstName + " " + auction.lastName),
          .playerId = auction.playerId,
          .staffId = auction.staffId,
          .staffType = auction.staffType,
          .endsOn = auction.endsOn,
          .amount = auction.amount,
          .leading = auction.winnerTeamId.has_value() && *auction.winnerTeamId == teamId,
          .bookmarkOnly = auction.bookmarkOnly,
      });
    }
  }
  return bids;
}

MarketStaffData MarketStaffData::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .countryId = str(m, "countryId"),
      .type = str(m, "type"),
      .skill = str(m, "skill"),
      .specialty = strOrNull(m, "specialty"),
      .salary = num(m, "salary"),
      .nextSalary = numOrNull(m, "nextSalary"),
      .face = PlayerFaceParts::fromJson(m),
  };
}
ui::Json MarketStaffData::toJson() const {
  ui::Json out = {
      {"id", id},
      {"firstName", firstName},
      {"lastName", lastName},
      {"countryId", countryId},
      {"type", type},
      {"skill", skill},
      {"specialty", orNull(specialty)},
      {"salary", salary},
      {"nextSalary", orNull(nextSalary)},
  };
  face.writeInto(out);
  return out;
}

MarketStaffBidder MarketStaffBidder::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = str(m, "teamId"), .teamName = str(m, "teamName")};
}
ui::Json MarketStaffBidder::toJson() const { return {{"teamId", teamId}, {"teamName", teamName}}; }

MarketStaff MarketStaff::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .currentPrice = num(m, "currentPrice"),
      .endsOn = str(m, "endsOn"),
      .lastBidder = jsonObjectOrNull(jsonField(m, "lastBidder"), MarketStaffBidder::fromJson),
      .staff = MarketStaffData::fromJson(jsonField(m, "staff")),
  };
}
ui::Json MarketStaff::toJson() const {
  return {{"id", id},
          {"currentPrice", currentPrice},
          {"endsOn", endsOn},
          {"lastBidder", recordOrNull(lastBidder)},
          {"staff", staff.toJson()}};
}

PlayerNameRef PlayerNameRef::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json PlayerNameRef::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

}  // namespace hf
