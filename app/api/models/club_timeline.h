// A club's season-by-season history ("/clublegacy/GetClubTimeline"): a summary, every
// season's league finish, trophies, unlocked achievements, managers and retired jerseys,
// and the club's managers over time. Lenient readers that never fail (a value that is not
// an object reads as an empty one; a nested record marked optional is null unless it is an
// object); writers write every key, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ClubTimelineTeam {
  std::string id;
  std::string name;
  static ClubTimelineTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The league a season was played in and the club's result there.
struct ClubTimelineLeague {
  std::string competitionId;
  std::string name;
  double division = 0;
  double rank = 0;  // final rank
  double wins = 0;
  double losses = 0;
  static ClubTimelineLeague fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimelineFinish {
  double seasonNumber = 0;
  ClubTimelineLeague league;  // always present
  static ClubTimelineFinish fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimelineSummary {
  double seasonsPlayed = 0;
  double titles = 0;
  double promotions = 0;
  double relegations = 0;
  std::optional<ClubTimelineFinish> bestFinish;
  std::optional<ClubTimelineFinish> mostWins;
  static ClubTimelineSummary fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimelineTrophyPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  static ClubTimelineTrophyPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimelineTrophy {
  std::string trophyType;  // "MvpTrophy" ...
  std::optional<double> place;
  std::optional<std::string> competitionId;
  std::optional<std::string> competitionName;
  std::optional<ClubTimelineTrophyPlayer> player;
  static ClubTimelineTrophy fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// An achievement unlocked in the season.
struct ClubTimelineSeasonAchievements {
  std::string code;
  double level = 0;
  static ClubTimelineSeasonAchievements fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A manager of the club during the season.
struct ClubTimelineSeasonManagers {
  std::optional<std::string> id;
  std::string username;
  static ClubTimelineSeasonManagers fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimelineRetiredJersey {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  double number = 0;
  static ClubTimelineRetiredJersey fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimelineSeason {
  std::string id;
  double number = 0;
  bool isCurrent = false;
  std::optional<ClubTimelineLeague> league;
  std::optional<std::string> leagueResult;
  std::optional<std::string> movement;
  std::vector<ClubTimelineTrophy> trophies;
  std::vector<ClubTimelineSeasonAchievements> achievements;
  std::vector<ClubTimelineSeasonManagers> managers;
  std::vector<ClubTimelineRetiredJersey> retiredJerseys;
  static ClubTimelineSeason fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One manager of the club over time; no end date while still in charge.
struct ClubTimelineManager {
  std::optional<std::string> id;
  std::string username;
  std::string startedAt;
  std::optional<std::string> endedAt;
  std::optional<double> firstSeason;
  std::optional<double> lastSeason;
  static ClubTimelineManager fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubTimeline {
  ClubTimelineTeam team;
  ClubTimelineSummary summary;
  std::vector<ClubTimelineSeason> seasons;
  std::vector<ClubTimelineManager> managers;
  static ClubTimeline fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
