// The transfer market's search filters and the operations on them: the player filter (copied
// for paging, re-sorting and team scope; its active filters counted), saved searches and the
// values of the player search form built from one, the staff filter with its summary chips,
// and the fixed vocabularies of the search form (skill levels, player roles, position codes,
// searchable skills). Immutable values; the summary chips translate on the loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// The twenty skill level names; a level's number is its index plus one ("Atrocious" = 1).
const std::vector<std::string>& skillLevelNames();
// The twelve player role names; a role's number is its index plus one ("Announcer" = 1).
const std::vector<std::string>& playerRoleNames();
// Wire position name -> form code: "None" -> "ANY", "PointGuard" -> "PG", ... "Center" -> "C".
std::optional<std::string> positionCode(std::string_view wireName);
// The thirteen skills the search form offers as skill rows.
const std::vector<std::string>& searchableSkills();

// An optional min and max.
struct NumberRange {
  std::optional<double> min;
  std::optional<double> max;

  bool hasBound() const { return min.has_value() || max.has_value(); }
  // Bounds swapped when min exceeds max; nullopt when `range` is null or has no bound.
  static std::optional<NumberRange> ordered(const std::optional<NumberRange>& range);

  static NumberRange fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"min", "max"}, nulls included
  bool operator==(const NumberRange&) const = default;
};

// An optional min and max name: skill level names (RatingRange) or player role names
// (PotentialRange).
struct NameRange {
  std::optional<std::string> min;
  std::optional<std::string> max;
  static NameRange fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"min", "max"}, nulls included
  bool operator==(const NameRange&) const = default;
};
using RatingRange = NameRange;
using PotentialRange = NameRange;

// One skill filter: the skill and its level range.
struct MarketSearchSkillFilter {
  std::string skill;
  std::optional<RatingRange> value;
  static MarketSearchSkillFilter fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"skill", "value"}
  bool operator==(const MarketSearchSkillFilter&) const = default;
};

// A saved player search (heights in centimetres).
struct MarketSearch {
  std::string id;
  std::string name;
  bool alertsEnabled = false;
  std::optional<NumberRange> currentBid;
  std::optional<NumberRange> age;
  std::optional<NumberRange> overall;
  std::optional<NumberRange> height;
  std::optional<NumberRange> salary;
  std::optional<NumberRange> outsideSkillPoints;
  std::optional<NumberRange> insideSkillPoints;
  std::optional<NumberRange> totalSkillPoints;
  std::optional<RatingRange> experience;
  std::optional<RatingRange> gameShape;
  std::optional<PotentialRange> potential;
  std::string injuryStatus;
  bool isOnNationalTeam = false;
  std::optional<std::string> country;
  std::optional<std::string> firstBestPosition;
  std::optional<std::vector<std::string>> firstBestPositions;
  std::optional<std::string> secondBestPosition;
  std::optional<std::vector<MarketSearchSkillFilter>> skills;
  static MarketSearch fromJson(const ui::Json& value);
};

// The player market's query.
struct MarketPlayerFilter {
  std::optional<std::string> teamId;
  std::optional<std::vector<std::string>> sellerTeamIds;
  std::optional<NumberRange> currentBid;
  std::optional<NumberRange> age;
  std::optional<NumberRange> overall;
  std::optional<NumberRange> height;
  std::optional<NumberRange> experience;
  std::optional<NumberRange> gameShape;
  std::optional<NumberRange> salary;
  std::optional<NumberRange> potential;
  std::optional<NumberRange> outsideSkillPoints;
  std::optional<NumberRange> insideSkillPoints;
  std::optional<NumberRange> totalSkillPoints;
  std::optional<std::string> injuryStatus;
  bool isOnNationalTeam = false;
  std::optional<std::string> country;
  std::optional<std::string> firstBestPosition;
  std::optional<std::vector<std::string>> firstBestPositions;
  std::optional<std::string> secondBestPosition;
  std::optional<std::vector<MarketSearchSkillFilter>> skills;
  std::optional<std::string> sortType;
  std::optional<std::string> orderBy;
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> size;

  struct Changes {
    bool clearTeamId = false;  // wins over teamId
    std::optional<std::int64_t> offset;
    std::optional<std::string> orderBy;
    std::optional<std::int64_t> size;
    std::optional<std::string> sortType;
    std::optional<std::string> teamId;
  };
  // A copy with the given values; an unset change keeps the current value.
  MarketPlayerFilter copyWith(const Changes& changes) const;
  // Ranges with a bound (bid, age, height, experience, game shape, salary, potential, the
  // three skill point totals), a non-empty injury status, country, first and second best
  // position, the national-team flag when true, plus one per skill filter.
  int activeFilterCount() const;
  // Every key in declaration order, nulls included, except a null teamId or sellerTeamIds.
  ui::Json toJson() const;
  bool operator==(const MarketPlayerFilter&) const = default;
};

// A skill row of the search form; `id` comes from the process-wide row counter.
struct SkillRow {
  std::int64_t id = 0;
  std::string skill;
  std::pair<int, int> level{1, 20};
  bool operator==(const SkillRow&) const = default;
};
// The next id of the process-wide skill row counter (increases by one per row).
std::int64_t nextSkillRowId();

// The values of the player search form.
struct SearchFormValues {
  std::vector<SkillRow> skillRows;
  std::string primaryPosition;         // a code, "ANY" unless exactly one position
  std::vector<std::string> positions;  // codes, without "ANY"
  std::string secondPosition;          // a code
  std::string orderBy;
  std::string sortType;
  std::optional<NumberRange> age;
  std::pair<int, int> overall{50, 99};
  std::optional<NumberRange> height;  // inches
  std::optional<NumberRange> salary;
  std::optional<NumberRange> currentBid;
  std::pair<int, int> potential{1, 12};
  std::pair<int, int> experience{1, 20};
  std::pair<int, int> gameShape{1, 20};
  std::string country;
  std::string injuryStatus;
  bool isOnNationalTeam = false;
  std::optional<NumberRange> totalSkillPoints;
  std::optional<NumberRange> outsideSkillPoints;
  std::optional<NumberRange> insideSkillPoints;

  // The form values of a saved search: at most `skillRowLimit` rows of searchable skills;
  // level pairs whose high is below their low become the full scale.
  static SearchFormValues fromSearch(const MarketSearch& search, std::size_t skillRowLimit,
                                     std::string orderBy, std::string sortType);
};

// The range (centimetres) ordered, each bound in whole inches rounded half up; nullopt when
// it has no bound.
std::optional<NumberRange> heightRangeInInches(const std::optional<NumberRange>& centimetres);

// A (label, value) text pair shown above the staff market's results.
struct FilterChip {
  std::string label;
  std::string value;
  bool operator==(const FilterChip&) const = default;
};

// The staff market's query.
struct MarketStaffFilter {
  std::string staffType;
  std::optional<std::string> minStaffSkillLevel;
  std::optional<std::string> maxStaffSkillLevel;
  std::optional<NumberRange> salary;
  std::optional<NumberRange> currentBid;
  std::optional<std::string> specialty;
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> size;

  MarketStaffFilter withPage(std::int64_t offset, std::int64_t size = 10) const;
  // Role, then skill level, salary, current bid and specialty when set; labels translated.
  std::vector<FilterChip> summaryChips() const;
  // 1 for the staff type plus one per set skill level bound, bounded range and specialty.
  int activeFilterCount() const;
  // The eight keys in declaration order, nulls included.
  ui::Json toJson() const;
  bool operator==(const MarketStaffFilter&) const = default;
};

// The text of a range of two bound texts: "a" when equal, "≤ b", "≥ a" or "a–b".
std::string rangeText(const std::optional<std::string>& low, const std::optional<std::string>& high);

// Labels of the staff vocabulary. The translated label of a staff type (Doctor, Coach,
// Manager, YouthTrainer, Psychologist, Nutritionist), nullopt for another type.
std::optional<std::string> staffTypeLabel(std::string_view staffType);
// The upper-case label of a staff skill level; an unknown non-empty name as it is; the
// translated "common.unknownMasculineUpper" for "".
std::string staffSkillLevelLabel(std::string_view level);
// The label of a staff type's specialty level (None, Beginner, Advanced); "—" when unknown.
std::string staffSpecialtyText(std::string_view staffType, std::string_view specialty);

}  // namespace hf
