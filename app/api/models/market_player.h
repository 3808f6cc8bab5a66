// The transfer market's player listings: a page of search results, each listing with its
// auction figures, the player on sale and the buyer's transfer protection. Lenient readers;
// TransferProtection is sent back (its quote fingerprint echoes in a bid). Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/api_player_parts.h"
#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The market listings carry the same skill levels as the squad list.
using MarketPlayerSkills = ApiPlayerSkills;

struct MarketPlayerTeam {
  std::string id;
  std::string name;
  static MarketPlayerTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MarketBidder {
  std::string teamId;
  std::string teamName;
  static MarketBidder fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MarketPlayerData {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::string countryId;
  bool isUtopian = false;
  bool isRookie = false;
  std::optional<MarketPlayerTeam> team;
  std::optional<ApiPlayerInjury> injury;
  std::optional<ApiPlayerNationalTeam> nationalTeam;
  std::optional<double> number;  // jersey number
  double age = 0;
  double height = 0;
  double dmi = 0;
  double overall = 0;
  double salary = 0;
  std::string bestPosition;
  PlayerFaceParts face;
  MarketPlayerSkills skills;
  double totalSkillPoints = 0;
  // Null when absent or null; any other non-list value gives an empty list.
  std::optional<std::vector<double>> positionRatings;
  std::optional<std::vector<ApiPlayerStyle>> styles;
  static MarketPlayerData fromJson(const ui::Json& value);
};

struct TransferProtection {
  bool enforced = false;
  bool affordable = false;
  bool estimated = false;
  bool tierEnabled = false;
  bool hasObservedGate = false;
  double evaluatedAmount = 0;
  double reserve = 0;
  double minimumCash = 0;
  double stressMinimumCash = 0;
  double weeklySalary = 0;
  double nextSeasonSalary = 0;
  double revenueStressDrop = 0;
  std::optional<double> maximumBid;
  std::int64_t currentTier = 0;
  std::int64_t requiredTier = 0;
  std::string quoteFingerprint;
  std::string evaluatedAt;
  std::string horizonEndsAt;
  std::optional<std::string> stressShortfallAt;
  static TransferProtection fromJson(const ui::Json& value);
  // Every key, nulls included, in the wire order ("enforced", "affordable", "estimated",
  // "evaluatedAmount", "maximumBid", ...).
  ui::Json toJson() const;
};

struct MarketPlayer {
  std::string id;  // auction id
  double currentPrice = 0;
  std::string endsOn;
  std::optional<MarketBidder> lastBidder;
  MarketPlayerData player;
  std::optional<TransferProtection> transferProtection;
  static MarketPlayer fromJson(const ui::Json& value);
};

// One page of search results: a read-only list of listings with the total of all matches.
class MarketPlayerPage {
 public:
  MarketPlayerPage() = default;
  MarketPlayerPage(std::vector<MarketPlayer> players, std::optional<std::int64_t> totalCount)
      : players_(std::move(players)), totalCount_(totalCount) {}

  // Items from the answer itself when it is a list, else from its "players" list.
  static MarketPlayerPage fromJson(const ui::Json& value);

  const std::vector<MarketPlayer>& players() const { return players_; }
  std::optional<std::int64_t> totalCount() const { return totalCount_; }
  std::size_t size() const { return players_.size(); }
  bool empty() const { return players_.empty(); }
  const MarketPlayer& operator[](std::size_t index) const { return players_[index]; }
  auto begin() const { return players_.begin(); }
  auto end() const { return players_.end(); }

 private:
  std::vector<MarketPlayer> players_;
  std::optional<std::int64_t> totalCount_;
};

}  // namespace hf
