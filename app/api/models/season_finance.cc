#include "app/api/models/season_finance.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

constexpr std::string_view kNames[kSeasonFinanceCategoryCount] = {
    "tickets",          "tvContracts",    "merchandise",  "tournamentPrizes",
    "bonuses",          "transferSales",  "otherIncome",  "playerSalaries",
    "staffSalaries",    "staffBonuses",   "transferPurchases", "arena",
    "scouting",         "interestAndTaxes", "otherExpenses",
};

std::string upperFirst(std::string_view name) {
  std::string out(name);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

}  // namespace

const std::array<SeasonFinanceCategory, kSeasonFinanceCategoryCount>& seasonFinanceCategories() {
  static const auto all = [] {
    std::array<SeasonFinanceCategory, kSeasonFinanceCategoryCount> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<SeasonFinanceCategory>(i);
    return out;
  }();
  return all;
}

std::string_view seasonFinanceCategoryName(SeasonFinanceCategory category) {
  return kNames[static_cast<std::size_t>(category)];
}

bool isIncomeCategory(SeasonFinanceCategory category) {
  return category <= SeasonFinanceCategory::otherIncome;
}

std::string toString(SeasonFinanceCategory category) {
  return "SeasonFinanceCategory." + std::string(seasonFinanceCategoryName(category));
}

std::optional<SeasonFinanceCategory> seasonFinanceCategoryFromWire(const ui::Json& value) {
  if (!value.is_string()) return std::nullopt;
  std::string text = value.get<std::string>();
  if (text.empty()) return std::nullopt;
  if (text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  for (std::size_t i = 0; i < kSeasonFinanceCategoryCount; ++i) {
    if (kNames[i] == text) return static_cast<SeasonFinanceCategory>(i);
  }
  return std::nullopt;
}

double SeasonFinance::amountOf(SeasonFinanceCategory category) const {
  for (const auto& [key, amount] : categories) {
    if (key == category) return amount;
  }
  return 0;
}

bool SeasonFinance::has(SeasonFinanceCategory category) const {
  for (const auto& entry : categories) {
    if (entry.first == category) return true;
  }
  return false;
}

SeasonFinance SeasonFinance::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  SeasonFinance season{
      .number = jsonInt(jsonField(m, "number")),
      .isCurrent = boolean(m, "isCurrent"),
      .isPartial = boolean(m, "isPartial"),
      .totalIncome = num(m, "totalIncome"),
      .totalExpenses = num(m, "totalExpenses"),
      .netResult = num(m, "netResult"),
      .openingBalance = num(m, "openingBalance"),
      .closingBalance = num(m, "closingBalance"),
  };
  const auto fold = [&season](const ui::Json& lines) {
    if (!lines.is_array()) return;
    for (const ui::Json& line : lines) {
      const ui::Json& item = jsonMap(line);
      const auto category = seasonFinanceCategoryFromWire(jsonField(item, "category"));
      if (!category) continue;
      const double amount = numOrNull(item, "amount").value_or(0);
      bool found = false;
      for (auto& entry : season.categories) {
        if (entry.first == *category) {
          entry.second = amount;
          found = true;
          break;
        }
      }
      if (!found) season.categories.emplace_back(*category, amount);
    }
  };
  fold(jsonField(m, "income"));
  fold(jsonField(m, "expenses"));
  return season;
}

ui::Json SeasonFinance::toJson() const {
  ui::Json income = ui::Json::array();
  ui::Json expenses = ui::Json::array();
  for (const auto& [category, amount] : categories) {
    ui::Json line = {{"category", upperFirst(seasonFinanceCategoryName(category))},
                     {"amount", amount}};
    (isIncomeCategory(category) ? income : expenses).push_back(std::move(line));
  }
  return {{"number", number},
          {"isCurrent", isCurrent},
          {"isPartial", isPartial},
          {"income", std::move(income)},
          {"expenses", std::move(expenses)},
          {"totalIncome", totalIncome},
          {"totalExpenses", totalExpenses},
          {"netResult", netResult},
          {"openingBalance", openingBalance},
          {"closingBalance", closingBalance}};
}

SeasonFinances SeasonFinances::fromJson(const ui::Json& value) {
  return {.seasons = jsonList(jsonField(jsonMap(value), "seasons"), SeasonFinance::fromJson)};
}

ui::Json SeasonFinances::toJson() const { return {{"seasons", listJson(seasons)}}; }

}  // namespace hf
