#include "app/api/models/view_helpers.h"

#include <algorithm>
#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/api/models/season_bid_records.h"
#include "app/api/models/tactic.h"
#include "app/api/models/trophy_next_match.h"
#include "app/components/match/team_identity.h"
#include "toolkit/foundation/utf.h"

namespace hf {

std::optional<CompetitionEditionRef> competitionEditionForSeason(
    const Competition& competition, const std::optional<std::string>& seasonId) {
  if (!seasonId) return std::nullopt;
  for (const CompetitionEditionRef& edition : competition.editions) {
    if (edition.seasonId == *seasonId) return edition;
  }
  return std::nullopt;
}

ui::Json competitionNeighbourLinkParams(const Competition& competition,
                                        const CompetitionEditionRef& edition,
                                        const std::optional<std::string>& subview,
                                        const std::string& view) {
  ui::Json params = {{"competitionId", competition.id},
                     {"editionId", edition.editionId},
                     {"view", view}};
  if (subview) params["subview"] = *subview;
  return params;
}

namespace {

std::optional<std::int64_t> editionSeasonNumber(const CompetitionEditionRef& edition,
                                                const std::vector<Season>& seasons) {
  if (edition.seasonNumber >= 1) return edition.seasonNumber;
  for (const Season& season : seasons) {
    if (season.id == edition.seasonId) return tryJsonInt(ui::Json(season.number));
  }
  return std::nullopt;
}

}  // namespace

CompetitionSeasonPicker competitionSeasonPicker(const Competition* competition,
                                                const std::string& editionId,
                                                const std::vector<Season>& seasons) {
  CompetitionSeasonPicker picker;
  if (competition == nullptr) return picker;
  for (const CompetitionEditionRef& edition : competition->editions) {
    const auto number = editionSeasonNumber(edition, seasons);
    if (number) picker.seasonNumbers.push_back(*number);
    if (edition.editionId == editionId && !picker.selected) picker.selected = number;
  }
  std::sort(picker.seasonNumbers.begin(), picker.seasonNumbers.end());
  return picker;
}

std::optional<MatchCardCompetitionBrand> matchCardBrand(const CompetitionBranding* branding) {
  if (branding == nullptr) return std::nullopt;
  const ui::Json& json = branding->json();
  const auto text = [&json](const char* key) { return jsonStringOrNull(jsonField(json, key)); };
  return MatchCardCompetitionBrand{.logo = text("logo"),
                                   .type = text("type"),
                                   .primaryTint = text("primaryTint"),
                                   .accentTint = text("accentTint"),
                                   .banner = text("banner"),
                                   .background = text("background")};
}

std::optional<std::string> ownNation(const std::optional<std::string>& nationId,
                                     const std::optional<std::string>& countryId) {
  const std::optional<std::string>& value = nationId ? nationId : countryId;
  if (!value || value->empty()) return std::nullopt;
  return ui::toUpperCase(*value);
}

std::optional<TeamTacticSummary> competitionTacticFor(const TeamTactics* tactics,
                                                      const std::string& matchType) {
  if (tactics == nullptr) return std::nullopt;
  for (const TeamTacticSummary& summary : tactics->competitions) {
    if (summary.matchType == matchType) return summary;
  }
  return std::nullopt;
}

bool teamIdentityEquals(const std::shared_ptr<const TeamIdentity>& a,
                        const std::shared_ptr<const TeamIdentity>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->toJson() == b->toJson();
}

}  // namespace hf
