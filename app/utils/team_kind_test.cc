#include "app/utils/team_kind.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(IsNationalTeamKind, OnlyTheTwoNationalKindsExactly) {
  const std::pair<const char*, bool> cases[] = {
      {"SeniorNationalTeam", true}, {"JuniorNationalTeam", true}, {"seniornationalteam", false},
      {"SeniorNationalTeam ", false}, {"Club", false},          {"", false},
  };
  for (const auto& [kind, expected] : cases) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(isNationalTeamKind(kind), expected);
  }
  EXPECT_FALSE(isNationalTeamKind(std::optional<std::string_view>()));
  EXPECT_TRUE(isNationalTeamKind(std::optional<std::string_view>("JuniorNationalTeam")));
}

}  // namespace
}  // namespace hf
