// What the economy screen derives from the weekly baseline: the single insight about the
// club's money and the week's income and expense block. Pure functions; no state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/weekly_baseline.h"

namespace hf {

enum class EconomyInsightKind { bankruptcy, debt, deficit };

struct EconomyExpense {
  double amount = 0;  // absolute value
  std::string key;    // "playerSalaries", "staffSalaries", "scouting" or "infrastructure"
  bool operator==(const EconomyExpense&) const = default;
};

// Fields a kind does not use stay unset.
struct EconomyInsight {
  EconomyInsightKind kind = EconomyInsightKind::deficit;
  std::optional<double> balance;
  std::optional<long long> bankruptWeeks;
  std::optional<long long> bankruptcyWeeks;
  std::optional<double> bankruptcyBalance;
  std::optional<double> debtInterestPercent;
  std::optional<double> deficit;
  std::optional<EconomyExpense> largestExpense;
  bool operator==(const EconomyInsight&) const = default;
};

// First match wins: funds (balance + pending auction funds) below the bankruptcy line,
// funds below 0 (debt), a settled week with a negative typical income (deficit, naming the
// biggest non-zero typical expense; ties keep the listed order); else none.
std::optional<EconomyInsight> economyInsight(const std::optional<WeeklyBaseline>& baseline);

// One line of the weekly block; the view translates the label key.
struct EconomyLine {
  std::string key;
  std::string labelKey;
  double value = 0;
  bool operator==(const EconomyLine&) const = default;
};

struct WeeklyEconomyBlock {
  std::vector<EconomyLine> expenses;  // player and staff salaries, scouting, infrastructure
  std::vector<EconomyLine> income;    // attendance, merchandise, TV contract
  double expenseTotal = 0;
  double incomeTotal = 0;
};

WeeklyEconomyBlock weeklyEconomyBlock(const ExpenseOverview& overview);

}  // namespace hf
