#include "app/api/models/weekly_baseline.h"

#include <cctype>

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

constexpr const char* kReasonNames[] = {
    "noLeagueHomeGame", "noShortfall",   "coveredByTrainingExemption",
    "seasonOpening",    "seasonClosing", "newManager",
};

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ExpenseOverview ExpenseOverview::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerSalaries = num(m, "playerSalaries"),
          .staffSalaries = num(m, "staffSalaries"),
          .scouting = num(m, "scouting"),
          .infrastructure = num(m, "infrastructure"),
          .attendance = num(m, "attendance"),
          .merchandise = num(m, "merchandise"),
          .tvContract = num(m, "tvContract")};
}
ui::Json ExpenseOverview::toJson() const {
  return {{"playerSalaries", playerSalaries}, {"staffSalaries", staffSalaries},
          {"scouting", scouting},             {"infrastructure", infrastructure},
          {"attendance", attendance},         {"merchandise", merchandise},
          {"tvContract", tvContract}};
}

WeeklyBaselineFinancialStatus WeeklyBaselineFinancialStatus::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.balance = num(m, "balance"),
          .pendingAuctionFunds = num(m, "pendingAuctionFunds"),
          .bankruptWeeks = num(m, "bankruptWeeks"),
          .bankruptcyBalance = num(m, "bankruptcyBalance"),
          .bankruptcyWeeks = num(m, "bankruptcyWeeks"),
          .weeklyDebtInterestPercent = num(m, "weeklyDebtInterestPercent")};
}
ui::Json WeeklyBaselineFinancialStatus::toJson() const {
  return {{"balance", balance},
          {"pendingAuctionFunds", pendingAuctionFunds},
          {"bankruptWeeks", bankruptWeeks},
          {"bankruptcyBalance", bankruptcyBalance},
          {"bankruptcyWeeks", bankruptcyWeeks},
          {"weeklyDebtInterestPercent", weeklyDebtInterestPercent}};
}

WeeklyBaselineOverview WeeklyBaselineOverview::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.attendance = num(m, "attendance"),
          .arenaCapacity = num(m, "arenaCapacity"),
          .balance = num(m, "balance")};
}
ui::Json WeeklyBaselineOverview::toJson() const {
  return {{"attendance", attendance}, {"arenaCapacity", arenaCapacity}, {"balance", balance}};
}

TrainingExemptPlayer TrainingExemptPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .salary = num(m, "salary"),
          .previousTeamSalary = num(m, "previousTeamSalary")};
}
ui::Json TrainingExemptPlayer::toJson() const {
  return {{"id", id},
          {"firstName", firstName},
          {"lastName", lastName},
          {"salary", salary},
          {"previousTeamSalary", previousTeamSalary}};
}

std::string toString(NoOverextensionTaxReason reason) {
  return std::string("NoOverextensionTaxReason.") + kReasonNames[static_cast<int>(reason)];
}

std::optional<NoOverextensionTaxReason> noOverextensionTaxReasonFromWire(const ui::Json& value) {
  const std::optional<std::string> text = jsonStringOrNull(value);
  if (!text) return std::nullopt;
  const std::string wanted = lowered(*text);
  for (int i = 0; i < 6; ++i) {
    if (lowered(kReasonNames[i]) == wanted) return static_cast<NoOverextensionTaxReason>(i);
  }
  return std::nullopt;
}

OverextensionTaxInfo OverextensionTaxInfo::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .averageRevenue = numOrNull(m, "averageRevenue"),
      .totalExpenses = numOrNull(m, "totalExpenses"),
      .trainingExemption = num(m, "trainingExemption"),
      .trainingExemptPlayers =
          jsonList(jsonField(m, "trainingExemptPlayers"), TrainingExemptPlayer::fromJson),
      .overextension = numOrNull(m, "overextension"),
      .overextensionTaxRate = num(m, "overextensionTaxRate"),
      .overextensionTaxTotal = numOrNull(m, "overextensionTaxTotal"),
      .noTaxReason = noOverextensionTaxReasonFromWire(jsonField(m, "noTaxReason")),
  };
}
ui::Json OverextensionTaxInfo::toJson() const {
  ui::Json reason = nullptr;
  if (noTaxReason) {
    std::string name = kReasonNames[static_cast<int>(*noTaxReason)];
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    reason = std::move(name);
  }
  return {{"averageRevenue", orNull(averageRevenue)},
          {"totalExpenses", orNull(totalExpenses)},
          {"trainingExemption", trainingExemption},
          {"trainingExemptPlayers", listJson(trainingExemptPlayers)},
          {"overextension", orNull(overextension)},
          {"overextensionTaxRate", overextensionTaxRate},
          {"overextensionTaxTotal", orNull(overextensionTaxTotal)},
          {"noTaxReason", std::move(reason)}};
}

WeeklyBaseline WeeklyBaseline::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .expenseOverview = ExpenseOverview::fromJson(jsonField(m, "expenseOverview")),
      .typicalExpenseOverview = ExpenseOverview::fromJson(jsonField(m, "typicalExpenseOverview")),
      .typicalIncome = num(m, "typicalIncome"),
      .salaryFloor = numOrNull(m, "salaryFloor"),
      .lastSettledAt = strOrNull(m, "lastSettledAt"),
      .financialStatus =
          WeeklyBaselineFinancialStatus::fromJson(jsonField(m, "financialStatus")),
      .overextension =
          jsonObjectOrNull(jsonField(m, "overextension"), OverextensionTaxInfo::fromJson),
      .overview = jsonObjectOrNull(jsonField(m, "overview"), WeeklyBaselineOverview::fromJson),
  };
}
ui::Json WeeklyBaseline::toJson() const {
  return {{"expenseOverview", expenseOverview.toJson()},
          {"typicalExpenseOverview", typicalExpenseOverview.toJson()},
          {"typicalIncome", typicalIncome},
          {"salaryFloor", orNull(salaryFloor)},
          {"lastSettledAt", orNull(lastSettledAt)},
          {"financialStatus", financialStatus.toJson()},
          {"overextension", recordOrNull(overextension)},
          {"overview", recordOrNull(overview)}};
}

}  // namespace hf
