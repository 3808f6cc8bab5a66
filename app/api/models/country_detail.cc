#include "app/api/models/country_detail.h"

#include <cmath>
#include <cstdio>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

namespace {

std::string lookUp(const CountryTextLookup& text, std::string_view key, const ui::Json& params) {
  return text ? text(key, params) : translate(key, params);
}

// A count or number as a translation parameter: integral values as integers.
ui::Json numberParam(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
    return ui::Json(static_cast<std::int64_t>(value));
  }
  return ui::Json(value);
}

// The byte length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Georgian Mkhedruli letters have no case in running text; their upper-case forms would
// change the script's look.
bool isMkhedruli(std::string_view character) {
  if (character.size() != 3) return false;
  const auto b0 = static_cast<unsigned char>(character[0]);
  const auto b1 = static_cast<unsigned char>(character[1]);
  const auto b2 = static_cast<unsigned char>(character[2]);
  const unsigned codePoint = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
  return codePoint >= 0x10D0 && codePoint <= 0x10FF;
}

std::string upperFirst(const std::string& text) {
  if (text.empty()) return text;
  const std::size_t length =
      std::min(sequenceLength(static_cast<unsigned char>(text[0])), text.size());
  const std::string_view first(text.data(), length);
  if (isMkhedruli(first)) return text;
  return ui::toUpperCase(first) + text.substr(length);
}

}  // namespace

ParticipationHistory ParticipationHistory::fromJson(const ui::Json& value) {
  const ui::Json& map = jsonMap(value);
  return {.teamId = str(map, "teamId"),
          .teamName = str(map, "teamName"),
          .seasonId = str(map, "seasonId"),
          .wins = numOrNull(map, "wins"),
          .teamsCount = numOrNull(map, "teamsCount"),
          .result = str(map, "result")};
}

ui::Json ParticipationHistory::toJson() const {
  return {{"teamId", teamId},         {"teamName", teamName},
          {"seasonId", seasonId},     {"wins", orNull(wins)},
          {"teamsCount", orNull(teamsCount)}, {"result", result}};
}

std::string countryStatNumber(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

std::string teamTitlesText(const TeamWinStats& stats, const CountryTextLookup& text) {
  const std::pair<double, const char*> counts[] = {
      {stats.hk3Wins, "plurals.hk3Wins"},
      {stats.hk3RunnerUps, "plurals.hk3RunnerUps"},
      {stats.leagueWins, "plurals.leagueWins"},
      {stats.leagueRunnerUps, "plurals.leagueRunnerUps"},
      {stats.cupWins, "plurals.cupWins"},
      {stats.cupRunnerUps, "plurals.cupRunnerUps"},
  };
  std::string joined;
  for (const auto& [count, key] : counts) {
    if (!(count > 0)) continue;
    if (!joined.empty()) joined += ", ";
    joined += lookUp(text, key, ui::Json{{"count", numberParam(count)}});
  }
  if (joined.empty()) return lookUp(text, "other.noMajorTitlesYet", ui::Json());
  return upperFirst(joined) + ".";
}

CountryDetailsData deriveCountryDetails(const CountryDetailsSources& sources,
                                        const CountryTextLookup& text) {
  CountryDetailsData data;
  const auto seasonNumberOf = [&](const std::string& seasonId) -> std::optional<double> {
    if (!sources.seasonNumbers) return std::nullopt;
    const auto it = sources.seasonNumbers->find(seasonId);
    if (it == sources.seasonNumbers->end()) return std::nullopt;
    return it->second;
  };
  if (sources.topWinsPerSeason) {
    int index = 0;
    for (const TopWinsPerSeason& entry : *sources.topWinsPerSeason) {
      const std::optional<double> season = seasonNumberOf(entry.seasonId);
      data.topWins.push_back({.key = "tw-" + entry.teamId + "-" + std::to_string(index),
                              .position = index + 1,
                              .teamName = entry.teamName,
                              .teamId = entry.teamId,
                              .wins = countryStatNumber(entry.wins),
                              .seasonNumber = season ? countryStatNumber(*season) : ""});
      ++index;
    }
  }
  if (sources.seasonStartedBestRanks) {
    for (const SeasonStartedBestRanks& season : *sources.seasonStartedBestRanks) {
      const std::optional<double> number = seasonNumberOf(season.seasonId);
      SeasonRankGroup group;
      group.label = number ? lookUp(text, "team.seasonSeasonnumber",
                                    ui::Json{{"seasonNumber", numberParam(*number)}})
                           : lookUp(text, "shared.seasonUpper", ui::Json());
      for (const SeasonStartedRankTeam& team : season.teams) {
        group.teams.push_back({.key = "srt-" + season.seasonId + "-" + team.id,
                               .teamName = team.name,
                               .teamId = team.id,
                               .countryRank = team.countryRank,
                               .worldRank = team.worldRank});
      }
      data.seasonRankGroups.push_back(std::move(group));
    }
  }
  if (sources.teamWinStats) {
    int index = 0;
    for (const TeamWinStats& stats : *sources.teamWinStats) {
      data.titleTeams.push_back({.key = "title-" + stats.teamId,
                                 .position = ++index,
                                 .teamName = stats.teamName,
                                 .teamId = stats.teamId,
                                 .titles = teamTitlesText(stats, text)});
    }
  }
  return data;
}

}  // namespace hf
