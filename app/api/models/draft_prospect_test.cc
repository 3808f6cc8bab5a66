// Draft prospects: the mapping from the server's record, the record form's reader and
// writer, the ranking values and columns, the box score row and the export row.
#include "app/api/models/draft_prospect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/api/models/model_test_support.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using hf::testing::readWrite;
using hf::testing::runRecordCases;
using Json = nlohmann::ordered_json;

Prospect prospect(const char* json) { return Prospect::fromJson(Json::parse(json)); }

TEST(DraftProspect, MapsTheServerRecordIntoTheRecordForm) {
  const Prospect p = mapDraftPlayer(Json::parse(R"({
      "id": "d1", "seasonId": 9, "viewOrder": 3, "state": "ScoutedAndObserved",
      "avatar": {"skinColor": 2, "hairType": "4"}, "starRating": 3, "bestPosition": "SmallForward",
      "grade": "B+", "age": "19", "height": 200,
      "boxScore": {"minutes": 24, "fieldGoals": 5, "fieldGoalsAttempts": 11.0,
                   "threePointFieldGoals": 1, "threePointFieldGoalsAttempts": 4,
                   "freeThrows": 2, "freeThrowsAttempts": 2, "offensiveRebounds": 1,
                   "totalRebounds": 4, "assists": 3, "turnovers": 2, "steals": 1,
                   "blocks": 0, "fouls": 3, "points": 12},
      "skills": {"passing": 7.5, "rebound": null, "Driving": 3}})"));
  EXPECT_EQ(p.id, "d1");
  EXPECT_EQ(p.prospectId, "d1");
  EXPECT_EQ(p.seasonId, "9");
  EXPECT_EQ(p.prospectNumber, 0);
  EXPECT_EQ(p.viewOrder, 3);
  EXPECT_EQ(p.status, "scouted");
  ASSERT_TRUE(p.avatar.has_value());
  EXPECT_EQ(p.avatar->hairType, 4);
  EXPECT_EQ(p.position, "SF");
  EXPECT_EQ(p.age, 19);
  EXPECT_EQ(p.height, "6'7\"");
  EXPECT_EQ(p.heightCm, 200);
  ASSERT_TRUE(p.boxscore.has_value());
  EXPECT_EQ(p.boxscore->fg, "5-11");
  EXPECT_EQ(p.boxscore->threeFg, "1-4");
  EXPECT_EQ(p.boxscore->pf, 3);
  EXPECT_EQ(p.skills.passing, 7.5);
  EXPECT_FALSE(p.skills.rebound.has_value());
  EXPECT_FALSE(p.skills.driving.has_value());

  struct Case {
    const char* state;
    const char* status;
  };
  for (const Case& c : {Case{"Unknown", "unscouted"}, Case{"UnknownAndObserved", "unscouted"},
                        Case{"Scouted", "scouted"}, Case{"Interviewed", "interviewed"},
                        Case{"interviewed", "unscouted"}, Case{"", "unscouted"}}) {
    EXPECT_EQ(mapDraftPlayer({{"state", c.state}}).status, c.status) << c.state;
  }
  const Prospect unscouted = mapDraftPlayer(Json::parse(
      R"({"state": "Unknown", "avatar": {"skinColor": 1}, "bestPosition": "Wing",
          "height": "tall", "boxScore": "none"})"));
  EXPECT_FALSE(unscouted.avatar.has_value());  // the face shows only once scouted
  EXPECT_FALSE(unscouted.position.has_value());
  EXPECT_FALSE(unscouted.height.has_value());
  EXPECT_FALSE(unscouted.heightCm.has_value());
  EXPECT_FALSE(unscouted.boxscore.has_value());
  EXPECT_EQ(mapDraftPlayer({{"height", 0}}).height, "\u2014");
}

TEST(DraftProspect, RecordFormWritesEveryKeyAndReadsBack) {
  runRecordCases({
      {"a bare prospect", readWrite<Prospect>(), "{}",
       {{"/id", R"("")"},
        {"/seasonId", "null"},
        {"/avatar", "null"},
        {"/boxscore", "null"},
        {"/skills/rebound", "null"},
        {"/skills/insideDefense", "null"}}},
      {"a full prospect", readWrite<Prospect>(),
       R"({"id": "d1", "prospectNumber": "4", "status": "interviewed", "avatar": {"faceType": 2},
           "grade": "A", "age": 20, "heightCm": "198", "boxscore": {"fg": "1-2", "or": 3},
           "skills": {"jumpShot": "11.5", "handling": "fast"}})",
       {{"/prospectNumber", "4"},
        {"/avatar/faceType", "2"},
        {"/heightCm", "198"},
        {"/boxscore/or", "3"},
        {"/boxscore/ft", R"("")"},
        {"/skills/jumpShot", "11.5"},
        {"/skills/handling", "null"}}},
  });
}

TEST(DraftProspect, SkillsAndDetails) {
  const Prospect p = prospect(R"({"skills": {"rebound": 4}})");
  EXPECT_EQ(p.skills.valueOf("rebound"), 4);
  EXPECT_FALSE(p.skills.valueOf("Rebound").has_value());
  EXPECT_TRUE(p.hasDetails());
  EXPECT_FALSE(prospect("{}").hasDetails());
  EXPECT_TRUE(prospect(R"({"boxscore": {}})").hasDetails());

  std::vector<std::string> keys;
  const Json written = ProspectSkills{}.toJson();
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"rebound", "jumpShot", "passing", "jumpRange",
                                            "handling", "insideShot", "outsideDefense",
                                            "shotBlock", "driving", "insideDefense"}));
}

TEST(DraftProspect, NumberLabelWritesWholeNumbersWithoutAFraction) {
  EXPECT_EQ(prospect(R"({"prospectNumber": 7.0})").numberLabel(),
            translate("team.prospectNumberValue1", Json{{"value1", "7"}}));
  EXPECT_EQ(prospect(R"({"prospectNumber": 7.5})").numberLabel(),
            translate("team.prospectNumberValue1", Json{{"value1", "7.5"}}));
}

TEST(DraftProspect, RankingValues) {
  struct Case {
    const char* prospect;
    const char* column;
    std::optional<double> value;
  };
  const Case cases[] = {
      {R"({"status": "scouted", "starRating": 0})", "stars", std::nullopt},
      {R"({"status": "scouted", "starRating": 4})", "stars", 4},
      {R"({"status": "unscouted", "starRating": 4})", "stars", std::nullopt},
      {R"({"status": "scouted", "potential": 8})", "potential", std::nullopt},
      {R"({"status": "interviewed", "potential": 8})", "potential", 8},
      {R"({"status": "interviewed", "grade": "B+"})", "grade", 9},
      {R"({"status": "interviewed", "grade": "F"})", "grade", 0},
      {R"({"status": "interviewed", "grade": "A+"})", "grade", 12},
      {R"({"status": "interviewed", "grade": "E"})", "grade", std::nullopt},
      {R"({"status": "interviewed"})", "grade", std::nullopt},
      {R"({"status": "scouted", "grade": "A"})", "grade", std::nullopt},
      {R"({"age": 19})", "age", 19},
      {R"({"heightCm": 201})", "height", 201},
      {R"({"skills": {"jumpShot": 12.0}})", "jumpShot", 13},
      {R"({"skills": {"jumpShot": 12.7}})", "jumpShot", 13},
      {R"({"skills": {"jumpShot": 0}})", "jumpShot", 1},
      {R"({"skills": {"jumpShot": -3}})", "jumpShot", 1},
      {R"({"skills": {"jumpShot": 23.5}})", "jumpShot", 20},
      {R"({"skills": {"jumpShot": "Infinity"}})", "jumpShot", std::nullopt},
      {R"({"skills": {"jumpShot": 5}})", "unknown", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prospect) + " " + c.column);
    EXPECT_EQ(draftRankingValue(prospect(c.prospect), c.column), c.value);
  }
}

TEST(DraftProspect, RankingColumnsComeFromTheProspectsInScope) {
  const std::vector<Prospect> list = {
      prospect(R"({"status": "scouted", "starRating": 3, "skills": {"passing": 2}})"),
      prospect(R"({"status": "interviewed", "potential": 6, "grade": "C", "age": 20})"),
      prospect(R"({"status": "unscouted", "heightCm": 210, "skills": {"rebound": 5}})"),
  };
  EXPECT_EQ(draftRankingColumns(list, DraftRankingScope::scouted),
            (std::vector<std::string>{"stars", "age", "passing"}));
  EXPECT_EQ(draftRankingColumns(list, DraftRankingScope::interviewed),
            (std::vector<std::string>{"potential", "grade", "age"}));
  EXPECT_TRUE(isRankedInScope(list[1], DraftRankingScope::scouted));
  EXPECT_FALSE(isRankedInScope(list[0], DraftRankingScope::interviewed));
  EXPECT_TRUE(draftRankingColumns({}, DraftRankingScope::scouted).empty());
}

TEST(DraftProspect, BoxscoreRowAndEfficiency) {
  const auto row = prospect(R"({"boxscore": {"min": 20, "fg": "5-11", "threeFg": "1 - 3",
      "ft": "2-2", "pts": 12, "tr": 4, "ast": 3, "stl": 1, "blk": 0, "to": 2}})")
                       .boxscoreRow();
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->fg, (ProspectShooting{5, 11}));
  EXPECT_FALSE(row->threeFg.has_value());
  EXPECT_EQ(row->efficiency, 12);

  const auto slashed = prospect(R"({"boxscore": {"fg": "5-11", "ft": "2/2", "pts": 12}})")
                           .boxscoreRow();
  EXPECT_FALSE(slashed->ft.has_value());
  EXPECT_FALSE(slashed->efficiency.has_value());
  EXPECT_FALSE(prospect("{}").boxscoreRow().has_value());
}

TEST(DraftProspect, ExportRowHoldsThirtySixValues) {
  const auto unscouted = prospectExportRow(
      prospect(R"({"status": "unscouted", "prospectNumber": 4, "starRating": 3, "position": "C",
                   "potential": 7, "grade": "A", "age": 19})"),
      2, false);
  ASSERT_EQ(unscouted.size(), 36u);
  EXPECT_EQ(unscouted[0], 2);
  EXPECT_EQ(unscouted[1], 4);
  EXPECT_EQ(unscouted[2], translate("team.unscouted"));
  for (int i : {3, 4, 5, 6}) EXPECT_TRUE(unscouted[i].is_null()) << i;
  EXPECT_EQ(unscouted[7], 19);
  EXPECT_TRUE(unscouted[8].is_null());
  EXPECT_EQ(unscouted[9], false);
  for (int i = 20; i < 36; ++i) EXPECT_TRUE(unscouted[i].is_null()) << i;

  const auto interviewed = prospectExportRow(
      prospect(R"({"status": "interviewed", "starRating": 3, "potential": 7, "grade": "A",
                   "skills": {"jumpShot": 12.0, "shotBlock": 30},
                   "boxscore": {"min": 20, "fg": "5-11", "threeFg": "x", "ft": "2-3",
                                "pts": 12, "pf": 4}})"),
      1, true);
  EXPECT_EQ(interviewed[2], translate("team.interviewed"));
  EXPECT_EQ(interviewed[5], 7);
  EXPECT_EQ(interviewed[6], "A");
  EXPECT_EQ(interviewed[9], true);
  EXPECT_EQ(interviewed[10], 13);  // jumpShot leads the display order
  EXPECT_EQ(interviewed[19], 20);  // shotBlock ends it
  EXPECT_TRUE(interviewed[11].is_null());
  EXPECT_EQ(interviewed[20], 20);  // minutes
  EXPECT_EQ(interviewed[21], 5);
  EXPECT_EQ(interviewed[22], 11);
  EXPECT_TRUE(interviewed[23].is_null());
  EXPECT_TRUE(interviewed[24].is_null());
  EXPECT_EQ(interviewed[26], 3);
  EXPECT_EQ(interviewed[33], 4);   // personal fouls
  EXPECT_EQ(interviewed[34], 12);  // points
  EXPECT_EQ(interviewed[35], 12 - 6 - 1);

  // Any status besides the two earlier steps takes the interviewed label.
  EXPECT_EQ(prospectExportRow(prospect(R"({"status": "other"})"), 1, false)[2],
            translate("team.interviewed"));
}

}  // namespace
}  // namespace hf
