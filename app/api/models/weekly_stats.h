// A team's statistics over the current game week ("/team/GetWeeklyStats"): every player's
// box-score totals and how his minutes split over the five positions with a training grade
// per position. The read lifts each row's nested player and avatar objects into the row
// before these readers run. Lenient readers; writers write every key, nulls as null.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// The eight face numbers of a weekly row; each null when absent or unreadable.
struct WeeklyFaceNumbers {
  std::optional<double> skinColor;
  std::optional<double> faceType;
  std::optional<double> eyebrowType;
  std::optional<double> eyeType;
  std::optional<double> mouthType;
  std::optional<double> noseType;
  std::optional<double> hairColor;
  std::optional<double> hairType;
};

struct WeeklyPlayerStat {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<double> dmi;
  double minutes = 0;
  double fieldGoalsAttempts = 0;
  double fieldGoals = 0;
  double threePointFieldGoalsAttempts = 0;
  double threePointFieldGoals = 0;
  double freeThrowsAttempts = 0;
  double freeThrows = 0;
  double totalRebounds = 0;
  double offensiveRebounds = 0;
  double assists = 0;
  double turnovers = 0;
  double steals = 0;
  double blocks = 0;
  double fouls = 0;
  double points = 0;
  WeeklyFaceNumbers face;
  static WeeklyPlayerStat fromJson(const ui::Json& value);
  ui::Json toJson() const;  // twenty-seven keys
};

struct WeeklyPositionStats {
  double minutes = 0;
  std::string trainingPerformance;
  static WeeklyPositionStats fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct WeeklyMinuteBreakdown {
  std::string id;
  std::string firstName;
  std::string lastName;
  double totalMinutes = 0;
  std::shared_ptr<const ui::Json> gameShape;  // any JSON value, kept as given; null when absent
  WeeklyPositionStats pointGuardStats;
  WeeklyPositionStats shootingGuardStats;
  WeeklyPositionStats smallForwardStats;
  WeeklyPositionStats powerForwardStats;
  WeeklyPositionStats centerStats;
  WeeklyFaceNumbers face;
  static WeeklyMinuteBreakdown fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct WeeklyStats {
  std::string weekStart;
  std::string weekEnd;
  bool isMatchInProgress = false;
  std::vector<WeeklyPlayerStat> stats;
  std::vector<WeeklyMinuteBreakdown> matchBreakdown;
  std::vector<WeeklyMinuteBreakdown> breakdown;
  static WeeklyStats fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
