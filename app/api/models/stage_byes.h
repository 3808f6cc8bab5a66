// The teams that skip a knockout stage's first round, page by page
// ("/competition/GetStageByes"), and the filter of one page. Lenient readers; writers in key
// order. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct StageByeTeam {
  std::string id;
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  double seed = 0;  // 0 when absent (never null)
  static StageByeTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StageByes {
  double total = 0;  // bye teams of the whole stage
  std::vector<StageByeTeam> teams;
  static StageByes fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

inline constexpr std::int64_t kStageByesPageSize = 12;
inline constexpr std::int64_t kStageByesMaxPageSize = 30;

struct GetStageByesFilter {
  std::string competitionStageId;
  std::int64_t tier = 0;
  std::optional<std::string> search;
  std::int64_t offset = 0;
  std::int64_t size = kStageByesPageSize;
  ui::Json toJson() const;
};

// The request map: an empty search is sent as null; the size never exceeds 30.
ui::Json stageByesParams(const GetStageByesFilter& filter);

}  // namespace hf
