#include "app/api/models/market_api.h"

#include "app/api/api_notifications.h"
#include "app/api/errors.h"
#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

using namespace model_json;

namespace {

constexpr std::int64_t kStaffPage = 10;

// `defaults` overlaid by the non-null entries of `filter`.
ui::Json overlay(ui::Json defaults, const ui::Json& filter) {
  for (const auto& [key, value] : filter.items()) {
    if (!value.is_null()) defaults[key] = value;
  }
  return defaults;
}

}  // namespace

ui::Future<MarketPlayerPage> MarketApi::getMarketPlayers(MarketPlayerFilter filter) const {
  ui::Json body = overlay({{"offset", 0},
                           {"size", 10},
                           {"injuryStatus", "Nothing"},
                           {"isOnNationalTeam", false},
                           {"sortType", "Asc"},
                           {"orderBy", "AuctionTime"}},
                          filter.toJson());
  return apiPost<MarketPlayerPage>("/market/GetMarketPlayers", std::move(body),
                                   {.decode = &MarketPlayerPage::fromJson});
}

ui::Future<std::vector<MarketStaff>> MarketApi::getMarketStaff(MarketStaffFilter filter) const {
  ui::Json body = overlay({{"offset", 0}, {"size", 10}}, filter.toJson());
  return apiPost<std::vector<MarketStaff>>(
      "/market/GetMarketStaff", std::move(body),
      {.decode = [](const ui::Json& raw) {
        return jsonList(jsonField(jsonMap(raw), "staff"), MarketStaff::fromJson);
      }});
}

ui::Future<MarketStaff> MarketApi::getStaffAuction(std::string auctionId,
                                                   std::optional<std::string> staffType) const {
  std::exception_ptr failure;
  ui::Future<MarketStaff> direct = apiPost<MarketStaff>(
      std::string("/market/GetStaffAuction"), ui::Json{{"auctionId", auctionId}},
      {.decode = &MarketStaff::fromJson});
  try {
    MarketStaff staff = co_await direct;
    co_return staff;
  } catch (const ApiHttpError& error) {
    if (error.status != 404 || !staffType) throw;
    failure = std::current_exception();
  }
  for (std::int64_t offset = 0;; offset += kStaffPage) {
    const MarketStaffFilter filter{.staffType = *staffType};
    ui::Future<std::vector<MarketStaff>> next = getMarketStaff(filter.withPage(offset, kStaffPage));
    const std::vector<MarketStaff> page = co_await next;
    for (const MarketStaff& listing : page) {
      if (listing.id == auctionId) co_return listing;
    }
    if (static_cast<std::int64_t>(page.size()) < kStaffPage) break;
  }
  std::rethrow_exception(failure);
}

ui::Future<std::vector<MarketSearch>> MarketApi::getMarketSearches() const {
  return apiPost<std::vector<MarketSearch>>(
      "/market/GetMarketSearches", ui::Json{{"offset", 0}, {"size", 10}},
      {.decode = [](const ui::Json& raw) {
        return jsonList(jsonField(jsonMap(raw), "searches"), MarketSearch::fromJson);
      }});
}

namespace {

std::optional<MarketPlayer> readSuggestedPlayer(const ui::Json& value) {
  return jsonObjectOrNull(value, &MarketPlayer::fromJson);
}

}  // namespace

ui::Future<std::optional<MarketPlayer>> MarketApi::getSuggestedPlayer(std::string teamId) const {
  return readPost<std::optional<MarketPlayer>>("/market/GetSuggestedPlayer",
                                               ui::Json{{"teamId", std::move(teamId)}},
                                               &readSuggestedPlayer);
}

ui::Future<std::vector<MarketAd>> MarketApi::getMarketAds() const {
  ui::Future<ui::Json> read = readPost<ui::Json>(std::string("/market/GetMarketAds"), nullptr, nullptr);
  const ui::Json raw = co_await read;
  co_return jsonList(jsonField(jsonMap(raw), "ads"), MarketAd::fromJson);
}

std::optional<std::int64_t> tradeDeadlinesHoldUntil(
    const std::vector<MarketTradeDeadline>& deadlines, std::int64_t nowMs) {
  std::optional<std::int64_t> earliest;
  for (const MarketTradeDeadline& deadline : deadlines) {
    const auto instant = parseJsDateString(deadline.deadline);
    if (!instant) continue;
    const std::int64_t ms = instant->millisecondsSinceEpoch();
    if (ms > nowMs && (!earliest || ms < *earliest)) earliest = ms;
  }
  return earliest;
}

namespace {
std::vector<MarketTradeDeadline> readDeadlines(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "deadlines"), MarketTradeDeadline::fromJson);
}
std::string readText(const ui::Json& raw) { return jsonString(raw); }
std::int64_t readWholeNumber(const ui::Json& raw) { return jsonInt(raw); }
}  // namespace

ui::Future<std::vector<MarketTradeDeadline>> MarketApi::getMarketTradeDeadlines() const {
  using Deadlines = std::vector<MarketTradeDeadline>;
  ReadOptions<Deadlines> options;
  options.holdUntil = [](const Deadlines& deadlines) {
    return tradeDeadlinesHoldUntil(deadlines, apiClient().nowMs());
  };
  return readPost<Deadlines>("/market/GetMarketTradeDeadlines", nullptr, &readDeadlines,
                             std::move(options));
}

ui::Future<std::string> AuctionApi::makeBid(MakeBidRequest request) const {
  ui::Json body{{"amount", request.amount},
                {"auctionId", request.auctionId},
                {"isAutoBid", request.isAutoBid},
                {"teamId", request.teamId}};
  if (request.revenueRiskReviewed) body["revenueRiskReviewed"] = true;
  if (request.quoteFingerprint) body["quoteFingerprint"] = *request.quoteFingerprint;
  if (request.quotedAmount) body["quotedAmount"] = *request.quotedAmount;
  ui::Future<std::string> post =
      apiPost<std::string>(std::string("/auction/MakeBid"), std::move(body), {.decode = &readText});
  std::string answer = co_await post;
  invalidateReads({"/auction/", "/market/GetSuggestedPlayer"});
  invalidateEconomy();
  co_return answer;
}

ui::Future<PlayerAuction> AuctionApi::listPlayer(ListPlayerRequest request) const {
  ui::Future<PlayerAuction> post = apiPost<PlayerAuction>(
      std::string("/auction/ListPlayer"),
      ui::Json{{"playerId", request.playerId},
               {"startingPrice", request.startingPrice},
               {"durationDays", request.durationDays}},
      {.decode = &PlayerAuction::fromJson});
  PlayerAuction auction = co_await post;
  invalidateReads({"/auction/", "/player/GetPlayer", "/market/"});
  invalidateEconomy();
  notifyPlayerChange(request.playerId, "updated");
  co_return auction;
}

ui::Future<std::int64_t> AuctionApi::completeMarketQualification(std::string teamId,
                                                                 std::int64_t tier,
                                                                 std::string answer) const {
  ui::Future<std::int64_t> post = apiPost<std::int64_t>(
      std::string("/auction/CompleteMarketQualification"),
      ui::Json{{"teamId", teamId}, {"tier", tier}, {"answer", answer}},
      {.decode = &readWholeNumber});
  const std::int64_t result = co_await post;
  invalidateReads({"/auction/", "/market/"});
  co_return result;
}

}  // namespace hf
