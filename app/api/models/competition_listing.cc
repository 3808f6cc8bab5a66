#include "app/api/models/competition_listing.h"

#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/api/models/trophy_next_match.h"
#include "app/i18n/i18n.h"
#include "app/screens/competition/model/competition_artwork.h"
#include "app/screens/competition/model/competition_records.h"

namespace hf {

using namespace model_json;

namespace {

std::optional<std::int64_t> truncatedLevel(const std::optional<double>& level) {
  if (!level || !std::isfinite(*level)) return std::nullopt;
  return tryJsonInt(ui::Json(*level));  // truncated, saturating
}

}  // namespace

CompetitionSummary CompetitionSummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  CompetitionSummary summary{.id = str(m, "id"),
                             .type = str(m, "type"),
                             .name = strOrNull(m, "name"),
                             .countryId = strOrNull(m, "countryId"),
                             .level = numOrNull(m, "level")};
  readCompetitionArtwork(m, summary);
  return summary;
}

ui::Json CompetitionSummary::toJson() const {
  ui::Json out = {{"id", id},
                  {"type", type},
                  {"name", orNull(name)},
                  {"countryId", orNull(countryId)},
                  {"level", orNull(level)}};
  writeCompetitionArtwork(*this, out);
  return out;
}

CompetitionListing CompetitionListing::fromJson(const ui::Json& value) {
  return {.competitions = jsonList(jsonField(jsonMap(value), "competitions"),
                                   [](const ui::Json& item) {
                                     return CompetitionSummary::fromJson(
                                         competitionBrandFromJson(item));
                                   })};
}

ui::Json CompetitionListing::toJson() const { return {{"competitions", listJson(competitions)}}; }

ui::Json CompetitionFilter::toJson() const {
  return {{"type", type},
          {"countryId", orNull(countryId)},
          {"level", orNull(level)},
          {"confederation", orNull(confederation)},
          {"ageCategory", orNull(ageCategory)},
          {"offset", offset},
          {"size", size}};
}

ui::Json competitionFilterBody(const CompetitionFilter& filter) {
  ui::Json body = {{"type", filter.type}};
  const auto add = [&](const char* key, ui::Json value) {
    if (!value.is_null() || filter.explicitKeys.count(key) != 0) body[key] = std::move(value);
  };
  add("countryId", orNull(filter.countryId));
  add("level", orNull(filter.level));
  add("confederation", orNull(filter.confederation));
  add("ageCategory", orNull(filter.ageCategory));
  add("offset", filter.offset);
  add("size", filter.size);
  return body;
}

std::optional<CompetitionFilter> trophyCompetitionFilter(const Trophy& trophy) {
  const std::string& kind = trophy.trophyType;
  if (kind == "Hk3Trophy") return CompetitionFilter{.type = "Best", .offset = 0, .size = 30};
  if (kind == "HfmTrophy") return CompetitionFilter{.type = "Madness", .offset = 0, .size = 30};
  if (kind == "CupTrophy") {
    return CompetitionFilter{.type = "Cup", .countryId = trophy.countryId, .offset = 0, .size = 30};
  }
  if (kind == "LeagueChampion" || kind == "LeagueRunnerUp") {
    if (!trophy.countryId || trophy.countryId->empty()) return std::nullopt;
    if (!trophy.league || !trophy.league->level) return std::nullopt;
    return CompetitionFilter{.type = "League",
                             .countryId = trophy.countryId,
                             .level = trophy.league->level,
                             .offset = 0,
                             .size = 30};
  }
  return std::nullopt;
}

std::string trophyIdentityKey(const Trophy& trophy) {
  std::string competition;
  if (trophy.competitionId) {
    competition = *trophy.competitionId;
  } else if (trophy.league && !trophy.league->id.empty()) {
    competition = trophy.league->id;
  } else if (trophy.championshipId) {
    competition = *trophy.championshipId;
  }
  return trophy.trophyType + ":" + trophy.seasonId.value_or("") + ":" + trophy.assignedAt + ":" +
         competition + ":" + (trophy.place ? jsString(ui::Json(*trophy.place)) : std::string());
}

ExtendedCompetitionCardEntity ExtendedCompetitionCardEntity::fromSummary(
    const CompetitionSummary& s) {
  return {.id = s.id,
          .type = s.type,
          .name = s.name,
          .countryId = s.countryId,
          .level = truncatedLevel(s.level),
          .confederation = s.confederation,
          .ageCategory = s.ageCategory,
          .logo = s.logo,
          .banner = s.banner,
          .background = s.background,
          .primaryTint = s.primaryTint,
          .accentTint = s.accentTint};
}

ExtendedCompetitionCardEntity ExtendedCompetitionCardEntity::fromCompetition(const Competition& c) {
  return {.id = c.id,
          .type = c.type,
          .name = c.name,
          .countryId = c.countryId,
          .level = truncatedLevel(c.level),
          .confederation = c.confederation,
          .ageCategory = c.ageCategory,
          .logo = c.logo,
          .banner = c.banner,
          .background = c.background,
          .primaryTint = c.primaryTint,
          .accentTint = c.accentTint};
}

}  // namespace hf
