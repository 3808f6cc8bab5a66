#include "app/api/models/private_league.h"

#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/async/event_loop.h"

namespace hf {

using namespace model_json;

namespace {

// A whole number as an integer parameter, so that 8 reads "8" rather than "8.0".
ui::Json countParam(double value) {
  if (std::isfinite(value) && std::fabs(value) < 9e15 &&
      value == static_cast<double>(static_cast<std::int64_t>(value))) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

}  // namespace

PrivateLeagueSummary PrivateLeagueSummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  PrivateLeagueSummary s;
  s.competitionId = str(m, "competitionId");
  s.editionId = str(m, "editionId");
  s.seasonId = str(m, "seasonId");
  s.code = str(m, "code");
  s.name = str(m, "name");
  s.teamId = str(m, "teamId");
  s.teams = num(m, "teams");
  s.capacity = num(m, "capacity");
  s.isStarted = boolean(m, "isStarted");
  s.isOwner = boolean(m, "isOwner");
  s.rank = numOrNull(m, "rank");
  s.wins = num(m, "wins");
  s.losses = num(m, "losses");
  s.playoffRank = numOrNull(m, "playoffRank");
  s.startsAt = str(m, "startsAt");
  s.finishedAt = strOrNull(m, "finishedAt");
  return s;
}

ui::Json PrivateLeagueSummary::toJson() const {
  return {{"competitionId", competitionId},
          {"editionId", editionId},
          {"seasonId", seasonId},
          {"code", code},
          {"name", name},
          {"teamId", teamId},
          {"teams", teams},
          {"capacity", capacity},
          {"isStarted", isStarted},
          {"isOwner", isOwner},
          {"rank", orNull(rank)},
          {"wins", wins},
          {"losses", losses},
          {"playoffRank", orNull(playoffRank)},
          {"startsAt", startsAt},
          {"finishedAt", orNull(finishedAt)}};
}

std::string PrivateLeagueSummary::status(std::int64_t nowMs) const {
  if (finishedAt) return "Finished";
  const std::optional<ui::DateTime> start = parseJsDateString(startsAt);
  if (!start || nowMs >= start->millisecondsSinceEpoch()) return "Ongoing";
  return "Scheduled";
}

std::string PrivateLeagueSummary::status() const {
  return status(ui::EventLoop::current().wallClockMicros() / 1000);
}

PrivateLeagueListing PrivateLeagueListing::fromJson(const ui::Json& value) {
  return {.leagues = listOf<PrivateLeagueSummary>(jsonMap(value), "leagues")};
}

PrivateLeagueTeam PrivateLeagueTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}

ui::Json PrivateLeagueTeam::toJson() const { return {{"id", id}, {"name", name}}; }

PrivateLeagueInvite PrivateLeagueInvite::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.competitionId = str(m, "competitionId"),
          .name = str(m, "name"),
          .team = PrivateLeagueTeam::fromJson(jsonField(m, "team")),
          .invitedBy = recordField<PrivateLeagueTeam>(m, "invitedBy"),
          .teams = num(m, "teams"),
          .teamCount = num(m, "teamCount"),
          .sentAt = str(m, "sentAt")};
}

ui::Json PrivateLeagueInvite::toJson() const {
  return {{"competitionId", competitionId},
          {"name", name},
          {"team", team.toJson()},
          {"invitedBy", recordOrNull(invitedBy)},
          {"teams", teams},
          {"teamCount", teamCount},
          {"sentAt", sentAt}};
}

PrivateLeagueJoined PrivateLeagueJoined::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.competitionId = str(m, "competitionId"), .started = boolean(m, "started")};
}

ui::Json PrivateLeagueJoined::toJson() const {
  return {{"competitionId", competitionId}, {"started", started}};
}

ui::Json PrivateLeagueSettings::toJson() const {
  return {{"name", name},
          {"teamCount", teamCount},
          {"gamesPerOpponent", gamesPerOpponent},
          {"isNeutralVenue", isNeutralVenue},
          {"playoffTeams", playoffTeams},
          {"tipOffHour", tipOffHour}};
}

PrivateLeaguePreview PrivateLeaguePreview::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamCount = num(m, "teamCount"),
          .gamesPerOpponent = num(m, "gamesPerOpponent"),
          .isNeutralVenue = boolean(m, "isNeutralVenue"),
          .playoffTeams = num(m, "playoffTeams"),
          .tipOffHour = num(m, "tipOffHour"),
          .competitionId = str(m, "competitionId"),
          .name = str(m, "name"),
          .owner = PrivateLeagueTeam::fromJson(jsonField(m, "owner")),
          .teams = num(m, "teams"),
          .isStarted = boolean(m, "isStarted")};
}

PrivateLeaguePreviewRow privateLeaguePreviewRow(const PrivateLeaguePreview& preview) {
  PrivateLeaguePreviewRow row{.title = preview.name, .lines = {}};
  row.lines.push_back(
      translate("other.privateLeagueByTeam", ui::Json{{"team", preview.owner.name}}));
  const std::string clubs = translate(
      "other.privateLeagueClubsCount",
      ui::Json{{"teams", countParam(preview.teams)}, {"capacity", countParam(preview.teamCount)}});
  const std::string games = translate("other.privateLeagueGamesPerOpponent",
                                      ui::Json{{"games", countParam(preview.gamesPerOpponent)}});
  const std::string playoffs = translate("other.privateLeaguePlayoffTeams",
                                         ui::Json{{"teams", countParam(preview.playoffTeams)}});
  const std::string tipOff =
      translate("other.privateLeagueTipOff", ui::Json{{"hour", countParam(preview.tipOffHour)}});
  row.lines.push_back(clubs + " · " + games + " · " + playoffs + " · " + tipOff);
  if (preview.isStarted) row.lines.push_back(translate("other.privateLeagueAlreadyStarted"));
  return row;
}

CompetitionCardEntity CompetitionCardEntity::fromPrivateLeague(
    const PrivateLeagueSummary& summary, std::int64_t nowMs) {
  CompetitionCardEntity e;
  e.type = "PrivateLeague";
  e.name = summary.name;
  e.textLogo = summary.code;
  e.status = summary.status(nowMs);
  CompetitionEditionRef edition;
  edition.editionId = summary.editionId;
  edition.seasonId = summary.seasonId;
  edition.startsAt = summary.startsAt;
  edition.finishedAt = summary.finishedAt;
  edition.seasonNumber = 0;
  e.editions.push_back(std::move(edition));
  return e;
}

CompetitionCardEntity CompetitionCardEntity::fromCompetition(const Competition& c) {
  CompetitionCardEntity e;
  e.type = c.type;
  e.name = c.name;
  e.countryId = c.countryId;
  e.level = c.level;
  e.confederation = c.confederation;
  e.ageCategory = c.ageCategory;
  e.textLogo = c.textLogo;
  e.nameLogo = c.nameLogo;
  e.primaryTint = c.primaryTint;
  e.secondaryTint = c.secondaryTint;
  e.accentTint = c.accentTint;
  e.logo = c.logo;
  e.banner = c.banner;
  e.background = c.background;
  e.editions = c.editions;
  return e;
}

}  // namespace hf
