// The headline feed of the game API ("/headline/GetMyHeadlines") and its item records, from
// which the headline composer builds the headline cards. Lenient readers; writers use the
// same keys in the same order, nulls included. Immutable values.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct StoryFacts {
  double winnerRun = 0;
  double winnerEndedLosingRun = 0;
  double loserLosingRun = 0;
  bool revenge = false;
  std::optional<double> winnerRank;
  std::optional<double> loserRank;
  static StoryFacts fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A side's best player in the match.
struct HeadlineMatchDataSidesLeader {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  double points = 0;
  double rebounds = 0;
  double assists = 0;
  std::shared_ptr<const ui::Json> careerHigh;  // as sent; null when absent
  std::optional<PlayerFaceParts> face;
  static HeadlineMatchDataSidesLeader fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HeadlineMatchDataSides {
  std::optional<std::string> teamId;
  std::optional<bool> isHome;
  std::vector<double> periodsScore;
  std::optional<HeadlineMatchDataSidesLeader> leader;
  static HeadlineMatchDataSides fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The match a headline is about.
struct HeadlineMatchData {
  std::string id;
  std::string arenaName;
  std::optional<double> attendance;
  std::optional<bool> isTelevised;
  std::optional<double> roundNumber;
  std::vector<HeadlineMatchDataSides> sides;
  std::optional<StoryFacts> facts;
  static HeadlineMatchData fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HeadlineTrophy {
  std::string id;
  std::string trophyType;
  std::optional<double> place;
  std::optional<double> tier;
  double seasonNumber = 0;
  std::optional<std::string> competitionId;
  std::optional<std::string> competitionName;
  std::optional<std::string> countryId;
  static HeadlineTrophy fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A person of the feed (players and staff share the shape).
struct HeadlineFeedPerson {
  std::string id;
  std::string firstName;
  std::string lastName;
  static HeadlineFeedPerson fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
using HeadlineFeedPlayers = HeadlineFeedPerson;
using HeadlineFeedStaff = HeadlineFeedPerson;

struct HeadlineFeedTeams {
  std::string id;
  std::string name;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  std::optional<std::string> logo;
  static HeadlineFeedTeams fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HeadlineFeedCompetitions {
  std::string id;
  std::optional<std::string> name;
  static HeadlineFeedCompetitions fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One headline of the feed: the team it is about, its type ("PlayerBought", "TrophyWon" ...)
// and the parameter texts the composer writes its line from.
struct HeadlineFeedHeadline {
  std::string id;
  std::string teamId;
  std::string type;
  std::string publishedAt;
  bool isPublic = false;
  std::vector<std::string> parameters;
  static HeadlineFeedHeadline fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// "headlines" is empty when not a list; each of the six lookups is null when not a list.
struct HeadlineFeed {
  std::vector<HeadlineFeedHeadline> headlines;
  std::optional<std::vector<HeadlineFeedPlayers>> players;
  std::optional<std::vector<HeadlineFeedTeams>> teams;
  std::optional<std::vector<HeadlineTrophy>> trophies;
  std::optional<std::vector<HeadlineFeedStaff>> staff;
  std::optional<std::vector<HeadlineFeedCompetitions>> competitions;
  std::optional<std::vector<HeadlineMatchData>> matches;
  static HeadlineFeed fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Where tapping a headline leads. Equal when the routes are equal and the parameter maps
// are both null or hold the same entries (order does not matter); null never equals a
// present map, even an empty one.
struct HeadlineTarget {
  std::string route;
  std::optional<std::vector<std::pair<std::string, std::string>>> params;

  // {"route", "params"}, "params" left out when null.
  ui::Json toJson() const;
  // "HeadlineTarget(<route>, <params>)", params as {k: v, ...} or "null".
  std::string toString() const;
  bool operator==(const HeadlineTarget& other) const;
};

}  // namespace hf
