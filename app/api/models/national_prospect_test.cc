// The national prospect dossier and the prospects list's skill column and filter signature.
#include "app/api/models/national_prospect.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(NationalProspect, DetailKeepsNullsWhereTheyMeanSomething) {
  const auto bare = NationalProspectDetail::fromJson(Json{{"notes", {{{"id", "n1"}}}}});
  EXPECT_EQ(bare.partner, std::nullopt);
  EXPECT_EQ(bare.trainings, nullptr) << "absent trainings stay null, not an empty list";
  EXPECT_EQ(bare.skills, std::nullopt);
  EXPECT_TRUE(bare.savedSkills.empty());
  ASSERT_EQ(bare.notes.size(), 1u);
  EXPECT_EQ(bare.notes[0].author.id, "") << "a note without author still has a reference";
  EXPECT_EQ(bare.notes[0].author.name, "");
  EXPECT_FALSE(bare.notes[0].author.isManager);

  const auto full = NationalProspectDetail::fromJson(Json::parse(R"({
    "prospect": {"skillsVisible": true, "skills": {"jumpShot": {"value": 12, "change": 1}}},
    "trainings": [],
    "canRequestSkills": true,
    "skillsRequestAvailableAt": "2030-01-01",
    "partner": {"teamType": "JuniorNationalTeam", "tags": ["Shooter", 3], "isShortlisted": true,
                "notes": [{"author": {"id": "u1", "username": "ann", "isManager": true},
                           "text": "Quick", "canDelete": "yes"}]},
    "savedSkills": [{"savedAt": "2029-12-01", "skills": {"potential": {"value": "14"}}}]
  })"));
  EXPECT_TRUE(full.prospect.skillsVisible);
  ASSERT_NE(full.trainings, nullptr);
  EXPECT_TRUE(full.trainings->empty());
  ASSERT_TRUE(full.partner.has_value());
  EXPECT_EQ(full.partner->tags, (std::vector<std::string>{"Shooter", "3"}));
  EXPECT_EQ(full.partner->notes.at(0).author.name, "ann");
  EXPECT_FALSE(full.partner->notes.at(0).author.isManager) << "never read from the wire";
  EXPECT_FALSE(full.partner->notes.at(0).canDelete);
  EXPECT_EQ(full.savedSkills.at(0).skills.toJson().at("potential").at("value"), 14);
}

TEST(NationalProspect, SkillColumnValueIsTheCeilingOfAVisibleSkill) {
  const auto prospect = [](bool visible, Json skills) {
    return NationalProspect::fromJson(Json{{"skillsVisible", visible}, {"skills", skills}});
  };
  const Json skills = {{"jumpShot", {{"value", 14.1}}},
                       {"freeThrow", {{"value", 14}}},
                       {"stamina", {{"value", "12.2"}}},
                       {"passing", {{"value", "NaN"}}},
                       {"potential", {{"value", 19}}}};
  struct Case {
    const char* name;
    NationalProspect prospect;
    const char* column;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {"rounded up", prospect(true, skills), "JumpShot", 15},
      {"whole value unchanged", prospect(true, skills), "FreeThrow", 14},
      {"numeric text", prospect(true, skills), "Stamina", 13},
      {"not finite", prospect(true, skills), "Passing", std::nullopt},
      {"no value sent", prospect(true, skills), "Rebound", std::nullopt},
      {"not a skill column", prospect(true, skills), "Potential", std::nullopt},
      {"lower-case key is no column", prospect(true, skills), "jumpShot", std::nullopt},
      {"hidden skills", prospect(false, skills), "JumpShot", std::nullopt},
      {"no skills", prospect(true, nullptr), "JumpShot", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(prospectSkillCellValue(c.prospect, c.column), c.value);
  }
}

TEST(NationalProspect, FilterSignatureIgnoresPagingNameAndSort) {
  const Json base = {{"nationalTeamId", ""}, {"offset", 0}, {"size", 0},
                     {"minAge", 18},         {"onlyVisible", true},
                     {"skills", {{{"skill", "JumpShot"}, {"minLevel", 12}}}},
                     {"sort", "Age"},        {"sortDescending", false}};
  Json otherPage = base;
  otherPage["offset"] = 40;
  otherPage["sort"] = "Potential";
  otherPage["sortDescending"] = true;
  otherPage["name"] = "Ann";
  EXPECT_EQ(prospectFilterSignature(base), prospectFilterSignature(otherPage));

  Json withPosition = base;
  withPosition["position"] = "Center";
  EXPECT_NE(prospectFilterSignature(base), prospectFilterSignature(withPosition));

  const auto signature = prospectFilterSignature(base);
  EXPECT_EQ(signature, (std::map<std::string, std::string>{
                           {"minage", "18"},
                           {"onlyvisible", "true"},
                           {"skills", R"([{"skill":"JumpShot","minLevel":12}])"}}));
}

}  // namespace
}  // namespace hf
