#include "app/api/models/market_adverts.h"

#include "app/api/models/model_json_private.h"
#include "app/i18n/formats.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

using namespace model_json;

std::string joinedName(std::string_view firstName, std::string_view lastName) {
  std::string name = std::string(firstName) + " " + std::string(lastName);
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t begin = 0;
  std::size_t end = name.size();
  while (begin < end && isBlank(name[begin])) ++begin;
  while (end > begin && isBlank(name[end - 1])) --end;
  return name.substr(begin, end - begin);
}

BidEligibility BidEligibility::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .canBid = boolean(m, "canBid"),
      .availableFunds = numOrNull(m, "availableFunds"),
      .reason = strOrNull(m, "reason"),
      .minimumBid = num(m, "minimumBid"),
      .currentTeamRank = num(m, "currentTeamRank"),
      .neededTeamRank = numOrNull(m, "neededTeamRank"),
      .highestSalaryAcquirable = num(m, "highestSalaryAcquirable"),
      .transferProtection =
          jsonObjectOrNull(jsonField(m, "transferProtection"), TransferProtection::fromJson),
  };
}

ui::Json BidEligibility::toJson() const {
  return {
      {"canBid", canBid},
      {"availableFunds", orNull(availableFunds)},
      {"reason", orNull(reason)},
      {"minimumBid", minimumBid},
      {"currentTeamRank", currentTeamRank},
      {"neededTeamRank", orNull(neededTeamRank)},
      {"highestSalaryAcquirable", highestSalaryAcquirable},
      {"transferProtection", recordOrNull(transferProtection)},
  };
}

MarketTradeDeadline MarketTradeDeadline::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.type = str(m, "type"), .deadline = str(m, "deadline")};
}
ui::Json MarketTradeDeadline::toJson() const { return {{"type", type}, {"deadline", deadline}}; }

MarketAdPlayer MarketAdPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .salary = num(m, "salary"),
          .age = num(m, "age")};
}
ui::Json MarketAdPlayer::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName},
          {"salary", salary}, {"age", age}};
}

MarketAdAuction MarketAdAuction::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.currentPrice = num(m, "currentPrice"), .endsOn = str(m, "endsOn")};
}
ui::Json MarketAdAuction::toJson() const {
  return {{"currentPrice", currentPrice}, {"endsOn", endsOn}};
}

MarketAd MarketAd::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.message = str(m, "message"),
          .player = MarketAdPlayer::fromJson(jsonField(m, "player")),
          .auction = MarketAdAuction::fromJson(jsonField(m, "auction"))};
}
ui::Json MarketAd::toJson() const {
  return {{"message", message}, {"player", player.toJson()}, {"auction", auction.toJson()}};
}

BidRow BidRow::fromHistory(const BidHistoryAuction& entry, std::string_view teamId) {
  std::string endLabel = entry.endsOn;
  if (const auto end = parseJsDateString(entry.endsOn)) {
    endLabel = formatDate(*end, HfDatePreset::dateDefault) + " \u2013 " +
               formatDate(*end, HfDatePreset::timeDefault);
  }
  std::optional<bool> won;
  if (entry.winnerTeamId && !entry.winnerTeamId->empty() && !entry.bookmarkOnly) won = *entry.winnerTeamId == teamId;
  return {
      .auctionId = entry.auctionId,
      .playerId = entry.playerId,
      .staffId = entry.staffId,
      .staffType = entry.staffType,
      .name = joinedName(entry.firstName, entry.lastName),
      .endLabel = std::move(endLabel),
      .endText = entry.endsOn,
      .amount = entry.amount,
      .winnerTeamId = entry.winnerTeamId,
      .winnerTeamName = entry.winnerTeamName,
      .won = won,
      .bookmarked = entry.bookmarked,
      .bookmarkOnly = entry.bookmarkOnly,
  };
}

PlayerAuction PlayerAuction::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .playerId = str(m, "playerId"),
          .startingPrice = num(m, "startingPrice"),
          .startedAt = str(m, "startedAt"),
          .endsOn = str(m, "endsOn"),
          .salesTaxBasisPoints = num(m, "salesTaxBasisPoints")};
}
ui::Json PlayerAuction::toJson() const {
  return {{"id", id},           {"playerId", playerId},
          {"startingPrice", startingPrice}, {"startedAt", startedAt},
          {"endsOn", endsOn},   {"salesTaxBasisPoints", salesTaxBasisPoints}};
}

AuctionBidTarget AuctionBidTarget::fromStaffListing(const MarketStaff& listing) {
  return {.auctionId = listing.id,
          .name = joinedName(listing.staff.firstName, listing.staff.lastName),
          .kind = AuctionBidKind::staff,
          .player = std::nullopt,
          .staff = listing.staff};
}

}  // namespace hf
