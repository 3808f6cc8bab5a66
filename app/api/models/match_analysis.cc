#include "app/api/models/match_analysis.h"

#include <array>

#include "app/api/models/model_json_private.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

std::vector<std::int64_t> integerList(const ui::Json& value) { return jsonList(value, jsonInt); }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

constexpr std::array<std::string_view, 4> kContestNames = {"open", "light", "contested",
                                                           "smothered"};
constexpr std::array<std::string_view, 9> kZoneNames = {
    "inside", "baseline", "midWing", "elbow", "topKey", "cornerThree", "wingThree", "topThree",
    "deep"};
constexpr std::array<std::string_view, 2> kSideNames = {"left", "right"};

template <class E, std::size_t N>
std::optional<E> memberFromName(const std::array<std::string_view, N>& names,
                                std::string_view text) {
  // Member names are ASCII, so a non-ASCII text never matches; comparing ASCII case is exact.
  for (std::size_t i = 0; i < N; ++i) {
    if (equalsIgnoringAsciiCase(names[i], text)) return static_cast<E>(i);
  }
  return std::nullopt;
}

std::vector<MatchAnalysisContest> readContests(const ui::Json& value) {
  std::vector<MatchAnalysisContest> contests;
  if (!value.is_array()) return contests;
  for (const ui::Json& item : value) {
    const ui::Json& m = jsonMap(item);
    const std::optional<std::string> levelText = strOrNull(m, "level");
    if (!levelText) continue;
    const auto level = shotContestLevelFromName(*levelText);
    if (!level) continue;
    contests.push_back({.level = *level, .shots = MatchShotSplit::fromJson(jsonField(m, "shots"))});
  }
  return contests;
}

template <class F>
bool anySide(const MatchAnalysis& analysis, F&& nonEmpty) {
  for (const MatchAnalysisSide& side : analysis.sides) {
    if (nonEmpty(side)) return true;
  }
  return false;
}

}  // namespace

std::string toString(ShotContestLevel level) {
  return "ShotContestLevel." + std::string(kContestNames[static_cast<std::size_t>(level)]);
}
std::string toString(ShotZone zone) {
  return "ShotZone." + std::string(kZoneNames[static_cast<std::size_t>(zone)]);
}
std::string toString(CourtSide side) {
  return "CourtSide." + std::string(kSideNames[static_cast<std::size_t>(side)]);
}

std::optional<ShotContestLevel> shotContestLevelFromName(std::string_view text) {
  return memberFromName<ShotContestLevel>(kContestNames, text);
}
std::optional<ShotZone> shotZoneFromName(std::string_view text) {
  return memberFromName<ShotZone>(kZoneNames, text);
}
std::optional<CourtSide> courtSideFromName(std::string_view text) {
  return memberFromName<CourtSide>(kSideNames, text);
}

MatchShotSplit MatchShotSplit::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.made = integer(m, "made"), .attempts = integer(m, "attempts"),
          .points = integer(m, "points")};
}

MatchAnalysisScorePoint MatchAnalysisScorePoint::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.t = integer(m, "t"), .home = integer(m, "home"), .away = integer(m, "away")};
}

MatchAnalysisTimeout MatchAnalysisTimeout::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.t = integer(m, "t"), .teamIndex = integer(m, "teamIndex")};
}

MatchAnalysisLead MatchAnalysisLead::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamIndex = integer(m, "teamIndex"), .margin = integer(m, "margin"),
          .period = integer(m, "period")};
}

MatchAnalysisRun MatchAnalysisRun::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .teamIndex = integer(m, "teamIndex"),
      .points = integer(m, "points"),
      .startPeriod = integer(m, "startPeriod"),
      .endPeriod = integer(m, "endPeriod"),
      .homeBefore = integer(m, "homeBefore"),
      .awayBefore = integer(m, "awayBefore"),
      .homeAfter = integer(m, "homeAfter"),
      .awayAfter = integer(m, "awayAfter"),
  };
}

MatchAnalysisFlow MatchAnalysisFlow::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .periodSeconds = integerList(jsonField(m, "periodSeconds")),
      .points = jsonList(jsonField(m, "points"), MatchAnalysisScorePoint::fromJson),
      .timeouts = jsonList(jsonField(m, "timeouts"), MatchAnalysisTimeout::fromJson),
      .leadChanges = integer(m, "leadChanges"),
      .timesTied = integer(m, "timesTied"),
      .biggestLeads = jsonList(jsonField(m, "biggestLeads"), MatchAnalysisLead::fromJson),
      .runs = jsonList(jsonField(m, "runs"), MatchAnalysisRun::fromJson),
  };
}

MatchAnalysisLineup MatchAnalysisLineup::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .playerIds = stringList(jsonField(m, "playerIds")),
      .seconds = integer(m, "seconds"),
      .pointsFor = integer(m, "pointsFor"),
      .pointsAgainst = integer(m, "pointsAgainst"),
  };
}

MatchAnalysisDefense MatchAnalysisDefense::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.defense = str(m, "defense"), .possessions = integer(m, "possessions")};
}

MatchAnalysisDefender MatchAnalysisDefender::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerId = str(m, "playerId"), .slot = integer(m, "slot"),
          .guarded = integerList(jsonField(m, "guarded"))};
}

MatchAnalysisAssist MatchAnalysisAssist::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.passerId = str(m, "passerId"), .shooterId = str(m, "shooterId"),
          .assists = integer(m, "assists"), .points = integer(m, "points")};
}

MatchAnalysisSide MatchAnalysisSide::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .teamIndex = integer(m, "teamIndex"),
      .teamId = strOrNull(m, "teamId"),
      .possessions = integer(m, "possessions"),
      .points = integer(m, "points"),
      .fieldGoals = integer(m, "fieldGoals"),
      .fieldGoalsAttempts = integer(m, "fieldGoalsAttempts"),
      .threePointFieldGoals = integer(m, "threePointFieldGoals"),
      .freeThrowsAttempts = integer(m, "freeThrowsAttempts"),
      .lineups = jsonList(jsonField(m, "lineups"), MatchAnalysisLineup::fromJson),
      .contests = readContests(jsonField(m, "contests")),
      .defenses = jsonList(jsonField(m, "defenses"), MatchAnalysisDefense::fromJson),
      .defenders = jsonList(jsonField(m, "defenders"), MatchAnalysisDefender::fromJson),
      .assists = jsonList(jsonField(m, "assists"), MatchAnalysisAssist::fromJson),
  };
}

MatchAnalysis MatchAnalysis::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .recorded = boolean(m, "recorded"),
      .gameSeconds = integer(m, "gameSeconds"),
      .flow = MatchAnalysisFlow::fromJson(jsonField(m, "flow")),
      .sides = jsonList(jsonField(m, "sides"), MatchAnalysisSide::fromJson),
  };
}

const MatchAnalysisSide* MatchAnalysis::find(std::int64_t teamIndex) const {
  for (const MatchAnalysisSide& side : sides) {
    if (side.teamIndex == teamIndex) return &side;
  }
  return nullptr;
}

bool analysisHasLineups(const MatchAnalysis& a) {
  return anySide(a, [](const MatchAnalysisSide& s) { return !s.lineups.empty(); });
}
bool analysisHasContests(const MatchAnalysis& a) {
  return anySide(a, [](const MatchAnalysisSide& s) { return !s.contests.empty(); });
}
bool analysisHasDefenders(const MatchAnalysis& a) {
  return anySide(a, [](const MatchAnalysisSide& s) { return !s.defenders.empty(); });
}
bool analysisHasAssists(const MatchAnalysis& a) {
  return anySide(a, [](const MatchAnalysisSide& s) { return !s.assists.empty(); });
}

ui::Future<MatchAnalysis> readMatchAnalysis(std::string matchId) {
  return readPost<MatchAnalysis>("/match/GetAnalysis", ui::Json{{"matchId", matchId}},
                                 &MatchAnalysis::fromJson);
}

MatchAnalysisController::MatchAnalysisController(std::string matchId, Fetch fetch)
    : matchId_(std::move(matchId)) {
  if (!fetch) fetch = [](const std::string& id) { return readMatchAnalysis(id); };
  ui::Future<MatchAnalysis> request;
  try {
    request = fetch(matchId_);
  } catch (...) {
    request = ui::Future<MatchAnalysis>::error(std::current_exception());
  }
  std::weak_ptr<bool> alive = alive_;
  request.onComplete([this, alive](const ui::Future<MatchAnalysis>& done) {
    if (done.hasError()) noteReadFailure("getMatchAnalysis", done.errorOrNull());
    if (alive.expired() || disposed()) return;
    if (!done.hasError()) analysis_ = done.peek();
    loaded_ = true;
    notifyListeners();
  });
}

MatchAnalysisController::~MatchAnalysisController() = default;

}  // namespace hf
