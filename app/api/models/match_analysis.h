// The analysis of a finished match ("/match/GetAnalysis"): score flow with runs, leads and
// time-outs, per side shooting and possessions, lineups, shot quality by contest level,
// defensive matchups and the assist network. Integers are read with jsonInt; readers never
// fail; the records are not sent back. Immutable values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

// Contest levels of a shot, in this order.
enum class ShotContestLevel { open, light, contested, smothered };
// Zones and court sides by which the shooting view keys its splits.
enum class ShotZone { inside, baseline, midWing, elbow, topKey, cornerThree, wingThree, topThree, deep };
enum class CourtSide { left, right };

// "ShotContestLevel.open", "ShotZone.midWing", "CourtSide.left".
std::string toString(ShotContestLevel level);
std::string toString(ShotZone zone);
std::string toString(CourtSide side);

// The member whose name equals the text without regard to case (no trimming); nullopt when
// none does.
std::optional<ShotContestLevel> shotContestLevelFromName(std::string_view text);
std::optional<ShotZone> shotZoneFromName(std::string_view text);
std::optional<CourtSide> courtSideFromName(std::string_view text);

// Shots of one kind.
struct MatchShotSplit {
  std::int64_t made = 0;
  std::int64_t attempts = 0;
  std::int64_t points = 0;

  static MatchShotSplit fromJson(const ui::Json& value);
};

struct MatchAnalysisScorePoint {
  std::int64_t t = 0;
  std::int64_t home = 0;
  std::int64_t away = 0;
  static MatchAnalysisScorePoint fromJson(const ui::Json& value);
};

struct MatchAnalysisTimeout {
  std::int64_t t = 0;
  std::int64_t teamIndex = 0;
  static MatchAnalysisTimeout fromJson(const ui::Json& value);
};

struct MatchAnalysisLead {
  std::int64_t teamIndex = 0;
  std::int64_t margin = 0;
  std::int64_t period = 0;
  static MatchAnalysisLead fromJson(const ui::Json& value);
};

struct MatchAnalysisRun {
  std::int64_t teamIndex = 0;
  std::int64_t points = 0;
  std::int64_t startPeriod = 0;
  std::int64_t endPeriod = 0;
  std::int64_t homeBefore = 0;
  std::int64_t awayBefore = 0;
  std::int64_t homeAfter = 0;
  std::int64_t awayAfter = 0;
  static MatchAnalysisRun fromJson(const ui::Json& value);
};

struct MatchAnalysisFlow {
  std::vector<std::int64_t> periodSeconds;
  std::vector<MatchAnalysisScorePoint> points;
  std::vector<MatchAnalysisTimeout> timeouts;
  std::int64_t leadChanges = 0;
  std::int64_t timesTied = 0;
  std::vector<MatchAnalysisLead> biggestLeads;
  std::vector<MatchAnalysisRun> runs;
  static MatchAnalysisFlow fromJson(const ui::Json& value);
};

struct MatchAnalysisLineup {
  std::vector<std::string> playerIds;
  std::int64_t seconds = 0;
  std::int64_t pointsFor = 0;
  std::int64_t pointsAgainst = 0;
  static MatchAnalysisLineup fromJson(const ui::Json& value);
};

struct MatchAnalysisContest {
  ShotContestLevel level = ShotContestLevel::open;
  MatchShotSplit shots;
};

struct MatchAnalysisDefense {
  std::string defense;
  std::int64_t possessions = 0;
  static MatchAnalysisDefense fromJson(const ui::Json& value);
};

struct MatchAnalysisDefender {
  std::string playerId;
  std::int64_t slot = 0;
  std::vector<std::int64_t> guarded;
  static MatchAnalysisDefender fromJson(const ui::Json& value);
};

struct MatchAnalysisAssist {
  std::string passerId;
  std::string shooterId;
  std::int64_t assists = 0;
  std::int64_t points = 0;
  static MatchAnalysisAssist fromJson(const ui::Json& value);
};

struct MatchAnalysisSide {
  std::int64_t teamIndex = 0;
  std::optional<std::string> teamId;
  std::int64_t possessions = 0;
  std::int64_t points = 0;
  std::int64_t fieldGoals = 0;
  std::int64_t fieldGoalsAttempts = 0;
  std::int64_t threePointFieldGoals = 0;
  std::int64_t freeThrowsAttempts = 0;
  std::vector<MatchAnalysisLineup> lineups;
  // Items whose "level" names no ShotContestLevel are dropped.
  std::vector<MatchAnalysisContest> contests;
  std::vector<MatchAnalysisDefense> defenses;
  std::vector<MatchAnalysisDefender> defenders;
  std::vector<MatchAnalysisAssist> assists;
  static MatchAnalysisSide fromJson(const ui::Json& value);
};

struct MatchAnalysis {
  bool recorded = false;
  std::int64_t gameSeconds = 0;
  MatchAnalysisFlow flow;
  std::vector<MatchAnalysisSide> sides;

  static MatchAnalysis fromJson(const ui::Json& value);
  // The first side whose teamIndex equals `teamIndex`, or null. Points into this record.
  const MatchAnalysisSide* find(std::int64_t teamIndex) const;
};

// True when at least one side has a non-empty list of that kind; the recap's panels show
// their "not recorded" state otherwise.
bool analysisHasLineups(const MatchAnalysis& analysis);
bool analysisHasContests(const MatchAnalysis& analysis);
bool analysisHasDefenders(const MatchAnalysis& analysis);
bool analysisHasAssists(const MatchAnalysis& analysis);

// The shared cached read of "/match/GetAnalysis" with {"matchId"}.
ui::Future<MatchAnalysis> readMatchAnalysis(std::string matchId);

// The analysis of one match for the recap. Starts its one load when created (through
// `fetch`, by default readMatchAnalysis) and never reloads. When the load ends it stores the
// analysis (none after a failure, which is noted as a read failure "getMatchAnalysis"), marks
// itself loaded and notifies, unless it has been disposed or destroyed by then. Loop thread
// only; owned by the state that creates it.
class MatchAnalysisController : public ui::ChangeNotifier {
 public:
  using Fetch = std::function<ui::Future<MatchAnalysis>(const std::string& matchId)>;

  explicit MatchAnalysisController(std::string matchId, Fetch fetch = {});
  ~MatchAnalysisController() override;

  const std::string& matchId() const { return matchId_; }
  const std::optional<MatchAnalysis>& analysis() const { return analysis_; }
  bool loaded() const { return loaded_; }

 private:
  std::string matchId_;
  std::optional<MatchAnalysis> analysis_;
  bool loaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
