// The group tables of a stage's standings: order by rank, the qualification line and
// labels, the variant, recent form, highlight and the empty cases.
#include "app/api/models/standings_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

Json teamLine(const char* id, double rank, Json extra = Json::object()) {
  Json line = {{"team", {{"id", id}, {"name", id}}}, {"rank", rank}};
  for (auto& [k, v] : extra.items()) line[k] = v;
  return line;
}

TEST(StandingsModel, RowsAreSortedAndTheLastQualifiedCarriesTheLine) {
  const Standings standings = Standings::fromJson(
      {{"groups",
        {{{"id", "g1"},
          {"teams",
           {teamLine("c", 3, {{"outcome", "Eliminated"}, {"wins", 0}, {"losses", 0}}),
            teamLine("a", 1, {{"outcome", "Qualified"}, {"wins", 3}, {"losses", 1},
                              {"pointsScored", 300}, {"pointsAllowed", 280}}),
            teamLine("b", 2, {{"outcome", "Qualified"}}), teamLine("b2", 2)}}}}}});
  const auto tables = buildConferenceStandings(standings, std::nullopt, std::nullopt);
  ASSERT_TRUE(tables);
  const ConferenceStandings& table = tables->at(0);
  EXPECT_EQ(table.title, ui::toUpperCase(translate("other.groupValue1", Json{{"value1", 1}})));
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows[0].teamId, "a");
  EXPECT_EQ(table.rows[1].teamId, "b");
  EXPECT_EQ(table.rows[2].teamId, "b2");  // equal ranks keep reply order
  EXPECT_EQ(table.rows[3].teamId, "c");
  EXPECT_FALSE(table.rows[0].isLastQualified);
  EXPECT_TRUE(table.rows[1].isLastQualified);
  EXPECT_DOUBLE_EQ(table.rows[0].winShare, 0.75);
  EXPECT_EQ(table.rows[0].pointDifference, 20);
  EXPECT_EQ(table.rows[3].winShare, 0);
  EXPECT_EQ(table.rows[0].label, translate("other.inQualifyingPlace"));
  EXPECT_EQ(table.rows[0].marker, "Qualified");
  EXPECT_EQ(table.rows[3].label, translate("other.outsideQualifyingPlaces"));
  EXPECT_FALSE(table.rows[3].isPositive);
}

TEST(StandingsModel, QualificationStates) {
  struct Case {
    const char* name;
    Json group;
    Json team;
    std::optional<std::string> label;
    std::optional<std::string> marker;
    bool positive;
    std::optional<std::string> outcome;
  };
  const Case cases[] = {
      {"in position without outcome", Json::object(), {{"inQualificationPosition", true}},
       translate("other.qualificationPosition"), "Playoff", true, "Playoff"},
      {"out, qualification complete", Json::object(),
       {{"inQualificationPosition", false}, {"qualificationComplete", true}},
       translate("other.didNotAdvance"), std::nullopt, false, std::nullopt},
      {"out, still open", Json::object(), {{"inQualificationPosition", false}}, std::nullopt,
       std::nullopt, false, std::nullopt},
      {"bracket size uses the outcome", {{"bracketSize", 8}}, {{"inQualificationPosition", true}},
       std::nullopt, std::nullopt, false, std::nullopt},
      {"final group qualified", {{"isFinal", true}}, {{"outcome", "Qualified"}},
       translate("other.qualified"), "Qualified", true, "Qualified"},
      {"final group eliminated", {{"isFinal", true}}, {{"outcome", "Eliminated"}},
       translate("other.eliminated"), std::nullopt, false, "Eliminated"},
      {"playoff", Json::object(), {{"outcome", "Playoff"}}, translate("other.playoffPosition"),
       "Playoff", true, "Playoff"},
      {"unknown outcome kept", Json::object(), {{"outcome", "Promoted"}}, std::nullopt,
       std::nullopt, false, "Promoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json group = c.group;
    group["teams"] = {teamLine("a", 1, c.team)};
    const auto tables =
        buildConferenceStandings(Standings::fromJson({{"groups", {group}}}), "", std::nullopt);
    const StandingRow& row = tables->at(0).rows.at(0);
    EXPECT_EQ(row.label, c.label);
    EXPECT_EQ(row.marker, c.marker);
    EXPECT_EQ(row.isPositive, c.positive);
    EXPECT_EQ(row.outcome, c.outcome);
  }
}

TEST(StandingsModel, VariantsFromNamesAndPositions) {
  struct Case {
    std::optional<std::string> name;
    std::size_t position;
    ConferenceVariant variant;
  };
  const Case cases[] = {
      {"The GREAT-Lakes", 0, ConferenceVariant::great},
      {" g.r.e.a.t ", 0, ConferenceVariant::great},
      {"Big Sky", 1, ConferenceVariant::big},
      {std::nullopt, 0, ConferenceVariant::big},
      {std::nullopt, 1, ConferenceVariant::great},
      {"East", 3, ConferenceVariant::great},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("null"));
    EXPECT_EQ(conferenceVariantOf(c.name, c.position), c.variant);
  }
}

TEST(StandingsModel, RecentFormAndHighlight) {
  Json matches = Json::array();
  for (int i = 0; i < 7; ++i) {
    matches.push_back({{"id", "m" + std::to_string(i)},
                       {"teams",
                        {{{"id", "a"}, {"score", 80 + i}}, {{"id", "x"}, {"score", 83}}}}});
  }
  matches[0]["teams"][1]["score"] = nullptr;
  const Standings standings = Standings::fromJson(
      {{"groups",
        {{{"name", "Great"},
          {"teams",
           {teamLine("a", 1, {{"lastMatches", matches}}),
            {{"team", {{"id", "n"}, {"countryId", "it"}, {"teamType", "SeniorNationalTeam"}}},
             {"rank", 2}},
            {{"team", {{"id", "club"}, {"countryId", "IT"}, {"teamType", "Club"}}},
             {"rank", 3}}}}}}}});
  const auto tables = buildConferenceStandings(standings, "zz", "IT");
  const ConferenceStandings& table = tables->at(0);
  EXPECT_EQ(table.title, "GREAT");
  const auto& form = table.rows[0].recentMatches;
  ASSERT_EQ(form.size(), 5u);
  EXPECT_EQ(form[0].matchId, "m4");
  EXPECT_EQ(form[4].matchId, "m0");
  EXPECT_TRUE(form[0].won);    // 84 to 83
  EXPECT_FALSE(form[1].won);   // 83 to 83
  EXPECT_FALSE(form[4].won);   // no opposing score
  EXPECT_FALSE(table.rows[0].isHighlighted);
  EXPECT_TRUE(table.rows[1].isHighlighted);
  EXPECT_FALSE(table.rows[2].isHighlighted);  // not a national team
  const auto own = buildConferenceStandings(standings, "club", std::nullopt);
  EXPECT_TRUE(own->at(0).rows[2].isHighlighted);
}

TEST(StandingsModel, NoRowsGiveNoTables) {
  EXPECT_FALSE(buildConferenceStandings(Standings{}, std::nullopt, std::nullopt));
  EXPECT_FALSE(buildConferenceStandings(
      Standings::fromJson({{"groups", {{{"id", "a"}}, {{"teams", "x"}}}}}), std::nullopt,
      std::nullopt));
  const Standings read = Standings::fromJson({{"groups", {{{"teams", {teamLine("a", 1)}}}}}});
  EXPECT_EQ(read.toJson().at("groups").at(0).at("teams").at(0).at("lastMatches"), nullptr);
  EXPECT_EQ(Standings::fromJson(read.toJson()).toJson(), read.toJson());
}

}  // namespace
}  // namespace hf
