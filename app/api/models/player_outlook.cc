#include "app/api/models/player_outlook.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

SalaryProjectionStep SalaryProjectionStep::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.skill = str(m, "skill"),
          .level = integer(m, "level"),
          .salaryDelta = integer(m, "salaryDelta"),
          .bestPosition = str(m, "bestPosition")};
}

SalaryProjection SalaryProjection::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.salary = integer(m, "salary"),
          .bestPosition = str(m, "bestPosition"),
          .offseasonSalary = integer(m, "offseasonSalary"),
          .steps = listOf<SalaryProjectionStep>(m, "steps")};
}

TransferEstimateMarket TransferEstimateMarket::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& method = jsonField(m, "method");
  return {.asOf = str(m, "asOf"),
          .quality = str(m, "quality"),
          .method = method.is_null() ? std::string("ComparableSales") : jsonString(method),
          .firstSaleAt = str(m, "firstSaleAt"),
          .lastSaleAt = str(m, "lastSaleAt"),
          .median = num(m, "median"),
          .recentSales = num(m, "recentSales"),
          .effectiveSales = num(m, "effectiveSales"),
          .comparisonLevel = num(m, "comparisonLevel"),
          .suggestedStartingPrice = num(m, "suggestedStartingPrice"),
          .canShowPriceAdvisory = boolean(m, "canShowPriceAdvisory")};
}

ui::Json TransferEstimateMarket::toJson() const {
  return {{"asOf", asOf},
          {"quality", quality},
          {"method", method},
          {"median", median},
          {"recentSales", recentSales},
          {"effectiveSales", effectiveSales},
          {"comparisonLevel", comparisonLevel},
          {"firstSaleAt", firstSaleAt},
          {"lastSaleAt", lastSaleAt},
          {"suggestedStartingPrice", suggestedStartingPrice},
          {"canShowPriceAdvisory", canShowPriceAdvisory}};
}

TransferEstimatePrice TransferEstimatePrice::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.from = num(m, "from"),
          .to = num(m, "to"),
          .isAboveGroup = boolean(m, "isAboveGroup"),
          .isBelowGroup = boolean(m, "isBelowGroup")};
}

ui::Json TransferEstimatePrice::toJson() const {
  return {{"from", from}, {"to", to}, {"isAboveGroup", isAboveGroup}, {"isBelowGroup", isBelowGroup}};
}

TransferEstimateGroup TransferEstimateGroup::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.ageFrom = num(m, "ageFrom"),
          .ageTo = num(m, "ageTo"),
          .potentialFrom = num(m, "potentialFrom"),
          .potentialTo = num(m, "potentialTo"),
          .salaryFrom = num(m, "salaryFrom"),
          .salaryTo = num(m, "salaryTo"),
          .outsideSkillsFrom = num(m, "outsideSkillsFrom"),
          .outsideSkillsTo = num(m, "outsideSkillsTo"),
          .insideSkillsFrom = num(m, "insideSkillsFrom"),
          .insideSkillsTo = num(m, "insideSkillsTo")};
}

ui::Json TransferEstimateGroup::toJson() const {
  return {{"ageFrom", ageFrom},
          {"ageTo", ageTo},
          {"potentialFrom", potentialFrom},
          {"potentialTo", potentialTo},
          {"salaryFrom", salaryFrom},
          {"salaryTo", salaryTo},
          {"outsideSkillsFrom", outsideSkillsFrom},
          {"outsideSkillsTo", outsideSkillsTo},
          {"insideSkillsFrom", insideSkillsFrom},
          {"insideSkillsTo", insideSkillsTo}};
}

TransferEstimateLastSale TransferEstimateLastSale::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.soldAt = str(m, "soldAt"), .price = num(m, "price")};
}

ui::Json TransferEstimateLastSale::toJson() const { return {{"soldAt", soldAt}, {"price", price}}; }

TransferEstimate TransferEstimate::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.market = recordField<TransferEstimateMarket>(m, "market"),
          .salesCount = num(m, "salesCount"),
          .hasNoMarketValue = boolean(m, "hasNoMarketValue"),
          .price = recordField<TransferEstimatePrice>(m, "price"),
          .group = recordField<TransferEstimateGroup>(m, "group"),
          .lastSale = recordField<TransferEstimateLastSale>(m, "lastSale")};
}

ui::Json TransferEstimate::toJson() const {
  return {{"market", recordOrNull(market)},
          {"salesCount", salesCount},
          {"hasNoMarketValue", hasNoMarketValue},
          {"price", recordOrNull(price)},
          {"group", recordOrNull(group)},
          {"lastSale", recordOrNull(lastSale)}};
}

}  // namespace hf
