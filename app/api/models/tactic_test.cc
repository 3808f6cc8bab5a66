// Tactic records, their operations, and the match tactic edit.
#include "app/api/models/tactic.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/match_tactic_edit.h"
#include "app/api/models/model_read_error.h"
#include "app/api/models/model_test_support.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(TacticRecords, ReadLenientlyAndWriteEveryKey) {
  const auto tactic = readWrite<Tactic>();
  testing::runRecordCases({
      {"defaults", tactic, R"({})",
       {{"/offensiveRebounding", R"("Balanced")"}, {"/defensiveRebounding", R"("Balanced")"},
        {"/version", "null"}, {"/source", "null"}, {"/positions", "[]"},
        {"/keepStartersInBlowouts", "false"}, {"/fixedEnthusiasm", "null"}}},
      {"mistyped settings", tactic,
       R"({"id": "t1", "keepStartersInBlowouts": "true", "offensiveRebounding": 3,
           "defensiveRebounding": null, "reboundingPrioritiesAvailable": true,
           "source": "saved", "positions": [{"playerId": "p1", "type": "PointGuard"}, 4]})",
       {{"/keepStartersInBlowouts", "false"}, {"/offensiveRebounding", R"("3")"},
        {"/defensiveRebounding", R"("Balanced")"}, {"/reboundingPrioritiesAvailable", "true"},
        {"/source", "null"}, {"/positions/0/role", R"("")"}, {"/positions/1/playerId", R"("")"}}},
      {"with eligibility", readWrite<TacticWithEligibility>(),
       R"({"id": "t2", "source": {"id": "s1"}, "transferRestriction": "Loaned"})",
       {{"/source/name", "null"}, {"/transferRestriction", R"("Loaned")"}}},
      {"team tactics", readWrite<TeamTactics>(),
       R"({"default": 5, "saved": [{"id": "a", "name": "Zone"}], "enthusiasm": "55"})",
       {{"/default/id", R"("")"}, {"/default/name", "null"}, {"/competitions", "[]"},
        {"/saved/0/matchType", "null"}, {"/enthusiasm", "55"}}},
      {"tactic players", readWrite<TacticPlayers>(),
       R"({"players": [{"id": "p1", "number": "7"}, {"id": "p2"}]})",
       {{"/players/0/number", "7"}, {"/players/1/number", "null"}}},
  });
  const ui::Json written = TacticWithEligibility::fromJson(ui::Json::object()).toJson();
  EXPECT_EQ(written.size(), 25u);
  EXPECT_EQ(written.items().begin().key(), "id");
  EXPECT_EQ((--written.end()).key(), "transferRestriction");
}

Tactic sampleTactic() {
  return Tactic::fromJson(ui::Json::parse(R"({
      "id": "edit", "version": "v3", "name": "Mine", "matchType": "League",
      "substitutions": "Normal", "offense": "Inside", "defense": "ManToMan",
      "attitude": "Normal", "attitudeRule": "Playoff", "fixedEnthusiasm": 2,
      "reboundingPrioritiesAvailable": true, "source": {"id": "s", "name": "Saved"},
      "positions": [{"playerId": "p1", "type": "PG", "role": "Star"}]})"));
}

TEST(TacticOperations, CopyWithKeepsWhatIsNotGiven) {
  const Tactic base = sampleTactic();
  const Tactic copy = base.copyWith({.name = std::nullopt, .offense = "Outside"});
  EXPECT_EQ(copy.name, "Mine");
  EXPECT_EQ(copy.offense, "Outside");
  EXPECT_EQ(copy.toJson()["source"], base.toJson()["source"]);

  struct Case {
    const char* name;
    SkillsTableField field;
    const char* value;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"keep starters", SkillsTableField::largeLateLead, "KeepStarters", "/keepStartersInBlowouts",
       "true"},
      {"rest starters", SkillsTableField::largeLateLead, "RestStarters", "/keepStartersInBlowouts",
       "false"},
      {"anything else rests", SkillsTableField::largeLateLead, "keepstarters",
       "/keepStartersInBlowouts", "false"},
      {"pace", SkillsTableField::predictionPace, "Slow", "/predictionPace", R"("Slow")"},
      {"defensive rebounding", SkillsTableField::defensiveRebounding, "Crash",
       "/defensiveRebounding", R"("Crash")"},
  };
  const Tactic keeping = base.copyWith({.keepStartersInBlowouts = true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Tactic changed = keeping.withSetting(c.field, c.value);
    EXPECT_EQ(changed.toJson().at(ui::Json::json_pointer(c.key)), ui::Json::parse(c.expected));
    EXPECT_EQ(skillsTableTacticOf(changed).valueOf(c.field),
              c.field == SkillsTableField::largeLateLead
                  ? (changed.keepStartersInBlowouts ? "KeepStarters" : "RestStarters")
                  : c.value);
  }
}

TEST(TacticOperations, AdoptSettingsTakesSettingsAndRosterLineup) {
  const Tactic editing = sampleTactic();
  const Tactic loaded = Tactic::fromJson(ui::Json::parse(R"({
      "id": "other", "name": "Other", "offense": "Outside", "attitude": "CrunchTime",
      "keepStartersInBlowouts": true, "centerDefense": "Zone", "attitudeRule": "Any",
      "source": {"id": "x"},
      "positions": [{"playerId": "a", "type": "PG"}, {"playerId": "gone", "type": "SG"},
                    {"playerId": "b", "type": "C"}]})"));
  const Tactic adopted = editing.adoptSettings(loaded, {"b", "a"});
  EXPECT_EQ(adopted.id, "edit");
  EXPECT_EQ(adopted.version, "v3");
  EXPECT_EQ(adopted.name, "Mine");
  EXPECT_EQ(adopted.attitudeRule, "Playoff");
  EXPECT_EQ(adopted.fixedEnthusiasm, 2);
  EXPECT_EQ(adopted.offense, "Outside");
  EXPECT_TRUE(adopted.keepStartersInBlowouts);
  EXPECT_EQ(adopted.centerDefense, "Zone");
  EXPECT_EQ(adopted.attitude, "Normal");  // Playoff rule, other's CrunchTime
  EXPECT_FALSE(adopted.source.has_value());
  ASSERT_EQ(adopted.positions.size(), 2u);
  EXPECT_EQ(adopted.positions[0].playerId, "a");
  EXPECT_EQ(adopted.positions[1].playerId, "b");

  Tactic anyRule = editing;
  anyRule.attitudeRule = "Any";
  EXPECT_EQ(anyRule.adoptSettings(loaded, {}).attitude, "CrunchTime");
  anyRule.attitudeRule = "NormalOnly";
  EXPECT_EQ(anyRule.adoptSettings(loaded, {}).attitude, "Normal");
}

TEST(MatchTacticEdit, InsistsOnAnObject) {
  const MatchTacticEdit edit = MatchTacticEdit::fromJson(ui::Json::parse(
      R"({"tactic": 3, "squad": {"players": [{"id": "p1"}]}, "draft": "true"})"));
  EXPECT_EQ(edit.tactic.id, "");
  EXPECT_EQ(edit.tactic.offensiveRebounding, "Balanced");
  ASSERT_EQ(edit.squad.players.size(), 1u);
  EXPECT_FALSE(edit.draft);
  EXPECT_TRUE(MatchTacticEdit::fromJson(ui::Json::parse(R"({"draft": true})")).draft);
  for (const char* answer : {"[]", "null", R"("x")"}) {
    SCOPED_TRACE(answer);
    EXPECT_THROW(MatchTacticEdit::fromJson(ui::Json::parse(answer)), ApiInvalidResponseError);
  }
}

TEST(TacticsTeam, AViewedTeamWithAnIdWinsOverTheManagedTeam) {
  const TacticsTeamCandidate managed{.id = "t1", .logo = "owl.png", .teamType = "Club"};
  const TacticsTeamCandidate junior{.id = "n1", .logo = "flag.png",
                                    .teamType = "JuniorNationalTeam"};
  const TacticsTeamCandidate emptyViewed{.id = "", .logo = "x.png",
                                         .teamType = "SeniorNationalTeam"};
  struct Case {
    const char* name;
    std::optional<TacticsTeamCandidate> managed;
    std::string teamId;
    std::optional<TacticsTeamCandidate> viewed;
    std::optional<std::string> id;
    std::optional<std::string> logo;
    bool national;
  };
  const Case cases[] = {
      {"viewed junior national team", managed, "t1", junior, "n1", "flag.png", true},
      {"viewed team without id is ignored", managed, "t1", emptyViewed, "t1", "owl.png", false},
      {"another id keeps no logo", managed, "t2", std::nullopt, "t2", std::nullopt, false},
      {"nothing at all", std::nullopt, "", std::nullopt, std::nullopt, std::nullopt, false},
      {"managed national team", TacticsTeamCandidate{"n2", std::nullopt, "SeniorNationalTeam"},
       "n2", std::nullopt, "n2", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TacticsTeam team = makeTacticsTeam(c.managed, c.teamId, c.viewed);
    EXPECT_EQ(team.teamId, c.id);
    EXPECT_EQ(team.teamLogo, c.logo);
    EXPECT_EQ(team.national, c.national);
  }
}

TEST(TacticsTeam, NextMatchTacticLabel) {
  const auto tactic = [](const char* json) { return Tactic::fromJson(nlohmann::ordered_json::parse(json)); };
  const auto ready = [](std::optional<Tactic> t) {
    return NextMatchTacticRead{.state = NextMatchTacticReadState::ready, .tactic = std::move(t)};
  };
  const std::string usingDefault = translate("other.usingDefault");
  const std::string custom = translate("other.customTactic");
  struct Case {
    const char* name;
    bool hasMatch;
    bool hasTactic;
    NextMatchTacticRead read;
    std::optional<std::string> label;
  };
  const Case cases[] = {
      {"no next match", false, true, ready(std::nullopt), translate("shared.noFixture")},
      {"no tactic set", true, false, ready(std::nullopt), usingDefault},
      {"source name wins", true, true,
       ready(tactic(R"({"name": "Mine", "source": {"id": "s", "name": " Run and gun "}})")),
       "Run and gun"},
      {"blank source name gives the own name trimmed", true, true,
       ready(tactic(R"({"name": "  Zone  ", "source": {"id": "s", "name": "   "}})")), "Zone"},
      {"no names and no source", true, true, ready(tactic(R"({"name": " "})")), custom},
      {"no names with a source", true, true, ready(tactic(R"({"source": {"id": "s"}})")),
       usingDefault},
      {"ready without a tactic", true, true, ready(std::nullopt), usingDefault},
      {"loading", true, true, {.state = NextMatchTacticReadState::loading}, std::nullopt},
      {"failed", true, true, {.state = NextMatchTacticReadState::failed}, custom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nextMatchTacticLabel(c.hasMatch, c.hasTactic, c.read), c.label);
  }
}

TEST(SkillsTableTacticChange, EqualWhenSettingAndValueMatch) {
  const SkillsTableTacticChange pace{SkillsTableField::predictionPace, "Slow"};
  EXPECT_EQ(pace, (SkillsTableTacticChange{SkillsTableField::predictionPace, "Slow"}));
  EXPECT_NE(pace, (SkillsTableTacticChange{SkillsTableField::predictionPace, "Fast"}));
  EXPECT_NE(pace, (SkillsTableTacticChange{SkillsTableField::predictionFocus, "Slow"}));
}

}  // namespace
}  // namespace hf
