// The economy screen's two breakdowns: jersey and merchandise sales ("/economy/GetTeamSales")
// and the salaries of players and staff ("/economy/GetTeamSalaries"). Lenient readers that
// never throw; writers write their keys in wire order, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct JerseySalesData {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<double> number;
  double amount = 0;
  static JerseySalesData fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One line of the sales view: its key, the translation key of its label and its amount.
struct MerchandiseLine {
  std::string key;
  std::string labelKey;
  double amount = 0;
  bool operator==(const MerchandiseLine&) const = default;
};

struct MerchandiseBreakdown {
  double teamSales = 0;
  double totalJerseySales = 0;
  double homegrownLocals = 0;
  double arenaSponsorships = 0;
  double merchandiseStore = 0;
  static MerchandiseBreakdown fromJson(const ui::Json& value);
  ui::Json toJson() const;
  // Always five lines, in view order (homegrown and locals last); the view translates the
  // label keys.
  std::vector<MerchandiseLine> lines() const;
};

struct SalesBreakdown {
  std::vector<JerseySalesData> jerseySales;
  MerchandiseBreakdown merchandiseBreakdown;
  static SalesBreakdown fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SalaryData {
  std::string id;
  std::string firstName;
  std::string lastName;
  double salary = 0;
  std::optional<double> nextSalary;
  static SalaryData fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SalariesBreakdown {
  std::vector<SalaryData> playerSalaries;
  std::vector<SalaryData> staffSalaries;
  double salaryFloor = 0;
  std::string salaryWeekDay;
  std::string nextSalaryWeekDay;
  static SalariesBreakdown fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
