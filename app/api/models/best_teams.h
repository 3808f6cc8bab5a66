// The reply of "/world/GetBestTeams": the past winners of the best-teams tournament and the
// current world ranking of teams. Lenient readers; writers in key order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/world_ranking.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct Hk3HistoryRecord {
  std::string teamId;
  std::string teamName;
  std::string seasonId;
  static Hk3HistoryRecord fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct Hk3WorldRankRecordCountry {
  std::string id;
  std::optional<std::string> confederation;
  static Hk3WorldRankRecordCountry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct Hk3WorldRankRecord {
  std::string teamId;
  std::string teamName;
  double rank = 0;
  Hk3WorldRankRecordCountry country;  // always present
  std::optional<WorldRankingManager> manager;  // none unless an object
  static Hk3WorldRankRecord fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BestTeams {
  std::vector<Hk3HistoryRecord> hk3History;
  std::vector<Hk3WorldRankRecord> worldRankings;
  static BestTeams fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
