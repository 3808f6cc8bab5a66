// What a club typically earns and spends in a week ("/economy/GetWeeklyBaseline"), its
// distance to bankruptcy and the overextension tax; the league's weekly average expense
// overview ("/economy/GetLeagueWeeklyAverage") is an ExpenseOverview. Lenient readers that
// never throw; writers write their keys in wire order, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// One week's lines: the first four are expenses, the last three income.
struct ExpenseOverview {
  double playerSalaries = 0;
  double staffSalaries = 0;
  double scouting = 0;
  double infrastructure = 0;
  double attendance = 0;
  double merchandise = 0;
  double tvContract = 0;
  static ExpenseOverview fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct WeeklyBaselineFinancialStatus {
  double balance = 0;
  double pendingAuctionFunds = 0;
  double bankruptWeeks = 0;
  double bankruptcyBalance = 0;
  double bankruptcyWeeks = 0;
  double weeklyDebtInterestPercent = 0;
  static WeeklyBaselineFinancialStatus fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct WeeklyBaselineOverview {
  double attendance = 0;
  double arenaCapacity = 0;
  double balance = 0;
  static WeeklyBaselineOverview fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingExemptPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  double salary = 0;
  double previousTeamSalary = 0;
  static TrainingExemptPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Why no overextension tax is due.
enum class NoOverextensionTaxReason {
  noLeagueHomeGame,
  noShortfall,
  coveredByTrainingExemption,
  seasonOpening,
  seasonClosing,
  newManager,
};
// "NoOverextensionTaxReason.seasonOpening".
std::string toString(NoOverextensionTaxReason reason);
// The member whose name equals the text without regard to case; nullopt for null, lists,
// objects and texts that name no member. Numbers and booleans are read as their text.
std::optional<NoOverextensionTaxReason> noOverextensionTaxReasonFromWire(const ui::Json& value);

struct OverextensionTaxInfo {
  std::optional<double> averageRevenue;
  std::optional<double> totalExpenses;
  double trainingExemption = 0;
  std::vector<TrainingExemptPlayer> trainingExemptPlayers;
  std::optional<double> overextension;
  double overextensionTaxRate = 0;
  std::optional<double> overextensionTaxTotal;
  std::optional<NoOverextensionTaxReason> noTaxReason;
  static OverextensionTaxInfo fromJson(const ui::Json& value);
  // "noTaxReason" as the member name with its first letter raised ("SeasonOpening").
  ui::Json toJson() const;
};

struct WeeklyBaseline {
  ExpenseOverview expenseOverview;
  ExpenseOverview typicalExpenseOverview;
  double typicalIncome = 0;
  std::optional<double> salaryFloor;
  std::optional<std::string> lastSettledAt;
  WeeklyBaselineFinancialStatus financialStatus;
  std::optional<OverextensionTaxInfo> overextension;
  std::optional<WeeklyBaselineOverview> overview;
  static WeeklyBaseline fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
