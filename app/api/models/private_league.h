// The private leagues of the signed-in manager ("/competition/GetMyPrivateLeagues"), the
// invitations ("/privateleague/GetMyPrivateLeagueInvites"), the answer of a join or of an
// answered invitation, the settings the create and edit forms send, the league found by its
// join code, and how a competition card shows a private league. Lenient readers (a value that
// is not an object reads as defaults, only a real boolean counts); writers give every key in
// order, nulls as null. Immutable values; the status and the preview row need the loop thread
// (clock, translations).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/competition/model/competition_records.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct PrivateLeagueSummary {
  std::string competitionId;
  std::string editionId;
  std::string seasonId;
  std::string code;  // the join code
  std::string name;
  std::string teamId;  // the manager's team in the league
  double teams = 0;     // clubs joined
  double capacity = 0;  // clubs allowed
  bool isStarted = false;
  bool isOwner = false;
  std::optional<double> rank;
  double wins = 0;
  double losses = 0;
  std::optional<double> playoffRank;
  std::string startsAt;  // an API date text
  std::optional<std::string> finishedAt;

  static PrivateLeagueSummary fromJson(const ui::Json& value);
  ui::Json toJson() const;
  // "Finished" once finishedAt is set; else "Scheduled" while `nowMs` lies before a
  // parsable startsAt; else "Ongoing".
  std::string status(std::int64_t nowMs) const;
  // The status at the loop's wall clock.
  std::string status() const;
};

// "leagues" of "/competition/GetMyPrivateLeagues".
struct PrivateLeagueListing {
  std::vector<PrivateLeagueSummary> leagues;
  static PrivateLeagueListing fromJson(const ui::Json& value);
};

struct PrivateLeagueTeam {
  std::string id;
  std::string name;
  static PrivateLeagueTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "id", "name"
};

struct PrivateLeagueInvite {
  std::string competitionId;
  std::string name;                            // the league's name
  PrivateLeagueTeam team;                      // the invited team; always present
  std::optional<PrivateLeagueTeam> invitedBy;  // null when absent or not an object
  double teams = 0;
  double teamCount = 0;
  std::string sentAt;
  static PrivateLeagueInvite fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The answer of "/privateleague/JoinPrivateLeague" and "/privateleague/AnswerPrivateLeagueInvite".
struct PrivateLeagueJoined {
  std::string competitionId;
  bool started = false;
  static PrivateLeagueJoined fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The create and edit forms' request; written only.
struct PrivateLeagueSettings {
  std::string name;
  std::int64_t teamCount = 0;
  std::int64_t gamesPerOpponent = 0;
  bool isNeutralVenue = false;
  std::int64_t playoffTeams = 0;
  std::int64_t tipOffHour = 0;  // the hour of the day at which games start
  ui::Json toJson() const;
};

// A private league found by its join code.
struct PrivateLeaguePreview {
  double teamCount = 0;  // the league's capacity
  double gamesPerOpponent = 0;
  bool isNeutralVenue = false;
  double playoffTeams = 0;
  double tipOffHour = 0;
  std::string competitionId;
  std::string name;
  PrivateLeagueTeam owner;
  double teams = 0;  // clubs joined
  bool isStarted = false;
  static PrivateLeaguePreview fromJson(const ui::Json& value);
};

// The row by which the join-by-code panel shows a found league: a title and two detail lines,
// a third when the league has started. It offers no actions.
struct PrivateLeaguePreviewRow {
  std::string title;
  std::vector<std::string> lines;
};
PrivateLeaguePreviewRow privateLeaguePreviewRow(const PrivateLeaguePreview& preview);

// What a competition card shows. A slot not given stays empty.
struct CompetitionCardEntity {
  std::optional<std::string> type;
  std::optional<std::string> name;
  std::optional<std::string> countryId;
  std::optional<double> level;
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
  std::optional<std::string> status;
  std::vector<CompetitionEditionRef> editions;

  // A private league until its full competition is known: type "PrivateLeague", the join code
  // in the text-logo slot, the summary's status and its one edition (season number 0).
  static CompetitionCardEntity fromPrivateLeague(const PrivateLeagueSummary& summary,
                                                 std::int64_t nowMs);
  // The competition's brand and editions; no status.
  static CompetitionCardEntity fromCompetition(const Competition& competition);
};

}  // namespace hf
