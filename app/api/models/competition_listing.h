// The competition listing of "/competition/GetCompetitions", the filter that asks for it
// (with its request body), the filter and identity key of a trophy, and the entity an
// extended competition card shows. Lenient readers, writers in key order. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct Competition;
struct Trophy;

// One listed competition, read from its branding-normalised JSON.
struct CompetitionSummary {
  std::string id;
  std::string type;  // "League", "Cup", "Best", "Madness", ...
  std::optional<std::string> name;
  std::optional<std::string> countryId;
  std::optional<double> level;
  std::optional<std::string> confederation;
  std::optional<std::string> ageCategory;
  std::optional<std::string> textLogo;
  std::optional<std::string> nameLogo;
  std::optional<std::string> primaryTint;
  std::optional<std::string> secondaryTint;
  std::optional<std::string> accentTint;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> background;
  // Reads `value` as it stands (callers normalise first; CompetitionListing does).
  static CompetitionSummary fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionListing {
  std::vector<CompetitionSummary> competitions;
  // Every item of "competitions" is passed through competitionBrandFromJson before it is read.
  static CompetitionListing fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionFilter {
  std::string type;
  std::optional<std::string> countryId;
  std::optional<double> level;
  std::optional<std::string> confederation;
  std::optional<std::string> ageCategory;
  std::int64_t offset = 0;
  std::int64_t size = 0;
  // Optional keys sent even when their value is null ("countryId", "level", ...).
  std::set<std::string> explicitKeys;
  // All seven keys, nulls as null (not the request body: see competitionFilterBody).
  ui::Json toJson() const;
  bool operator==(const CompetitionFilter&) const = default;
};

// "type" always; each optional key when its value is set or the key is explicit.
ui::Json competitionFilterBody(const CompetitionFilter& filter);

// The listing in which a trophy (with its normalised kind) was won; nullopt for kinds that
// have none, and for a league trophy without a country or a league level.
std::optional<CompetitionFilter> trophyCompetitionFilter(const Trophy& trophy);

// kind:season:assignedAt:competition:place, the competition being the competition id, else
// a non-empty league id, else the championship id, else "".
std::string trophyIdentityKey(const Trophy& trophy);

// What an extended competition card shows.
struct ExtendedCompetitionCardEntity {
  std::string id;
  std::string type;
  std::optional<std::string> name;
  std::optional<std::string> countryId;
  std::optional<std::int64_t> level;  // truncated
  std::optional<std::string> confederation;
  std::optional<std::string> ageCategory;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> background;
  std::optional<std::string> primaryTint;
  std::optional<std::string> accentTint;
  static ExtendedCompetitionCardEntity fromSummary(const CompetitionSummary& summary);
  static ExtendedCompetitionCardEntity fromCompetition(const Competition& competition);
  bool operator==(const ExtendedCompetitionCardEntity&) const = default;
};

}  // namespace hf
