// A team's transfer history: the money totals ("/team/GetTransferHistoryBalance") and one
// row per player who left or joined ("/team/GetTransferHistory"), as seen from the asking
// team. Lenient readers; writers write every key, nulls as null. Immutable values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct TransferHistoryBalance {
  double amountSold = 0;
  double amountBought = 0;
  static TransferHistoryBalance fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Known reasons: "MarketSale", "Transfer", "FiredToMarket", "FiredReleased", "BotRelease",
// "BotDonation", "TeamReset", "HighSalaryPurge", "InitialRoster"; others are carried.
struct TransferHistoryEntry {
  std::string key;  // unique row key
  std::string playerId;
  std::string playerName;
  std::string countryId;
  std::string bestPosition;
  std::string reason;
  bool isBought = false;
  std::optional<std::string> otherTeamName;
  std::optional<std::string> otherTeamId;
  std::optional<std::string> otherTeamLogo;
  std::string date;
  double price = 0;
  PlayerFaceParts face;
  static TransferHistoryEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;  // twenty keys
};

// The entry of one raw item of "/team/GetTransferHistory" for team `teamId`; `position` is
// the item's place in the whole list (page offset plus index in the page).
TransferHistoryEntry transferEntryFromWire(const ui::Json& entry, std::string_view teamId,
                                           std::size_t position);

// True for the reasons "MarketSale", "Transfer" and the empty reason.
bool isMarketTransfer(const TransferHistoryEntry& entry);

// Copies whose keys are "<offset>:<old key>", order kept; keeps keys unique across pages.
std::vector<TransferHistoryEntry> withPageKeys(const std::vector<TransferHistoryEntry>& entries,
                                               std::size_t offset);

}  // namespace hf
