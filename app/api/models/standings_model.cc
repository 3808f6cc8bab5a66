#include "app/api/models/standings_model.h"

#include <algorithm>
#include <cctype>

#include "app/api/models/model_json_private.h"
#include "app/components/match/team_identity.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

StandingTeamRef StandingTeamRef::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType"),
          .isBotManaged = booleanOrNull(m, "isBotManaged")};
}

ui::Json StandingTeamRef::toJson() const {
  return {{"id", id},
          {"name", name},
          {"logo", orNull(logo)},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)},
          {"isBotManaged", orNull(isBotManaged)}};
}

StandingRecentMatchTeam StandingRecentMatchTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"),
          .name = str(m, "name"),
          .logo = strOrNull(m, "logo"),
          .score = numOrNull(m, "score"),
          .isHome = booleanOrNull(m, "isHome")};
}

ui::Json StandingRecentMatchTeam::toJson() const {
  return {{"id", orNull(id)},
          {"name", name},
          {"logo", orNull(logo)},
          {"score", orNull(score)},
          {"isHome", orNull(isHome)}};
}

StandingRecentMatch StandingRecentMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .scheduledAt = str(m, "scheduledAt"),
          .teams = listOf<StandingRecentMatchTeam>(m, "teams")};
}

ui::Json StandingRecentMatch::toJson() const {
  return {{"id", id}, {"scheduledAt", scheduledAt}, {"teams", listJson(teams)}};
}

StandingTeam StandingTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.stillInCup = booleanOrNull(m, "stillInCup"),
          .holdsChampionshipBelt = boolean(m, "holdsChampionshipBelt"),
          .team = StandingTeamRef::fromJson(jsonField(m, "team")),
          .rank = num(m, "rank"),
          .wins = num(m, "wins"),
          .losses = num(m, "losses"),
          .forfeits = num(m, "forfeits"),
          .pointsScored = num(m, "pointsScored"),
          .pointsAllowed = num(m, "pointsAllowed"),
          .gamesBehind = num(m, "gamesBehind"),
          .lastMatches = jsonListOrNull(jsonField(m, "lastMatches"),
                                        [](const ui::Json& v) {
                                          return StandingRecentMatch::fromJson(v);
                                        }),
          .outcome = strOrNull(m, "outcome"),
          .inQualificationPosition = booleanOrNull(m, "inQualificationPosition"),
          .qualificationComplete = boolean(m, "qualificationComplete")};
}

ui::Json StandingTeam::toJson() const {
  return {{"stillInCup", orNull(stillInCup)},
          {"holdsChampionshipBelt", holdsChampionshipBelt},
          {"team", team.toJson()},
          {"rank", rank},
          {"wins", wins},
          {"losses", losses},
          {"forfeits", forfeits},
          {"pointsScored", pointsScored},
          {"pointsAllowed", pointsAllowed},
          {"gamesBehind", gamesBehind},
          {"lastMatches", listJsonOrNull(lastMatches)},
          {"outcome", orNull(outcome)},
          {"inQualificationPosition", orNull(inQualificationPosition)},
          {"qualificationComplete", qualificationComplete}};
}

StandingsGroup StandingsGroup::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = strOrNull(m, "name"),
          .tier = numOrNull(m, "tier"),
          .teams = listOf<StandingTeam>(m, "teams"),
          .bracketSize = tryJsonInt(jsonField(m, "bracketSize")),
          .isFinal = boolean(m, "isFinal")};
}

ui::Json StandingsGroup::toJson() const {
  return {{"id", id},
          {"name", orNull(name)},
          {"tier", orNull(tier)},
          {"teams", listJson(teams)},
          {"bracketSize", orNull(bracketSize)},
          {"isFinal", isFinal}};
}

Standings Standings::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.groups = listOf<StandingsGroup>(m, "groups"),
          .worldRankUpdating = boolean(m, "worldRankUpdating")};
}

ui::Json Standings::toJson() const {
  return {{"groups", listJson(groups)}, {"worldRankUpdating", worldRankUpdating}};
}

double winShare(double wins, double losses) {
  const double games = wins + losses;
  return games > 0 ? wins / games : 0;
}

ConferenceVariant conferenceVariantOf(const std::optional<std::string>& groupName,
                                      std::size_t position) {
  std::string key;
  for (const char c : groupName.value_or("")) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) key.push_back(lower);
  }
  if (key.find("big") != std::string::npos) return ConferenceVariant::big;
  if (key.find("great") != std::string::npos) return ConferenceVariant::great;
  return position % 2 == 0 ? ConferenceVariant::big : ConferenceVariant::great;
}

bool recentMatchWon(const StandingRecentMatch& match, const std::string& teamId) {
  const StandingRecentMatchTeam* own = nullptr;
  const StandingRecentMatchTeam* other = nullptr;
  for (const StandingRecentMatchTeam& side : match.teams) {
    if (own == nullptr && side.id == teamId) {
      own = &side;
    } else if (other == nullptr && side.id != teamId) {
      other = &side;
    }
  }
  if (own == nullptr || other == nullptr || !own->score || !other->score) return false;
  return *own->score > *other->score;
}

namespace {

struct QualificationState {
  std::optional<std::string> label;
  std::optional<std::string> marker;
  bool positive = false;
  std::optional<std::string> outcome;
};

QualificationState qualificationOf(const StandingTeam& team, const StandingsGroup& group) {
  if (!group.bracketSize && !team.outcome && team.inQualificationPosition) {
    if (*team.inQualificationPosition) {
      return {translate("other.qualificationPosition"), "Playoff", true, "Playoff"};
    }
    QualificationState out;
    if (team.qualificationComplete) out.label = translate("other.didNotAdvance");
    return out;
  }
  QualificationState out;
  out.outcome = team.outcome;
  if (team.outcome == "Qualified") {
    out.label = translate(group.isFinal ? "other.qualified" : "other.inQualifyingPlace");
    out.marker = "Qualified";
    out.positive = true;
  } else if (team.outcome == "Eliminated") {
    out.label = translate(group.isFinal ? "other.eliminated" : "other.outsideQualifyingPlaces");
  } else if (team.outcome == "Playoff") {
    out.label = translate("other.playoffPosition");
    out.marker = "Playoff";
    out.positive = true;
  }
  return out;
}

bool isNationalTeamKind(const std::optional<std::string>& teamType) {
  return teamType == "SeniorNationalTeam" || teamType == "JuniorNationalTeam";
}

StandingRow standingRowOf(const StandingTeam& team, const std::optional<std::string>& ownTeamId,
                          const std::optional<std::string>& countryCode,
                          const StandingsGroup& group, bool isLastQualified) {
  const StandingTeamRef& ref = team.team;
  QualificationState state = qualificationOf(team, group);
  StandingRow row;
  row.stillInCup = team.stillInCup == true;
  row.holdsChampionshipBelt = team.holdsChampionshipBelt;
  row.isBotManaged = ref.isBotManaged == true;
  row.teamId = ref.id;
  row.logo = teamLogoUrl(ref.countryId.value_or(""), ref.teamType.value_or(""), ref.logo);
  row.rank = team.rank;
  row.name = ref.name;
  row.teamType = ref.teamType;
  row.countryId = ref.countryId;
  row.wins = team.wins;
  row.losses = team.losses;
  row.pointsScored = team.pointsScored;
  row.pointsAllowed = team.pointsAllowed;
  row.winShare = winShare(team.wins, team.losses);
  row.pointDifference = team.pointsScored - team.pointsAllowed;
  row.gamesBehind = team.gamesBehind;
  if (team.lastMatches) {
    const std::size_t count = std::min<std::size_t>(5, team.lastMatches->size());
    for (std::size_t i = count; i-- > 0;) {
      const StandingRecentMatch& match = (*team.lastMatches)[i];
      StandingRowRecentMatch recent{.matchId = match.id,
                                    .won = recentMatchWon(match, ref.id),
                                    .scheduledAt = match.scheduledAt};
      for (const StandingRecentMatchTeam& side : match.teams) {
        recent.sides.push_back({side.id, side.name, side.score, side.logo, side.isHome});
      }
      row.recentMatches.push_back(std::move(recent));
    }
  }
  row.isPositive = state.positive;
  row.marker = std::move(state.marker);
  row.label = std::move(state.label);
  row.outcome = std::move(state.outcome);
  row.isLastQualified = isLastQualified;
  if (ownTeamId && *ownTeamId == ref.id) {
    row.isHighlighted = true;
  } else if (countryCode && isNationalTeamKind(ref.teamType) && ref.countryId) {
    row.isHighlighted = ui::toUpperCase(*ref.countryId) == *countryCode;
  }
  return row;
}

}  // namespace

std::optional<std::vector<ConferenceStandings>> buildConferenceStandings(
    const Standings& standings, const std::optional<std::string>& ownTeamId,
    const std::optional<std::string>& highlightedCountryCode) {
  if (standings.groups.empty()) return std::nullopt;
  std::vector<ConferenceStandings> tables;
  bool anyRows = false;
  for (std::size_t i = 0; i < standings.groups.size(); ++i) {
    const StandingsGroup& group = standings.groups[i];
    std::vector<StandingTeam> teams = group.teams;
    std::stable_sort(teams.begin(), teams.end(),
                     [](const StandingTeam& a, const StandingTeam& b) { return a.rank < b.rank; });
    std::optional<std::size_t> lastQualified;
    for (std::size_t k = teams.size(); k-- > 0;) {
      if (teams[k].outcome == "Qualified") {
        lastQualified = k;
        break;
      }
    }
    ConferenceStandings table;
    table.groupId = group.id;
    const std::string title =
        group.name ? *group.name : translate("other.groupValue1", ui::Json{{"value1", i + 1}});
    table.title = ui::toUpperCase(title);
    table.teamCount = teams.size();
    table.variant = conferenceVariantOf(group.name, i);
    for (std::size_t k = 0; k < teams.size(); ++k) {
      table.rows.push_back(standingRowOf(teams[k], ownTeamId, highlightedCountryCode, group,
                                         lastQualified == k));
    }
    table.bracketSize = group.bracketSize;
    table.isFinal = group.isFinal;
    anyRows = anyRows || !table.rows.empty();
    tables.push_back(std::move(table));
  }
  if (!anyRows) return std::nullopt;
  return tables;
}

}  // namespace hf
