#include "app/state/national_chat.h"

#include <gtest/gtest.h>

#include "app/auth/auth_records.h"
#include "app/i18n/i18n.h"
#include "app/state/viewed_team.h"
#include "app/utils/country_data.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

ManagedTeam team(std::string id, std::string name, std::optional<std::string> kind = std::nullopt,
                 std::optional<std::string> country = std::nullopt) {
  ManagedTeam t;
  t.id = std::move(id);
  t.name = std::move(name);
  t.teamType = std::move(kind);
  t.countryId = std::move(country);
  return t;
}

TEST(NationalTeamChatTarget, PicksTheTeamAndItsShownName) {
  ASSERT_TRUE(countryName("FR").has_value());
  const std::string france = ui::toUpperCase(countryDisplayName("FR"));
  const ManagedTeam club = team("c1", "Étoile Rouge");
  const ManagedTeam senior = team("n1", "France A", "SeniorNationalTeam", "FR");
  const ManagedTeam unnamed = team("c2", "");
  ViewedTeam viewedJunior;
  viewedJunior.id = "n2";
  viewedJunior.name = "France U21";
  viewedJunior.teamType = "JuniorNationalTeam";
  viewedJunior.countryId = "FR";

  struct Case {
    const char* name;
    const ManagedTeam* current;
    std::optional<ViewedTeam> viewed;
    std::string teamId;
    std::optional<std::string> subtitle;
  };
  const Case cases[] = {
      {"no team", nullptr, std::nullopt, "", std::nullopt},
      {"club name upper-cased with accents", &club, std::nullopt, "c1", "ÉTOILE ROUGE"},
      {"senior national team shows its country", &senior, std::nullopt, "n1", france},
      {"viewed junior team wins", &club, viewedJunior, "n2",
       france + " " + ui::toUpperCase(translate("shared.u21"))},
      {"empty name gives no subtitle", &unnamed, std::nullopt, "c2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NationalTeamChatTarget target = nationalTeamChatTarget(c.current, c.viewed);
    EXPECT_EQ(target.teamId, c.teamId);
    EXPECT_EQ(target.subtitle, c.subtitle);
    if (c.teamId.empty()) {
      EXPECT_FALSE(target.room.has_value());
    } else {
      EXPECT_EQ(target.room, (chat::ChatRoom{"NationalTeam", c.teamId}));
    }
  }
}

TEST(TrainingsScreenChoice, NationalTeamsGetTheirOwnTrainingScreen) {
  const ManagedTeam club = team("c1", "Club");
  const ManagedTeam senior = team("n1", "A", "SeniorNationalTeam");
  const ManagedTeam junior = team("n2", "B", "JuniorNationalTeam");
  EXPECT_EQ(trainingsScreenChoice(nullptr), TrainingsScreenChoice{});
  EXPECT_EQ(trainingsScreenChoice(&club), TrainingsScreenChoice{});
  EXPECT_EQ(trainingsScreenChoice(&senior), (TrainingsScreenChoice{"n1", "national-training-n1"}));
  EXPECT_EQ(trainingsScreenChoice(&junior), (TrainingsScreenChoice{"n2", "national-training-n2"}));
}

}  // namespace
}  // namespace hf
