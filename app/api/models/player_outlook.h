// The two financial outlooks of a player: the salary projection ("/player/GetSalaryProjection":
// the salary now and at the next off-season and the projection's steps) and the transfer
// estimate ("/player/GetTransferEstimate": market figures from comparable sales, the price
// range, the comparison group and the last sale). Lenient readers that never fail (a value
// that is not an object reads as an empty one; nested records are null unless objects; only
// a real boolean counts). Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct SalaryProjectionStep {
  std::string skill;
  std::int64_t level = 0;
  std::int64_t salaryDelta = 0;
  std::string bestPosition;
  static SalaryProjectionStep fromJson(const ui::Json& value);
};

struct SalaryProjection {
  std::int64_t salary = 0;
  std::string bestPosition;
  std::int64_t offseasonSalary = 0;
  std::vector<SalaryProjectionStep> steps;
  static SalaryProjection fromJson(const ui::Json& value);
};

struct TransferEstimateMarket {
  std::string asOf;     // date-time text
  std::string quality;  // how reliable the estimate is
  std::string method = "ComparableSales";  // the default only for a missing or null key
  std::string firstSaleAt;
  std::string lastSaleAt;
  double median = 0;
  double recentSales = 0;
  double effectiveSales = 0;
  double comparisonLevel = 0;
  double suggestedStartingPrice = 0;
  bool canShowPriceAdvisory = false;
  static TransferEstimateMarket fromJson(const ui::Json& value);
  // "asOf", "quality", "method", "median", "recentSales", "effectiveSales",
  // "comparisonLevel", "firstSaleAt", "lastSaleAt", "suggestedStartingPrice",
  // "canShowPriceAdvisory".
  ui::Json toJson() const;
};

struct TransferEstimatePrice {
  double from = 0;
  double to = 0;
  bool isAboveGroup = false;
  bool isBelowGroup = false;
  static TransferEstimatePrice fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The comparison group's ranges.
struct TransferEstimateGroup {
  double ageFrom = 0;
  double ageTo = 0;
  double potentialFrom = 0;
  double potentialTo = 0;
  double salaryFrom = 0;
  double salaryTo = 0;
  double outsideSkillsFrom = 0;
  double outsideSkillsTo = 0;
  double insideSkillsFrom = 0;
  double insideSkillsTo = 0;
  static TransferEstimateGroup fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TransferEstimateLastSale {
  std::string soldAt;  // date-time text
  double price = 0;
  static TransferEstimateLastSale fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TransferEstimate {
  std::optional<TransferEstimateMarket> market;
  double salesCount = 0;
  bool hasNoMarketValue = false;
  std::optional<TransferEstimatePrice> price;
  std::optional<TransferEstimateGroup> group;
  std::optional<TransferEstimateLastSale> lastSale;
  static TransferEstimate fromJson(const ui::Json& value);
  // The six keys in order, absent nested records as null.
  ui::Json toJson() const;
};

}  // namespace hf
