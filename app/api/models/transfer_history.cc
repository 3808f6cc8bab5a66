#include "app/api/models/transfer_history.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

TransferHistoryBalance TransferHistoryBalance::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.amountSold = num(m, "amountSold"), .amountBought = num(m, "amountBought")};
}
ui::Json TransferHistoryBalance::toJson() const {
  return {{"amountSold", amountSold}, {"amountBought", amountBought}};
}

TransferHistoryEntry TransferHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .key = str(m, "key"),
      .playerId = str(m, "playerId"),
      .playerName = str(m, "playerName"),
      .countryId = str(m, "countryId"),
      .bestPosition = str(m, "bestPosition"),
      .reason = str(m, "reason"),
      .isBought = boolean(m, "isBought"),
      .otherTeamName = strOrNull(m, "otherTeamName"),
      .otherTeamId = strOrNull(m, "otherTeamId"),
      .otherTeamLogo = strOrNull(m, "otherTeamLogo"),
      .date = str(m, "date"),
      .price = num(m, "price"),
      .face = PlayerFaceParts::fromJson(m),
  };
}
ui::Json TransferHistoryEntry::toJson() const {
  ui::Json out = {
      {"key", key},
      {"playerId", playerId},
      {"playerName", playerName},
      {"countryId", countryId},
      {"bestPosition", bestPosition},
      {"reason", reason},
      {"isBought", isBought},
      {"otherTeamName", orNull(otherTeamName)},
      {"otherTeamId", orNull(otherTeamId)},
      {"otherTeamLogo", orNull(otherTeamLogo)},
      {"date", date},
      {"price", price},
  };
  face.writeInto(out);
  return out;
}

TransferHistoryEntry transferEntryFromWire(const ui::Json& entry, std::string_view teamId,
                                           std::size_t position) {
  const ui::Json& m = jsonMap(entry);
  const ui::Json& player = jsonMap(jsonField(m, "player"));
  const ui::Json& teamTo = jsonField(m, "teamTo");
  const ui::Json& teamFrom = jsonField(m, "teamFrom");
  const bool bought = teamTo.is_object() && str(teamTo, "id") == teamId;
  const ui::Json* other = nullptr;
  if (bought) {
    if (teamFrom.is_object()) other = &teamFrom;
  } else if (teamTo.is_object()) {
    other = &teamTo;
  }
  const std::string transferredAt = str(m, "transferredAt");
  return {
      .key = str(player, "id") + "-" + transferredAt + "-" + std::to_string(position),
      .playerId = str(player, "id"),
      .playerName = str(player, "firstName") + " " + str(player, "lastName"),
      .countryId = str(player, "countryId"),
      .bestPosition = str(player, "bestPosition"),
      .reason = str(m, "transferReason"),
      .isBought = bought,
      .otherTeamName = other ? strOrNull(*other, "name") : std::nullopt,
      .otherTeamId = other ? strOrNull(*other, "id") : std::nullopt,
      .otherTeamLogo = other ? strOrNull(*other, "logo") : std::nullopt,
      .date = transferredAt,
      .price = num(m, "sellPrice"),
      .face = PlayerFaceParts::fromJson(player),
  };
}

bool isMarketTransfer(const TransferHistoryEntry& entry) {
  return entry.reason.empty() || entry.reason == "MarketSale" || entry.reason == "Transfer";
}

std::vector<TransferHistoryEntry> withPageKeys(const std::vector<TransferHistoryEntry>& entries,
                                               std::size_t offset) {
  std::vector<TransferHistoryEntry> keyed = entries;
  for (TransferHistoryEntry& entry : keyed) entry.key = std::to_string(offset) + ":" + entry.key;
  return keyed;
}

}  // namespace hf
