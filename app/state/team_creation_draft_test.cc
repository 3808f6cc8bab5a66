#include "app/state/team_creation_draft.h"

#include <gtest/gtest.h>

#include "app/i18n/i18n.h"
#include "app/utils/country_data.h"

namespace hf {
namespace {

ManagedTeam team(std::string id, std::string name, std::optional<std::string> teamType = std::nullopt,
                 std::optional<std::string> countryId = std::nullopt) {
  ManagedTeam t;
  t.id = std::move(id);
  t.name = std::move(name);
  t.teamType = std::move(teamType);
  t.countryId = std::move(countryId);
  return t;
}

TEST(LogoEditorTeam, DraftUntilATeamIsCreatedThenTheCurrentTeam) {
  const ManagedTeam current = team("t1", "Harbour Hawks");
  TeamCreationDraft draft;
  const std::string newTeam = translate("other.newTeamUpper");
  EXPECT_EQ(logoEditorTeam(&draft, &current), (LogoEditorTeam{kNewTeamDraftKey, newTeam, newTeam}));
  draft.setName("Mountain Goats");
  EXPECT_EQ(logoEditorTeam(&draft, nullptr),
            (LogoEditorTeam{kNewTeamDraftKey, "Mountain Goats", "Mountain Goats"}));

  draft.setCreatedTeamId("t1");
  EXPECT_EQ(logoEditorTeam(&draft, &current),
            (LogoEditorTeam{"t1", "Harbour Hawks", "Harbour Hawks"}));
}

TEST(LogoEditorTeam, CurrentTeamRules) {
  const std::string italy = countryName("IT").value_or("?");
  struct Case {
    const char* name;
    std::optional<ManagedTeam> current;
    LogoEditorTeam expected;
  };
  const Case cases[] = {
      {"no team", std::nullopt, {std::nullopt, kDefaultTeamName, kDefaultTeamName}},
      {"empty id", team("", "Hawks"), {std::nullopt, "Hawks", "Hawks"}},
      {"no name", team("t1", ""), {"t1", kDefaultTeamName, kDefaultTeamName}},
      {"club", team("t1", " Hawks "), {"t1", " Hawks ", "Hawks"}},
      {"senior national", team("n1", "ITA", "SeniorNationalTeam", "IT"), {"n1", "ITA", italy}},
      {"junior national",
       team("n2", "ITA U21", "JuniorNationalTeam", "IT"),
       {"n2", "ITA U21", italy + " " + translate("shared.u21")}},
      {"national without country", team("n3", "Nation", "SeniorNationalTeam"), {"n3", "Nation", "Nation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logoEditorTeam(nullptr, c.current ? &*c.current : nullptr), c.expected);
  }
}

TEST(TeamCreationDraft, EnteredShortNameIsUpperCasedAndOnlyAChangeIsTold) {
  TeamCreationDraft draft;
  int told = 0;
  const int id = draft.addListener([&] { ++told; });
  draft.enterShortName("hwk");
  EXPECT_EQ(draft.shortName(), "HWK");
  EXPECT_EQ(told, 1);
  draft.enterShortName("HwK");  // same once upper-cased
  EXPECT_EQ(told, 1);
  draft.removeListener(id);
  draft.enterShortName("ab");
  EXPECT_EQ(draft.shortName(), "AB");
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace hf
