// A team's weekly training: the plan ("/team/GetTraining", written back with
// "/team/UpdateTraining"), the overview with the last training's players
// ("/team/GetTrainingOverview"), the club's training history ("/team/GetTrainingHistory")
// and the national team's skill changes ("/team/GetNationalTeamTrainingHistory").
// Lenient readers that never throw; writers write their keys in wire order, nulls as null.
// Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct Training {
  std::optional<std::string> trainingType;
  std::optional<std::vector<std::string>> trainingPositions;
  static Training fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingOverviewCurrentTraining {
  std::optional<std::string> type;
  std::vector<std::string> positions;
  static TrainingOverviewCurrentTraining fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingOverviewPlayer {
  std::string firstName;
  std::string lastName;
  double age = 0;
  double minutes = 0;
  bool isTrainingDone = false;
  static TrainingOverviewPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingOverview {
  TrainingOverviewCurrentTraining currentTraining;
  std::optional<std::vector<TrainingOverviewPlayer>> lastTrainingPlayers;
  static TrainingOverview fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One skill change of one player in one training.
struct TrainingHistoryPlayer {
  std::string trainingId;
  std::string id;
  std::string firstName;
  std::string lastName;
  std::string skill;
  std::string fromRating;
  std::string toRating;
  std::optional<double> fromLevel;
  std::optional<double> toLevel;
  static TrainingHistoryPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingHistoryBreakthroughPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  static TrainingHistoryBreakthroughPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingHistoryBreakthrough {
  TrainingHistoryBreakthroughPlayer player;
  std::string skill;
  double oldLevel = 0;
  double newLevel = 0;
  double pops = 0;
  double age = 0;
  std::vector<std::string> kinds;
  static TrainingHistoryBreakthrough fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The five court positions of a participant's minutes, in this order, by name
// ("PointGuard" ... "Center"); the wire keys lower the first letter ("pointGuard").
const std::vector<std::string>& trainingPositionNames();

struct TrainingHistoryParticipant {
  std::string playerId;
  std::string playerFirstName;
  std::string playerLastName;
  // Always the five positions in order; a missing or unreadable wire value is 0.
  std::vector<std::pair<std::string, double>> timePlayed;
  double trainingMinutes = 0;
  bool hasFullMinutes = false;
  std::optional<double> dmi;
  std::optional<double> salary;
  std::optional<std::int64_t> gameShape;
  std::optional<std::int64_t> age;
  static TrainingHistoryParticipant fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingHistoryEntry {
  std::string id;
  std::string trainingType;
  std::vector<std::string> trainingPositions;
  std::string trainedAt;
  double efficiency = 0;
  std::vector<TrainingHistoryPlayer> players;
  std::optional<std::vector<TrainingHistoryBreakthrough>> breakthroughs;
  std::optional<std::vector<TrainingHistoryParticipant>> participants;
  std::optional<std::string> coachLevel;
  std::optional<std::string> coachSpecialty;
  std::optional<std::string> youthTrainerLevel;
  std::optional<std::int64_t> gymLevel;
  std::optional<std::int64_t> trainingCourtLevel;
  // Null unless a real boolean was sent.
  std::optional<bool> isOffseason;
  static TrainingHistoryEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TrainingHistory {
  std::vector<TrainingHistoryEntry> trainings;
  static TrainingHistory fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamTrainingChangePlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  static NationalTeamTrainingChangePlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamTrainingChangeClub {
  std::string id;
  std::string name;
  static NationalTeamTrainingChangeClub fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamTrainingChange {
  std::string trainingId;
  std::string trainedAt;
  NationalTeamTrainingChangePlayer player;
  NationalTeamTrainingChangeClub club;
  std::string skill;
  std::string fromRating;
  std::string toRating;
  std::optional<double> fromLevel;
  std::optional<double> toLevel;
  static NationalTeamTrainingChange fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamTrainingHistory {
  std::vector<NationalTeamTrainingChange> changes;
  static NationalTeamTrainingHistory fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
