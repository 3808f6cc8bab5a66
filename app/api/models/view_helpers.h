// Small pure helpers of the competition, calendar and team views over records of other
// areas: a competition's edition of a season, its neighbour-league link and season picker,
// the brand of a match card, the own nation code, the competition tactic of a match type,
// the change test of a team identity, and the row count of standings groups.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/competition/model/competition_records.h"
#include "toolkit/foundation/json.h"

namespace hf {

class CompetitionBranding;
struct Season;
struct TeamIdentity;
struct TeamTactics;
struct TeamTacticSummary;

// The first edition of the season; none for a null id or an unknown season.
std::optional<CompetitionEditionRef> competitionEditionForSeason(
    const Competition& competition, const std::optional<std::string>& seasonId);

// The navigation parameters of the "CompetitionEdition" screen: competitionId, editionId,
// view, and subview only when given.
ui::Json competitionNeighbourLinkParams(const Competition& competition,
                                        const CompetitionEditionRef& edition,
                                        const std::optional<std::string>& subview,
                                        const std::string& view);

struct CompetitionSeasonPicker {
  std::vector<std::int64_t> seasonNumbers;  // ascending
  std::optional<std::int64_t> selected;
  bool operator==(const CompetitionSeasonPicker&) const = default;
};
// Each edition's own season number when at least 1, else the number the season list gives
// its season id; editions with neither are left out.
CompetitionSeasonPicker competitionSeasonPicker(const Competition* competition,
                                                const std::string& editionId,
                                                const std::vector<Season>& seasons);

// The competition look of a match card; every text may be absent.
struct MatchCardCompetitionBrand {
  std::optional<std::string> logo;
  std::optional<std::string> type;
  std::optional<std::string> primaryTint;
  std::optional<std::string> accentTint;
  std::optional<std::string> banner;
  std::optional<std::string> background;
  bool operator==(const MatchCardCompetitionBrand&) const = default;
};

// The branding's logo, type, primaryTint, accentTint, banner and background; none without a
// branding.
std::optional<MatchCardCompetitionBrand> matchCardBrand(const CompetitionBranding* branding);

// The nation id when not null, else the country id; upper-cased when a non-empty text,
// else none (an empty nation id does not fall back to the country).
std::optional<std::string> ownNation(const std::optional<std::string>& nationId,
                                     const std::optional<std::string>& countryId);

// The first competition tactic of the match type; none without tactics or a match.
std::optional<TeamTacticSummary> competitionTacticFor(const TeamTactics* tactics,
                                                      const std::string& matchType);

// The same object, or two identities with deeply equal JSON maps; false when one is null.
bool teamIdentityEquals(const std::shared_ptr<const TeamIdentity>& a,
                        const std::shared_ptr<const TeamIdentity>& b);

// The sum of the lengths of the lists `rowsOf` yields for the items.
template <class Item, class RowsOf>
std::size_t standingsRowCount(const std::vector<Item>& items, RowsOf rowsOf) {
  std::size_t total = 0;
  for (const Item& item : items) total += rowsOf(item).size();
  return total;
}

}  // namespace hf
