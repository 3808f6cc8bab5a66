#include "app/api/models/market_filters.h"

#include <algorithm>
#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"
#include "app/utils/display_labels.h"

namespace hf {

using namespace model_json;

namespace {

std::optional<std::size_t> indexOf(const std::vector<std::string>& names,
                                   const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const auto it = std::find(names.begin(), names.end(), *name);
  if (it == names.end()) return std::nullopt;
  return static_cast<std::size_t>(it - names.begin());
}

// The pair of scale numbers of a name range; a missing or unknown name takes its default
// bound; a high below the low gives the defaults.
std::pair<int, int> scalePair(const std::vector<std::string>& scale,
                              const std::optional<NameRange>& range) {
  const int top = static_cast<int>(scale.size());
  int low = 1;
  int high = top;
  if (range) {
    if (auto i = indexOf(scale, range->min)) low = static_cast<int>(*i) + 1;
    if (auto i = indexOf(scale, range->max)) high = static_cast<int>(*i) + 1;
  }
  if (high < low) return {1, top};
  return {low, high};
}

std::optional<NumberRange> rangeOrNull(const ui::Json& map, const char* key) {
  return jsonObjectOrNull(jsonField(map, key), NumberRange::fromJson);
}
std::optional<NameRange> nameRangeOrNull(const ui::Json& map, const char* key) {
  return jsonObjectOrNull(jsonField(map, key), NameRange::fromJson);
}
ui::Json rangeJson(const std::optional<NumberRange>& range) { return recordOrNull(range); }

bool bounded(const std::optional<NumberRange>& range) { return range && range->hasBound(); }
bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string lowerFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out;
}

std::optional<std::string> moneyText(const std::optional<double>& amount) {
  if (!amount) return std::nullopt;
  return formatMoney(*amount);
}

}  // namespace

const std::vector<std::string>& skillLevelNames() {
  static const std::vector<std::string> names = {
      "Atrocious",  "Pitiful",     "Awful",       "Inept",      "Mediocre",
      "Average",    "Respectable", "Strong",      "Proficient", "Prominent",
      "Prolific",   "Sensational", "Tremendous",  "Wondrous",   "Marvelous",
      "Prodigious", "Stupendous",  "Phenomenal",  "Colossal",   "Legendary"};
  return names;
}

const std::vector<std::string>& playerRoleNames() {
  static const std::vector<std::string> names = {
      "Announcer", "BenchWarmer", "RolePlayer",       "SixthMan",  "Starter",     "Star",
      "AllStar",   "PerennialAllStar", "Superstar",   "Mvp",       "HallOfFamer", "AllTimeGreat"};
  return names;
}

std::optional<std::string> positionCode(std::string_view wireName) {
  static const std::pair<const char*, const char*> codes[] = {
      {"None", "ANY"},         {"PointGuard", "PG"},   {"ShootingGuard", "SG"},
      {"SmallForward", "SF"},  {"PowerForward", "PF"}, {"Center", "C"}};
  for (const auto& [wire, code] : codes) {
    if (wireName == wire) return std::string(code);
  }
  return std::nullopt;
}

const std::vector<std::string>& searchableSkills() {
  static const std::vector<std::string> skills = {
      "JumpShot", "JumpRange",     "OutsideDefense", "Handling", "Driving",
      "Passing",  "InsideShot",    "InsideDefense",  "Rebound",  "ShotBlock",
      "Stamina",  "FreeThrow",     "Experience"};
  return skills;
}

std::optional<NumberRange> NumberRange::ordered(const std::optional<NumberRange>& range) {
  if (!range || !range->hasBound()) return std::nullopt;
  NumberRange out = *range;
  if (out.min && out.max && *out.min > *out.max) std::swap(out.min, out.max);
  return out;
}

NumberRange NumberRange::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.min = numOrNull(m, "min"), .max = numOrNull(m, "max")};
}
ui::Json NumberRange::toJson() const { return {{"min", orNull(min)}, {"max", orNull(max)}}; }

NameRange NameRange::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.min = strOrNull(m, "min"), .max = strOrNull(m, "max")};
}
ui::Json NameRange::toJson() const { return {{"min", orNull(min)}, {"max", orNull(max)}}; }

MarketSearchSkillFilter MarketSearchSkillFilter::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.skill = str(m, "skill"), .value = nameRangeOrNull(m, "value")};
}
ui::Json MarketSearchSkillFilter::toJson() const {
  return {{"skill", skill}, {"value", recordOrNull(value)}};
}

MarketSearch MarketSearch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .name = str(m, "name"),
      .alertsEnabled = boolean(m, "alertsEnabled"),
      .currentBid = rangeOrNull(m, "currentBid"),
      .age = rangeOrNull(m, "age"),
      .overall = rangeOrNull(m, "overall"),
      .height = rangeOrNull(m, "height"),
      .salary = rangeOrNull(m, "salary"),
      .outsideSkillPoints = rangeOrNull(m, "outsideSkillPoints"),
      .insideSkillPoints = rangeOrNull(m, "insideSkillPoints"),
      .totalSkillPoints = rangeOrNull(m, "totalSkillPoints"),
      .experience = nameRangeOrNull(m, "experience"),
      .gameShape = nameRangeOrNull(m, "gameShape"),
      .potential = nameRangeOrNull(m, "potential"),
      .injuryStatus = str(m, "injuryStatus"),
      .isOnNationalTeam = boolean(m, "isOnNationalTeam"),
      .country = strOrNull(m, "country"),
      .firstBestPosition = strOrNull(m, "firstBestPosition"),
      .firstBestPositions = stringListOrNull(jsonField(m, "firstBestPositions")),
      .secondBestPosition = strOrNull(m, "secondBestPosition"),
      .skills = jsonListOrNull(jsonField(m, "skills"), MarketSearchSkillFilter::fromJson),
  };
}

MarketPlayerFilter MarketPlayerFilter::copyWith(const Changes& changes) const {
  MarketPlayerFilter out = *this;
  if (changes.clearTeamId) {
    out.teamId.reset();
  } else if (changes.teamId) {
    out.teamId = changes.teamId;
  }
  if (changes.sortType) out.sortType = changes.sortType;
  if (changes.orderBy) out.orderBy = changes.orderBy;
  if (changes.offset) out.offset = changes.offset;
  if (changes.size) out.size = changes.size;
  return out;
}

int MarketPlayerFilter::activeFilterCount() const {
  int count = 0;
  for (const auto* range : {&currentBid, &age, &height, &experience, &gameShape, &salary,
                            &potential, &outsideSkillPoints, &insideSkillPoints,
                            &totalSkillPoints}) {
    count += bounded(*range) ? 1 : 0;
  }
  count += nonEmpty(injuryStatus) ? 1 : 0;
  count += isOnNationalTeam ? 1 : 0;
  count += nonEmpty(country) ? 1 : 0;
  count += nonEmpty(firstBestPosition) ? 1 : 0;
  count += nonEmpty(secondBestPosition) ? 1 : 0;
  count += skills ? static_cast<int>(skills->size()) : 0;
  return count;
}

ui::Json MarketPlayerFilter::toJson() const {
  ui::Json out = ui::Json::object();
  if (teamId) out["teamId"] = *teamId;
  if (sellerTeamIds) out["sellerTeamIds"] = *sellerTeamIds;
  out["currentBid"] = rangeJson(currentBid);
  out["age"] = rangeJson(age);
  out["overall"] = rangeJson(overall);
  out["height"] = rangeJson(height);
  out["experience"] = rangeJson(experience);
  out["gameShape"] = rangeJson(gameShape);
  out["salary"] = rangeJson(salary);
  out["potential"] = rangeJson(potential);
  out["outsideSkillPoints"] = rangeJson(outsideSkillPoints);
  out["insideSkillPoints"] = rangeJson(insideSkillPoints);
  out["totalSkillPoints"] = rangeJson(totalSkillPoints);
  out["injuryStatus"] = orNull(injuryStatus);
  out["isOnNationalTeam"] = isOnNationalTeam;
  out["country"] = orNull(country);
  out["firstBestPosition"] = orNull(firstBestPosition);
  out["firstBestPositions"] = valuesOrNull(firstBestPositions);
  out["secondBestPosition"] = orNull(secondBestPosition);
  out["skills"] = listJsonOrNull(skills);
  out["sortType"] = orNull(sortType);
  out["orderBy"] = orNull(orderBy);
  out["offset"] = orNull(offset);
  out["size"] = orNull(size);
  return out;
}

std::int64_t nextSkillRowId() {
  static std::int64_t counter = 0;
  return ++counter;
}

SearchFormValues SearchFormValues::fromSearch(const MarketSearch& search,
                                              std::size_t skillRowLimit, std::string orderBy,
                                              std::string sortType) {
  SearchFormValues out;
  const auto& searchable = searchableSkills();
  if (search.skills) {
    for (const MarketSearchSkillFilter& filter : *search.skills) {
      if (out.skillRows.size() >= skillRowLimit) break;
      if (std::find(searchable.begin(), searchable.end(), filter.skill) == searchable.end()) {
        continue;
      }
      out.skillRows.push_back({.id = nextSkillRowId(),
                               .skill = filter.skill,
                               .level = scalePair(skillLevelNames(), filter.value)});
    }
  }

  std::vector<std::string> names;
  if (search.firstBestPositions && !search.firstBestPositions->empty()) {
    names = *search.firstBestPositions;
  } else {
    names = {search.firstBestPosition.value_or("None")};
  }
  for (const std::string& name : names) {
    const auto code = positionCode(name);
    if (code && *code != "ANY") out.positions.push_back(*code);
  }
  out.primaryPosition = out.positions.size() == 1 ? out.positions.front() : "ANY";
  out.secondPosition = positionCode(search.secondBestPosition.value_or("None")).value_or("ANY");

  out.orderBy = std::move(orderBy);
  out.sortType = std::move(sortType);
  out.age = NumberRange::ordered(search.age);
  const auto overallBound = [&](const std::optional<double>& bound, int fallback) {
    const double v = bound ? std::trunc(*bound) : fallback;
    return static_cast<int>(std::clamp(v, 50.0, 99.0));
  };
  out.overall = {overallBound(search.overall ? search.overall->min : std::nullopt, 50),
                 overallBound(search.overall ? search.overall->max : std::nullopt, 99)};
  out.height = heightRangeInInches(search.height);
  out.salary = NumberRange::ordered(search.salary);
  out.currentBid = NumberRange::ordered(search.currentBid);
  out.potential = scalePair(playerRoleNames(), search.potential);
  out.experience = scalePair(skillLevelNames(), search.experience);
  out.gameShape = scalePair(skillLevelNames(), search.gameShape);
  out.country = search.country.value_or("");
  out.injuryStatus = search.injuryStatus.empty() ? "Nothing" : search.injuryStatus;
  out.isOnNationalTeam = search.isOnNationalTeam;
  out.totalSkillPoints = NumberRange::ordered(search.totalSkillPoints);
  out.outsideSkillPoints = NumberRange::ordered(search.outsideSkillPoints);
  out.insideSkillPoints = NumberRange::ordered(search.insideSkillPoints);
  return out;
}

std::optional<NumberRange> heightRangeInInches(const std::optional<NumberRange>& centimetres) {
  auto range = NumberRange::ordered(centimetres);
  if (!range) return std::nullopt;
  const auto inches = [](std::optional<double>& bound) {
    if (bound) bound = std::floor(*bound / 2.54 + 0.5);
  };
  inches(range->min);
  inches(range->max);
  return range;
}

MarketStaffFilter MarketStaffFilter::withPage(std::int64_t newOffset, std::int64_t newSize) const {
  MarketStaffFilter out = *this;
  out.offset = newOffset;
  out.size = newSize;
  return out;
}

std::string rangeText(const std::optional<std::string>& low,
                      const std::optional<std::string>& high) {
  if (low && high && *low == *high) return *low;
  if (!low) return "\u2264 " + high.value_or("");
  if (!high) return "\u2265 " + *low;
  return *low + "\u2013" + *high;
}

std::vector<FilterChip> MarketStaffFilter::summaryChips() const {
  std::vector<FilterChip> chips;
  chips.push_back({translate("team.role"), staffTypeLabel(staffType).value_or(staffType)});
  if (nonEmpty(minStaffSkillLevel) || nonEmpty(maxStaffSkillLevel)) {
    const auto label = [](const std::optional<std::string>& level) -> std::optional<std::string> {
      if (!nonEmpty(level)) return std::nullopt;
      return staffSkillLevelLabel(*level);
    };
    chips.push_back({translate("team.skillLevel"),
                     rangeText(label(minStaffSkillLevel), label(maxStaffSkillLevel))});
  }
  if (bounded(salary)) {
    chips.push_back({translate("team.salary"),
                     rangeText(moneyText(salary->min), moneyText(salary->max))});
  }
  if (bounded(currentBid)) {
    chips.push_back({translate("team.currentBid"),
                     rangeText(moneyText(currentBid->min), moneyText(currentBid->max))});
  }
  if (nonEmpty(specialty)) {
    chips.push_back({translate("shared.specialty"), staffSpecialtyText(staffType, *specialty)});
  }
  return chips;
}

int MarketStaffFilter::activeFilterCount() const {
  return 1 + (nonEmpty(minStaffSkillLevel) ? 1 : 0) + (nonEmpty(maxStaffSkillLevel) ? 1 : 0) +
         (bounded(salary) ? 1 : 0) + (bounded(currentBid) ? 1 : 0) + (nonEmpty(specialty) ? 1 : 0);
}

ui::Json MarketStaffFilter::toJson() const {
  return {
      {"staffType", staffType},
      {"minStaffSkillLevel", orNull(minStaffSkillLevel)},
      {"maxStaffSkillLevel", orNull(maxStaffSkillLevel)},
      {"salary", rangeJson(salary)},
      {"currentBid", rangeJson(currentBid)},
      {"specialty", orNull(specialty)},
      {"offset", orNull(offset)},
      {"size", orNull(size)},
  };
}

std::optional<std::string> staffTypeLabel(std::string_view staffType) {
  static const char* const types[] = {"Doctor",       "Coach",        "Manager",
                                      "YouthTrainer", "Psychologist", "Nutritionist"};
  for (const char* type : types) {
    if (staffType == type) return translate("staff." + lowerFirst(type));
  }
  return std::nullopt;
}

std::string staffSkillLevelLabel(std::string_view level) {
  static const char* const levels[] = {"Minimal",  "Basic",       "Competent",    "Advanced",
                                       "Superior", "Exceptional", "WorldRenowned"};
  if (level.empty()) return translate("common.unknownMasculineUpper");
  for (const char* known : levels) {
    if (level == known) return translate("staff." + lowerFirst(known) + "Upper");
  }
  return std::string(level);
}

std::string staffSpecialtyText(std::string_view staffType, std::string_view specialty) {
  static const char* const levels[] = {"None", "Beginner", "Advanced"};
  if (!staffTypeLabel(staffType)) return "\u2014";
  for (const char* known : levels) {
    if (specialty == known) {
      return translate("staff." + lowerFirst(staffType) + "Specialty" + std::string(known));
    }
  }
  return "\u2014";
}

}  // namespace hf
