// Team kinds sent by the server ("SeniorNationalTeam", "JuniorNationalTeam", club kinds).
#pragma once

#include <optional>
#include <string_view>

namespace hf {

// True exactly for "SeniorNationalTeam" and "JuniorNationalTeam" (case-sensitive); false for
// an absent kind.
bool isNationalTeamKind(std::optional<std::string_view> kind);

}  // namespace hf
