#include "app/api/models/bookmark_records.h"

#include <map>
#include <memory>

#include "app/api/bookmark_scope.h"
#include "app/api/client.h"
#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"
#include "app/utils/country_data.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

namespace {

std::optional<ApiBookmarkAuction> auctionOrNull(const ui::Json& map) {
  const ui::Json& value = jsonField(map, "auction");
  if (value.is_null()) return std::nullopt;
  return ApiBookmarkAuction::fromJson(value);
}

std::string teamDisplayName(const std::optional<std::string>& countryId, const std::string& name,
                            const std::optional<std::string>& teamType) {
  if ((teamType == "SeniorNationalTeam" || teamType == "JuniorNationalTeam") && countryId) {
    const std::string code = ui::trim(*countryId);
    if (!code.empty()) {
      if (const std::optional<std::string> known = countryName(code)) {
        std::string shown = localizedCountryName(code, *known);
        if (teamType == "JuniorNationalTeam") shown += " " + translate("shared.u21");
        return shown;
      }
    }
  }
  return ui::trim(name);
}

}  // namespace

ApiBookmarkAuction ApiBookmarkAuction::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.auctionId = str(m, "auctionId"),
          .currentPrice = num(m, "currentPrice"),
          .endsOn = str(m, "endsOn"),
          .hasBids = boolean(m, "hasBids")};
}
ui::Json ApiBookmarkAuction::toJson() const {
  return {{"auctionId", auctionId},
          {"currentPrice", currentPrice},
          {"endsOn", endsOn},
          {"hasBids", hasBids}};
}

ApiBookmarkTeam ApiBookmarkTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .note = strOrNull(m, "note"),
          .teamId = str(m, "teamId"),
          .teamName = str(m, "teamName"),
          .teamCountryId = strOrNull(m, "teamCountryId"),
          .teamType = strOrNull(m, "teamType")};
}
ui::Json ApiBookmarkTeam::toJson() const {
  return {{"id", id},
          {"note", orNull(note)},
          {"teamId", teamId},
          {"teamName", teamName},
          {"teamCountryId", orNull(teamCountryId)},
          {"teamType", orNull(teamType)}};
}

ApiBookmarkPlayer ApiBookmarkPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .note = strOrNull(m, "note"),
          .playerId = str(m, "playerId"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .auction = auctionOrNull(m)};
}
ui::Json ApiBookmarkPlayer::toJson() const {
  return {{"id", id},
          {"note", orNull(note)},
          {"playerId", playerId},
          {"firstName", firstName},
          {"lastName", lastName},
          {"auction", recordOrNull(auction)}};
}

ApiBookmarkStaff ApiBookmarkStaff::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .note = strOrNull(m, "note"),
          .staffId = str(m, "staffId"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .auction = auctionOrNull(m),
          .myTeamId = strOrNull(m, "myTeamId")};
}
ui::Json ApiBookmarkStaff::toJson() const {
  return {{"id", id},
          {"note", orNull(note)},
          {"staffId", staffId},
          {"firstName", firstName},
          {"lastName", lastName},
          {"auction", recordOrNull(auction)},
          {"myTeamId", orNull(myTeamId)}};
}

ApiBookmarkMatchTeam ApiBookmarkMatchTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamName = str(m, "teamName"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType"),
          .isHome = boolean(m, "isHome")};
}
ui::Json ApiBookmarkMatchTeam::toJson() const {
  return {{"teamName", teamName},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)},
          {"isHome", isHome}};
}

ApiBookmarkMatch ApiBookmarkMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .note = strOrNull(m, "note"),
          .matchId = str(m, "matchId"),
          .matchTeams = jsonList(jsonField(m, "matchTeams"), ApiBookmarkMatchTeam::fromJson)};
}
ui::Json ApiBookmarkMatch::toJson() const {
  return {{"id", id},
          {"note", orNull(note)},
          {"matchId", matchId},
          {"matchTeams", listJson(matchTeams)}};
}

ApiBookmarks ApiBookmarks::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teams = jsonList(jsonField(m, "teams"), ApiBookmarkTeam::fromJson),
          .players = jsonList(jsonField(m, "players"), ApiBookmarkPlayer::fromJson),
          .staff = jsonList(jsonField(m, "staff"), ApiBookmarkStaff::fromJson),
          .matches = jsonList(jsonField(m, "matches"), ApiBookmarkMatch::fromJson)};
}
ui::Json ApiBookmarks::toJson() const {
  return {{"teams", listJson(teams)},
          {"players", listJson(players)},
          {"staff", listJson(staff)},
          {"matches", listJson(matches)}};
}

const ApiBookmarkStaff* ApiBookmarks::staffBookmarkFor(const std::string& staffId) const {
  for (const ApiBookmarkStaff& entry : staff) {
    if (entry.staffId == staffId) return &entry;
  }
  return nullptr;
}

const ApiBookmarkMatch* ApiBookmarks::matchBookmarkFor(const std::string& matchId) const {
  for (const ApiBookmarkMatch& entry : matches) {
    if (entry.matchId == matchId) return &entry;
  }
  return nullptr;
}

std::optional<std::string> bookmarkMatchSideName(const ApiBookmarkMatch& match, bool home) {
  for (const ApiBookmarkMatchTeam& team : match.matchTeams) {
    if (team.isHome == home) return teamDisplayName(team.countryId, team.teamName, team.teamType);
  }
  return std::nullopt;
}

std::string bookmarkMatchTitle(const ApiBookmarkMatch& match) {
  return bookmarkMatchSideName(match, false).value_or("") + " @ " +
         bookmarkMatchSideName(match, true).value_or("");
}

BookmarkMatchTeams BookmarkMatchTeams::of(const ApiBookmarkMatch& match) {
  BookmarkMatchTeams teams;
  bool home = false;
  bool away = false;
  for (const ApiBookmarkMatchTeam& team : match.matchTeams) {
    if (team.isHome && !home) {
      teams.home = team.teamName;
      home = true;
    } else if (!team.isHome && !away) {
      teams.away = team.teamName;
      away = true;
    }
  }
  return teams;
}

}  // namespace hf
