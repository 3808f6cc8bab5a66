#include "app/utils/team_kind.h"

namespace hf {

bool isNationalTeamKind(std::optional<std::string_view> kind) {
  return kind && (*kind == "SeniorNationalTeam" || *kind == "JuniorNationalTeam");
}

}  // namespace hf
