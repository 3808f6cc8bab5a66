// A competition and its editions as the game API sends them: the brand identity, the list of
// editions, and one edition's stages, rounds, groups and final places. Shared by the league,
// competition, country, home and card screens. Lenient readers (a non-object reads as an
// empty record); writers give every key in order, absent values as null. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct CompetitionEditionRef {
  std::string editionId;
  std::string seasonId;
  std::string startsAt;
  std::optional<std::string> finishedAt;
  std::int64_t seasonNumber = 0;
  static CompetitionEditionRef fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Read from JSON that went through competitionBrandFromJson (getCompetition does that).
struct Competition {
  std::string id;
  std::string type;  // "League", "PrivateLeague", "Cup", "Championship", "Consolation", ...
  std::optional<std::string> name;
  std::optional<std::string> countryId;
  std::optional<double> level;        // 0-based league position in the pyramid (0: top)
  std::optional<std::int64_t> division;  // 1-based pyramid level
  bool isRetired = false;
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
  std::vector<CompetitionEditionRef> editions;
  static Competition fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionPlaceTeam {
  std::string id;
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  static CompetitionPlaceTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;  // teamRefJson
};
// {"id", "name", "logo", "countryId", "teamType"}: also the team of a competition manager.
ui::Json teamRefJson(const CompetitionPlaceTeam& team);

struct CompetitionPlace {
  double rank = 0;
  std::optional<double> tier;
  CompetitionPlaceTeam team;  // always present
  static CompetitionPlace fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionGroup {
  std::string id;
  std::optional<std::string> name;
  std::optional<double> tier;
  double teamCount = 0;
  static CompetitionGroup fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StageRound {
  std::optional<double> roundNumber;
  std::optional<std::string> phase;  // "RoundOf64" ... "Final", "Relegation"
  double matchCount = 0;
  std::string firstMatchAt;  // empty when not given
  static StageRound fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionStage {
  std::string id;
  std::string type;  // "RoundRobin", "Swiss", "Series", "Knockout"
  std::string role;  // "RegularSeason", "Qualification", "Championship", "Relegation"
  double order = 0;
  std::vector<CompetitionGroup> groups;
  std::vector<StageRound> rounds;
  static CompetitionStage fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionEdition {
  std::string startsAt;
  std::optional<std::string> finishedAt;  // none while the edition runs
  std::optional<std::string> hostCountryId;
  std::optional<bool> teamParticipates;  // only a real boolean counts
  std::optional<double> teamTier;
  bool startsNextSeason = false;
  std::vector<CompetitionPlace> places;
  std::vector<CompetitionStage> stages;
  static CompetitionEdition fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct GetCompetitionEditionRequest {
  std::optional<std::string> competitionEditionId;
  std::optional<std::string> competitionId;
  std::optional<std::string> seasonId;
  std::optional<std::string> teamId;
};

// The parameters of an edition read: "competitionEditionId" when given, "teamId" when it is
// a non-empty text; absent keys are omitted.
ui::Json competitionEditionParams(const GetCompetitionEditionRequest& request);
// The cached read of "/competition/GetCompetitionEdition"; with a team id the edition's
// teamParticipates and teamTier describe that team.
ui::Future<CompetitionEdition> fetchCompetitionEdition(GetCompetitionEditionRequest request);

}  // namespace hf
