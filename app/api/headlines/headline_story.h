// The newspaper story records of composed headlines, the name lookups of one headline feed and
// the story of one finished match (its angle, line score, star, venue and deck sentences).
// Immutable values and pure functions of the current language; loop thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/headline_records.h"
#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

// A team's crest as the feed describes it; all three none for the empty crest.
struct HeadlineCrest {
  std::optional<std::string> logo;
  std::optional<std::string> teamType;
  std::optional<std::string> countryId;
  bool operator==(const HeadlineCrest&) const = default;
};

struct HeadlineStoryTeam {
  std::string id;
  std::string name;
  HeadlineCrest crest;
  bool operator==(const HeadlineStoryTeam&) const = default;
};

struct HeadlineLineScoreSide {
  HeadlineStoryTeam team;
  std::vector<double> periods;
  std::int64_t total = 0;  // the sum of the periods
  bool isWinner = false;
  bool operator==(const HeadlineLineScoreSide&) const = default;
};

struct HeadlineStar {
  std::string playerId;
  std::string name;
  double points = 0;
  double rebounds = 0;
  double assists = 0;
  std::optional<PlayerFaceParts> face;
  bool careerHigh = false;
  std::optional<std::string> teamName;
  bool operator==(const HeadlineStar&) const = default;
};

struct HeadlineVenue {
  std::string arenaName;
  std::optional<double> attendance;
  bool isTelevised = false;
  bool operator==(const HeadlineVenue&) const = default;
};

struct RoundResult {
  HeadlineStoryTeam winner;
  HeadlineStoryTeam loser;
  std::int64_t winnerScore = 0;
  std::int64_t loserScore = 0;
  bool operator==(const RoundResult&) const = default;
};

// The standings line of a league round: its leader and the round's upset and biggest win.
struct RoundBoard {
  HeadlineStoryTeam leader;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  std::optional<RoundResult> upset;
  std::optional<RoundResult> bigWin;
  bool operator==(const RoundBoard&) const = default;
};

// A headline's newspaper story. `relation` is "versus" when the story sets its two teams
// against each other, "move" otherwise; the first team is the headline's team.
struct HeadlineStory {
  std::string kicker;
  std::string title;
  std::optional<std::string> deck;
  std::vector<HeadlineStoryTeam> teams;
  std::string relation = "move";
  std::optional<std::vector<HeadlineLineScoreSide>> lineScore;
  std::optional<HeadlineStar> star;
  std::optional<HeadlineVenue> venue;
  std::optional<RoundBoard> board;
  bool operator==(const HeadlineStory&) const = default;
};

// One composed headline: the one-line text, the screen it opens and its story.
struct HeadlineItem {
  std::string id;
  std::string teamId;
  std::string teamName;
  std::string type;
  std::string headline;
  std::string publishedAt;
  bool isPublic = false;
  HeadlineTarget target;
  std::optional<HeadlineTrophy> trophy;
  std::vector<std::string> parameters;
  std::optional<HeadlineStory> story;
};

struct StoryMatchSide {
  std::optional<std::string> teamId;
  std::vector<double> periods;
  std::optional<HeadlineStar> star;  // the side's leader; no teamName
};

struct StoryMatch {
  std::string arenaName;
  std::optional<double> attendance;
  bool isTelevised = false;
  std::vector<StoryMatchSide> sides;
  std::optional<StoryFacts> facts;
};

StoryMatch storyMatchOf(const HeadlineMatchData& match);

// The names of one feed by id. A later entry with the same id replaces an earlier one.
struct HeadlineLookups {
  std::map<std::string, std::string, std::less<>> players;  // "first last", trimmed
  std::map<std::string, std::string, std::less<>> teams;    // display names
  std::map<std::string, HeadlineCrest, std::less<>> crests;
  std::map<std::string, StoryMatch, std::less<>> matches;
  std::map<std::string, HeadlineTrophy, std::less<>> trophies;
  std::map<std::string, std::string, std::less<>> staff;
  std::map<std::string, std::string, std::less<>> competitions;  // only present names
};

HeadlineLookups buildLookups(const HeadlineFeed& feed);

// The name a team shows: the localised country name of a national team with a known country
// ("U21" added for juniors), else the trimmed name ("" for none).
std::string teamDisplayName(const std::optional<std::string>& countryId, const std::optional<std::string>& name,
                            const std::optional<std::string>& teamType);

// The team of `teamId` when it is present and the lookups hold a present name for it.
std::optional<HeadlineStoryTeam> storyTeam(const HeadlineLookups& lookups, const std::optional<std::string>& teamId);

// The game behind a result story: both line-score sides (winner first), its angle ("plain",
// "overtime", "comeback", "thriller", "blowout", "wireToWire"), the winner's star, the venue
// and the match facts.
struct MatchGame {
  std::vector<HeadlineLineScoreSide> lineScore;
  std::string angle;
  double margin = 0;   // winner total - loser total
  double deficit = 0;  // how far the winner trailed after three periods, at least 0
  std::optional<HeadlineStar> star;
  HeadlineVenue venue;
  std::optional<StoryFacts> facts;
};

std::string matchAngle(const std::vector<double>& winnerPeriods, const std::vector<double>& loserPeriods);
// None unless the match has a side of the winner with periods and another side.
std::optional<MatchGame> matchGame(const StoryMatch* match, const HeadlineStoryTeam& winner,
                                   const HeadlineStoryTeam& loser);

// "<points> pts · <rebounds> reb · <assists> ast".
std::string statLine(double assists, double points, double rebounds);

// A won match as the result headlines describe it; `id` seeds the wording choice.
struct ResultFacts {
  std::string id;
  HeadlineStoryTeam winner;
  HeadlineStoryTeam loser;
  std::int64_t winnerScore = 0;
  std::int64_t loserScore = 0;
  std::optional<StoryMatch> match;
};

// The deck sentences of a match story: the lead, or the angle sentence; then a fact sentence;
// then, when nothing else was said, the star sentence. None when no sentence applies.
std::optional<std::string> storyDeck(std::string_view id, const MatchGame& game, const ui::Json& params,
                                     const std::optional<std::string>& lead);

HeadlineStory rivalryStory(const ResultFacts& facts);
HeadlineStory upsetStory(const ResultFacts& facts, std::optional<std::int64_t> loserRank,
                         std::optional<std::int64_t> winnerRank);
HeadlineStory lastShotStory(const ResultFacts& facts, const std::string& scorer);

// The story of one finished match (competition news, match article); none without a game.
std::optional<HeadlineStory> resultStory(std::string_view seed, const HeadlineStoryTeam& loser, const StoryMatch& match,
                                         const HeadlineStoryTeam& winner);

}  // namespace hf
