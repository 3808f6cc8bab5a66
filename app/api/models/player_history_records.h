// The small records of a player's history and squad dialogs: his career events
// ("/player/GetPlayerHistory"), salaries per season, injuries with the recovery forecast of
// one injury, transfers, the quote for listing him on the market, the shirt numbers he may
// take and a player row of a team's scout history. Lenient readers that never fail, except
// the listing quote, which refuses an answer it cannot trust. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct PlayerHistoryEntryTeam {
  std::string id;
  std::string name;
  static PlayerHistoryEntryTeam fromJson(const ui::Json& value);
};

struct PlayerHistoryEntryMatch {
  std::string id;
  std::string type;
  static PlayerHistoryEntryMatch fromJson(const ui::Json& value);
};

// One career event; team and match are null unless objects.
struct PlayerHistoryEntry {
  std::string eventType;
  std::string seasonId;
  std::optional<double> firstNumber;
  std::optional<double> secondNumber;
  std::optional<PlayerHistoryEntryTeam> team;
  std::optional<PlayerHistoryEntryMatch> match;
  std::string occurredAt;  // date-time text
  static PlayerHistoryEntry fromJson(const ui::Json& value);
};

struct PlayerSeasonSalary {
  std::string seasonId;
  double salary = 0;
  static PlayerSeasonSalary fromJson(const ui::Json& value);
};

struct PlayerInjuryHistoryEntry {
  std::string id;
  std::string injuryType;
  double initialWeeks = 0;
  std::string injuredAt;                // date-time text
  std::optional<std::string> healedAt;  // null while the player is still injured
  std::string matchId;                  // the match in which it happened
  static PlayerInjuryHistoryEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One recorded day of an injury's recovery forecast.
struct PlayerInjuryRecoveryDay {
  std::string recordedAt;  // date-time text
  std::int64_t minDays = 0;  // truncated toward zero
  std::int64_t maxDays = 0;
  static PlayerInjuryRecoveryDay fromJson(const ui::Json& value);
};

struct PlayerTransferTeam {
  std::string id;
  std::string name;
  static PlayerTransferTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PlayerTransferHistoryEntry {
  std::optional<PlayerTransferTeam> teamFrom;  // null for a new player
  std::optional<PlayerTransferTeam> teamTo;
  double sellPrice = 0;
  double taxes = 0;
  double salary = 0;
  std::string transferReason;
  std::string transferredAt;  // date-time text
  static PlayerTransferHistoryEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Whether and on what terms a player can be listed on the transfer market.
struct ListingQuote {
  bool canList = false;
  std::int64_t salesTaxBasisPoints = 0;  // 0..10000, hundredths of a percent
  std::optional<std::string> reason;     // why he cannot be listed
  std::optional<std::string> projectedEndsOn;  // when an auction started now would end
  // Fails with ModelReadError "Invalid listing quote" unless "canList" is a real boolean and
  // "salesTaxBasisPoints" a JSON number that is whole and within 0..10000.
  static ListingQuote fromJson(const ui::Json& value);
};

struct PlayerNumberOption {
  std::int64_t number = 0;  // truncated; 100 stands for "00"
  std::optional<std::string> playerName;  // the team mate who wears it
  bool unavailable = false;
  bool isDoubleZero() const { return number == 100; }
  static PlayerNumberOption fromJson(const ui::Json& value);
};

// Minutes per position.
struct ScoutPositions {
  std::int64_t pointGuard = 0;
  std::int64_t shootingGuard = 0;
  std::int64_t smallForward = 0;
  std::int64_t powerForward = 0;
  std::int64_t center = 0;
  std::int64_t total() const {
    return pointGuard + shootingGuard + smallForward + powerForward + center;
  }
  static ScoutPositions fromJson(const ui::Json& value);
};

struct ScoutHistoryPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<std::int64_t> salary;
  std::optional<std::int64_t> dmi;
  std::optional<std::int64_t> gameShape;
  ScoutPositions minutesByPosition;  // always present
  static ScoutHistoryPlayer fromJson(const ui::Json& value);
};

}  // namespace hf
