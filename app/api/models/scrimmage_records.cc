#include "app/api/models/scrimmage_records.h"

#include "app/api/models/model_json_private.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

using namespace model_json;

namespace {
std::optional<std::int64_t> instantOf(const std::string& text) {
  const auto parsed = parseJsDateString(text);
  if (!parsed) return std::nullopt;
  return parsed->millisecondsSinceEpoch();
}
}  // namespace

OfferTeam OfferTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType")};
}

ui::Json OfferTeam::toJson() const {
  return {{"id", id},
          {"name", name},
          {"logo", orNull(logo)},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)}};
}

ScrimmageOffer ScrimmageOffer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .isIncoming = boolean(m, "isIncoming"),
          .homeTeam = OfferTeam::fromJson(jsonField(m, "homeTeam")),
          .awayTeam = OfferTeam::fromJson(jsonField(m, "awayTeam")),
          .scheduledAt = str(m, "scheduledAt"),
          .arenaName = strOrNull(m, "arenaName")};
}

ui::Json ScrimmageOffer::toJson() const {
  return {{"id", id},
          {"isIncoming", isIncoming},
          {"homeTeam", homeTeam.toJson()},
          {"awayTeam", awayTeam.toJson()},
          {"scheduledAt", scheduledAt},
          {"arenaName", orNull(arenaName)}};
}

PickupOffer PickupOffer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .isIncoming = boolean(m, "isIncoming"),
          .homeTeam = OfferTeam::fromJson(jsonField(m, "homeTeam")),
          .awayTeam = OfferTeam::fromJson(jsonField(m, "awayTeam")),
          .scheduledAt = str(m, "scheduledAt"),
          .arenaName = strOrNull(m, "arenaName"),
          .isNeutral = boolean(m, "isNeutral")};
}

ui::Json PickupOffer::toJson() const {
  return {{"id", id},
          {"isIncoming", isIncoming},
          {"homeTeam", homeTeam.toJson()},
          {"awayTeam", awayTeam.toJson()},
          {"scheduledAt", scheduledAt},
          {"arenaName", orNull(arenaName)},
          {"isNeutral", isNeutral}};
}

ScrimmageOffers ScrimmageOffers::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.scrimmages = listOf<ScrimmageOffer>(m, "scrimmages"),
          .pickups = listOf<PickupOffer>(m, "pickups")};
}

ui::Json ScrimmageOffers::toJson() const {
  return {{"scrimmages", listJson(scrimmages)}, {"pickups", listJson(pickups)}};
}

std::vector<ScrimmageOffer> offersOfKind(const ScrimmageOffers& offers, ScrimmageOfferKind kind) {
  if (kind == ScrimmageOfferKind::scrimmage) return offers.scrimmages;
  std::vector<ScrimmageOffer> out;
  out.reserve(offers.pickups.size());
  for (const PickupOffer& p : offers.pickups) {
    out.push_back({.id = p.id,
                   .isIncoming = p.isIncoming,
                   .homeTeam = p.homeTeam,
                   .awayTeam = p.awayTeam,
                   .scheduledAt = p.scheduledAt,
                   .arenaName = p.arenaName});
  }
  return out;
}

int compareTipOff(const ScrimmageOffer& a, const ScrimmageOffer& b) {
  const auto first = instantOf(a.scheduledAt);
  const auto second = instantOf(b.scheduledAt);
  if (!first || !second) return 0;
  return *first < *second ? -1 : (*first > *second ? 1 : 0);
}

BookedScrimmage BookedScrimmage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.matchId = str(m, "matchId"),
          .teamName = str(m, "teamName"),
          .countryId = str(m, "countryId"),
          .isHome = booleanOrNull(m, "isHome"),
          .scheduledAt = str(m, "scheduledAt")};
}

std::optional<BookedScrimmage> BookedScrimmage::fromOverview(const ui::Json& value) {
  const ui::Json& matchId = jsonField(jsonMap(value), "matchId");
  if (!matchId.is_string() || matchId.get_ref<const std::string&>().empty()) return std::nullopt;
  return fromJson(value);
}

ui::Json BookedScrimmage::toJson() const {
  return {{"matchId", matchId},
          {"teamName", teamName},
          {"countryId", countryId},
          {"isHome", orNull(isHome)},
          {"scheduledAt", scheduledAt}};
}

ListedScrimmageTeam ListedScrimmageTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .countryId = str(m, "countryId"),
          .logo = strOrNull(m, "logo")};
}

ScrimmageListing ScrimmageListing::fromJson(const ui::Json& value) {
  return {.booked = BookedScrimmage::fromOverview(value),
          .teams = listOf<ListedScrimmageTeam>(jsonMap(value), "teams")};
}

ScrimmageBookingWeek ScrimmageBookingWeek::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.gameDate = str(m, "gameDate"),
          .status = str(m, "status"),
          .matchId = strOrNull(m, "matchId"),
          .opponentName = strOrNull(m, "opponentName"),
          .scheduledAt = strOrNull(m, "scheduledAt")};
}

bool ScrimmagePlayWindow::contains(std::int64_t epochMs) const {
  const auto from = instantOf(min);
  const auto to = instantOf(max);
  return from && to && *from <= epochMs && epochMs < *to;
}

bool ScrimmagePlayWindow::hasEndedAt(std::int64_t epochMs) const {
  const auto to = instantOf(max);
  return to && epochMs >= *to;
}

ScrimmagePlayWindow ScrimmagePlayWindow::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.min = str(m, "min"), .max = str(m, "max")};
}

ui::Json ScrimmagePlayWindow::toJson() const { return {{"min", min}, {"max", max}}; }

ui::Json FindScrimmageInput::toJson() const {
  ui::Json out{{"teamId", teamId},
               {"arena", arena},
               {"rank", {{"min", orNull(rank.min)}, {"max", orNull(rank.max)}}},
               {"countries", valuesOrNull(countries)}};
  if (gameDate) out["gameDate"] = *gameDate;
  return out;
}

ui::Json ScheduleBotPickupInput::toJson() const {
  return {{"teamId", teamId},
          {"difficulty", difficulty},
          {"arenaType", arenaType},
          {"scheduledAt", scheduledAt}};
}

ui::Json SendScrimmageInput::toJson() const {
  return {{"teamId", teamId},
          {"opponentTeamId", opponentTeamId},
          {"isHome", isHome},
          {"arenaTeamId", orNull(arenaTeamId)}};
}

ui::Json FriendlyEligibilityInput::toJson() const {
  return {{"teamId", teamId},
          {"opponentTeamId", opponentTeamId},
          {"arenaTeamId", orNull(arenaTeamId)}};
}

FriendlyEligibility FriendlyEligibility::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.canOffer = boolean(m, "canOffer"),
          .reason = strOrNull(m, "reason"),
          .closedFrom = str(m, "closedFrom"),
          .closedUntil = str(m, "closedUntil"),
          .scheduledAt = strOrNull(m, "scheduledAt"),
          .arenaName = strOrNull(m, "arenaName")};
}

ui::Json FriendlyEligibility::toJson() const {
  return {{"canOffer", canOffer},
          {"reason", orNull(reason)},
          {"closedFrom", closedFrom},
          {"closedUntil", closedUntil},
          {"scheduledAt", orNull(scheduledAt)},
          {"arenaName", orNull(arenaName)}};
}

AutomaticScrimmageSettings AutomaticScrimmageSettings::fromJson(const ui::Json& value) {
  return {.canBeQuickScrimmageOpponent = boolean(jsonMap(value), "canBeQuickScrimmageOpponent")};
}
ui::Json AutomaticScrimmageSettings::toJson() const {
  return {{"canBeQuickScrimmageOpponent", canBeQuickScrimmageOpponent}};
}

}  // namespace hf
