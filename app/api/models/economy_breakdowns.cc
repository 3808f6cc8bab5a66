#include "app/api/models/economy_breakdowns.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

JerseySalesData JerseySalesData::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .number = numOrNull(m, "number"),
          .amount = num(m, "amount")};
}
ui::Json JerseySalesData::toJson() const {
  return {{"id", id},
          {"firstName", firstName},
          {"lastName", lastName},
          {"number", orNull(number)},
          {"amount", amount}};
}

MerchandiseBreakdown MerchandiseBreakdown::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamSales = num(m, "teamSales"),
          .totalJerseySales = num(m, "totalJerseySales"),
          .homegrownLocals = num(m, "homegrownLocals"),
          .arenaSponsorships = num(m, "arenaSponsorships"),
          .merchandiseStore = num(m, "merchandiseStore")};
}
ui::Json MerchandiseBreakdown::toJson() const {
  return {{"teamSales", teamSales},
          {"totalJerseySales", totalJerseySales},
          {"homegrownLocals", homegrownLocals},
          {"arenaSponsorships", arenaSponsorships},
          {"merchandiseStore", merchandiseStore}};
}
std::vector<MerchandiseLine> MerchandiseBreakdown::lines() const {
  return {
      {"teamSales", "other.teamSales", teamSales},
      {"playerJerseySales", "other.playerJerseySales", totalJerseySales},
      {"arenaSponsorship", "other.arenaSponsorship", arenaSponsorships},
      {"merchandiseStore", "other.merchandiseStore", merchandiseStore},
      {"homegrownLocals", "other.homegrownAndLocals", homegrownLocals},
  };
}

SalesBreakdown SalesBreakdown::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.jerseySales = jsonList(jsonField(m, "jerseySales"), JerseySalesData::fromJson),
          .merchandiseBreakdown =
              MerchandiseBreakdown::fromJson(jsonField(m, "merchandiseBreakdown"))};
}
ui::Json SalesBreakdown::toJson() const {
  return {{"jerseySales", listJson(jerseySales)},
          {"merchandiseBreakdown", merchandiseBreakdown.toJson()}};
}

SalaryData SalaryData::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .salary = num(m, "salary"),
          .nextSalary = numOrNull(m, "nextSalary")};
}
ui::Json SalaryData::toJson() const {
  return {{"id", id},
          {"firstName", firstName},
          {"lastName", lastName},
          {"salary", salary},
          {"nextSalary", orNull(nextSalary)}};
}

SalariesBreakdown SalariesBreakdown::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerSalaries = jsonList(jsonField(m, "playerSalaries"), SalaryData::fromJson),
          .staffSalaries = jsonList(jsonField(m, "staffSalaries"), SalaryData::fromJson),
          .salaryFloor = num(m, "salaryFloor"),
          .salaryWeekDay = str(m, "salaryWeekDay"),
          .nextSalaryWeekDay = str(m, "nextSalaryWeekDay")};
}
ui::Json SalariesBreakdown::toJson() const {
  return {{"playerSalaries", listJson(playerSalaries)},
          {"staffSalaries", listJson(staffSalaries)},
          {"salaryFloor", salaryFloor},
          {"salaryWeekDay", salaryWeekDay},
          {"nextSalaryWeekDay", nextSalaryWeekDay}};
}

}  // namespace hf
