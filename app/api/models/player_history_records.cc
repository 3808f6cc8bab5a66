#include "app/api/models/player_history_records.h"

#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/api/models/model_read_error.h"

namespace hf {

using namespace model_json;

PlayerHistoryEntryTeam PlayerHistoryEntryTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}

PlayerHistoryEntryMatch PlayerHistoryEntryMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .type = str(m, "type")};
}

PlayerHistoryEntry PlayerHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.eventType = str(m, "eventType"),
          .seasonId = str(m, "seasonId"),
          .firstNumber = numOrNull(m, "firstNumber"),
          .secondNumber = numOrNull(m, "secondNumber"),
          .team = recordField<PlayerHistoryEntryTeam>(m, "team"),
          .match = recordField<PlayerHistoryEntryMatch>(m, "match"),
          .occurredAt = str(m, "occurredAt")};
}

PlayerSeasonSalary PlayerSeasonSalary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.seasonId = str(m, "seasonId"), .salary = num(m, "salary")};
}

PlayerInjuryHistoryEntry PlayerInjuryHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .injuryType = str(m, "injuryType"),
          .initialWeeks = num(m, "initialWeeks"),
          .injuredAt = str(m, "injuredAt"),
          .healedAt = strOrNull(m, "healedAt"),
          .matchId = str(m, "matchId")};
}

ui::Json PlayerInjuryHistoryEntry::toJson() const {
  return {{"id", id},
          {"injuryType", injuryType},
          {"initialWeeks", initialWeeks},
          {"injuredAt", injuredAt},
          {"healedAt", orNull(healedAt)},
          {"matchId", matchId}};
}

PlayerInjuryRecoveryDay PlayerInjuryRecoveryDay::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.recordedAt = str(m, "recordedAt"),
          .minDays = integer(m, "minDays"),
          .maxDays = integer(m, "maxDays")};
}

PlayerTransferTeam PlayerTransferTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}

ui::Json PlayerTransferTeam::toJson() const { return {{"id", id}, {"name", name}}; }

PlayerTransferHistoryEntry PlayerTransferHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamFrom = recordField<PlayerTransferTeam>(m, "teamFrom"),
          .teamTo = recordField<PlayerTransferTeam>(m, "teamTo"),
          .sellPrice = num(m, "sellPrice"),
          .taxes = num(m, "taxes"),
          .salary = num(m, "salary"),
          .transferReason = str(m, "transferReason"),
          .transferredAt = str(m, "transferredAt")};
}

ui::Json PlayerTransferHistoryEntry::toJson() const {
  return {{"teamFrom", recordOrNull(teamFrom)},
          {"teamTo", recordOrNull(teamTo)},
          {"sellPrice", sellPrice},
          {"taxes", taxes},
          {"salary", salary},
          {"transferReason", transferReason},
          {"transferredAt", transferredAt}};
}

ListingQuote ListingQuote::fromJson(const ui::Json& value) {
  static const char* const kInvalid = "Invalid listing quote";
  const ui::Json& m = jsonMap(value);
  const ui::Json& canList = jsonField(m, "canList");
  if (!canList.is_boolean()) throw ModelReadError(kInvalid, "canList");
  const ui::Json& tax = jsonField(m, "salesTaxBasisPoints");
  const double basisPoints = tax.is_number() ? tax.get<double>() : NAN;
  if (!std::isfinite(basisPoints) || basisPoints < 0 || basisPoints > 10000 ||
      std::trunc(basisPoints) != basisPoints) {
    throw ModelReadError(kInvalid, "salesTaxBasisPoints");
  }
  return {.canList = canList.get<bool>(),
          .salesTaxBasisPoints = static_cast<std::int64_t>(basisPoints),
          .reason = strOrNull(m, "reason"),
          .projectedEndsOn = strOrNull(m, "projectedEndsOn")};
}

PlayerNumberOption PlayerNumberOption::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.number = integer(m, "number"),
          .playerName = strOrNull(m, "playerName"),
          .unavailable = boolean(m, "unavailable")};
}

ScoutPositions ScoutPositions::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.pointGuard = integer(m, "pointGuard"),
          .shootingGuard = integer(m, "shootingGuard"),
          .smallForward = integer(m, "smallForward"),
          .powerForward = integer(m, "powerForward"),
          .center = integer(m, "center")};
}

ScoutHistoryPlayer ScoutHistoryPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .salary = tryJsonInt(jsonField(m, "salary")),
          .dmi = tryJsonInt(jsonField(m, "dmi")),
          .gameShape = tryJsonInt(jsonField(m, "gameShape")),
          .minutesByPosition = ScoutPositions::fromJson(jsonField(m, "minutesByPosition"))};
}

}  // namespace hf
