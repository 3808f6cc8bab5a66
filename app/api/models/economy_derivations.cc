#include "app/api/models/economy_derivations.h"

#include <cmath>

namespace hf {

std::optional<EconomyInsight> economyInsight(const std::optional<WeeklyBaseline>& baseline) {
  if (!baseline) return std::nullopt;
  const WeeklyBaselineFinancialStatus& status = baseline->financialStatus;
  const double funds = status.balance + status.pendingAuctionFunds;
  if (funds < status.bankruptcyBalance) {
    return EconomyInsight{.kind = EconomyInsightKind::bankruptcy,
                          .balance = status.balance,
                          .bankruptWeeks = static_cast<long long>(status.bankruptWeeks),
                          .bankruptcyWeeks = static_cast<long long>(status.bankruptcyWeeks),
                          .bankruptcyBalance = status.bankruptcyBalance};
  }
  if (funds < 0) {
    return EconomyInsight{.kind = EconomyInsightKind::debt,
                          .balance = status.balance,
                          .debtInterestPercent = status.weeklyDebtInterestPercent};
  }
  const bool settled = baseline->lastSettledAt && !baseline->lastSettledAt->empty();
  if (!settled || !(baseline->typicalIncome < 0)) return std::nullopt;
  const ExpenseOverview& typical = baseline->typicalExpenseOverview;
  std::vector<EconomyExpense> lines = {
      {std::abs(typical.playerSalaries), "playerSalaries"},
      {std::abs(typical.staffSalaries), "staffSalaries"},
      {std::abs(typical.scouting), "scouting"},
      {std::abs(typical.infrastructure), "infrastructure"},
  };
  // Stable insertion sort, largest first.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    for (std::size_t j = i; j > 0 && lines[j - 1].amount < lines[j].amount; --j) {
      std::swap(lines[j - 1], lines[j]);
    }
  }
  std::optional<EconomyExpense> largest;
  if (lines.front().amount != 0) largest = lines.front();
  return EconomyInsight{.kind = EconomyInsightKind::deficit,
                        .balance = 0,
                        .deficit = -baseline->typicalIncome,
                        .largestExpense = largest};
}

WeeklyEconomyBlock weeklyEconomyBlock(const ExpenseOverview& overview) {
  WeeklyEconomyBlock block{
      .expenses = {{"playerSalaries", "other.playerSalariesPlayerSalaries", overview.playerSalaries},
                   {"staffSalaries", "other.staffSalariesStaffSalaries", overview.staffSalaries},
                   {"scouting", "other.scouting", overview.scouting},
                   {"infrastructure", "other.infrastructure", overview.infrastructure}},
      .income = {{"attendance", "other.attendance", overview.attendance},
                 {"merchandise", "other.merchandise", overview.merchandise},
                 {"tvContract", "other.tvContract", overview.tvContract}},
  };
  for (const EconomyLine& line : block.expenses) block.expenseTotal += line.value;
  for (const EconomyLine& line : block.income) block.incomeTotal += line.value;
  return block;
}

}  // namespace hf
