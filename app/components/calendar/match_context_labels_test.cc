// The context line of a fixture: match type or post-season friendly, then the stage labels.
#include "app/components/calendar/match_context_labels.h"

#include <gtest/gtest.h>

#include "app/i18n/i18n.h"

namespace hf {
namespace {

TEST(MatchContextLabels, TypeThenStageJoinedWithDots) {
  const auto t = [](const char* key) { return translate(key); };
  const std::string dot = " · ";
  struct Case {
    const char* name;
    const char* competitionType;
    bool isTieBreaker;
    const char* matchType;
    const char* phase;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing", "", false, "", "", ""},
      {"plain league match", "League", false, "League", "", t("team.league")},
      {"league quarterfinal tie-breaker", "League", true, "League", "Quarterfinal",
       t("team.league") + dot + t("shared.playoff") + dot + t("other.quarterfinals") + dot +
           t("shared.tieBreaker")},
      {"league relegation is a playout", "League", false, "League", "Relegation",
       t("team.league") + dot + t("shared.playout")},
      {"cup relegation keeps its phase label", "Cup", false, "Cup", "Relegation",
       t("shared.cup") + dot + t("other.relegation")},
      {"cup final is no playoff", "Cup", false, "Cup", "Final", t("shared.cup") + dot + t("shared.final")},
      {"post-season friendly", "League", false, "Scrimmage", "", t("shared.postseasonFriendly")},
      {"scrimmage with a phase is no post-season friendly", "League", false, "Scrimmage",
       "RoundOf16", t("shared.scrimmage") + dot + t("other.roundOf16")},
      {"scrimmage outside a league", "Cup", false, "Scrimmage", "", t("shared.scrimmage")},
      {"madness and best have their own keys", "", false, "Madness", "", t("team.hfm")},
      {"best", "", false, "Best", "", t("other.hk3")},
      {"world", "World", false, "World", "", t("common.matchTypeWorld")},
      {"unknown type and phase shown as sent", "", false, "Exhibition", "Bonus",
       "Exhibition" + dot + "Bonus"},
      {"tie-breaker without a type", "", true, "", "", t("shared.tieBreaker")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchContextLabels(c.competitionType, c.isTieBreaker, c.matchType, c.phase),
              c.expected);
  }
}

}  // namespace
}  // namespace hf
