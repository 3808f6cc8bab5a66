// A club's money season by season ("/economy/GetSeasonFinances"): income and expense lines
// folded into one map over a fixed set of categories, totals and balances. Lenient readers
// that never throw; immutable values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// In display order; the first seven are income, the last eight expenses.
enum class SeasonFinanceCategory {
  tickets,
  tvContracts,
  merchandise,
  tournamentPrizes,
  bonuses,
  transferSales,
  otherIncome,
  playerSalaries,
  staffSalaries,
  staffBonuses,
  transferPurchases,
  arena,
  scouting,
  interestAndTaxes,
  otherExpenses,
};

inline constexpr std::size_t kSeasonFinanceCategoryCount = 15;
// Every category in display order.
const std::array<SeasonFinanceCategory, kSeasonFinanceCategoryCount>& seasonFinanceCategories();
// The member name ("tvContracts").
std::string_view seasonFinanceCategoryName(SeasonFinanceCategory category);
// True for money coming in.
bool isIncomeCategory(SeasonFinanceCategory category);
// "SeasonFinanceCategory.tvContracts".
std::string toString(SeasonFinanceCategory category);
// The category named by a wire text: its first character lowered, then compared exactly with
// the member names. nullopt for a non-text, the empty text or no match ("TVContracts").
std::optional<SeasonFinanceCategory> seasonFinanceCategoryFromWire(const ui::Json& value);

struct SeasonFinance {
  std::int64_t number = 0;
  bool isCurrent = false;
  bool isPartial = false;
  // In the order first set; a category read twice keeps its last amount.
  std::vector<std::pair<SeasonFinanceCategory, double>> categories;
  double totalIncome = 0;
  double totalExpenses = 0;
  double netResult = 0;
  double openingBalance = 0;
  double closingBalance = 0;

  // The category's amount, 0 when the season has none.
  double amountOf(SeasonFinanceCategory category) const;
  bool has(SeasonFinanceCategory category) const;

  // Lines of "income" and then "expenses" ({"category", "amount"}); a category that is no
  // member is skipped, a line without an amount counts 0.
  static SeasonFinance fromJson(const ui::Json& value);
  // The wire form: "number", "isCurrent", "isPartial", "income" and "expenses" (lines of the
  // map split by side, category names with the first letter raised), then the totals.
  ui::Json toJson() const;
};

struct SeasonFinances {
  std::vector<SeasonFinance> seasons;
  static SeasonFinances fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
