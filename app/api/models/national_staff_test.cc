// The national staff records: defaults, the club reference and the integer and boolean rules.
#include "app/api/models/national_staff.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(NationalStaff, EmptyObjectGivesDefaults) {
  for (const Json& input : {Json::object(), Json("staff"), Json(nullptr)}) {
    SCOPED_TRACE(input.dump());
    const NationalStaff staff = NationalStaff::fromJson(input);
    EXPECT_EQ(staff.nationalTeamId, "");
    EXPECT_FALSE(staff.manager.has_value());
    EXPECT_TRUE(staff.members.empty());
    EXPECT_FALSE(staff.access.isManager || staff.access.canPrepareMatches ||
                 staff.access.awaitingAcceptance || staff.access.canEditProspects ||
                 staff.access.canManageScouts || staff.access.canManageAssistants ||
                 staff.access.canSelectSquad);
    EXPECT_FALSE(staff.access.staffMemberId.has_value());
    EXPECT_EQ(staff.rules.maxAssistants, 0);
    EXPECT_EQ(staff.rules.maxScouts, 0);
  }
}

TEST(NationalStaff, ReadsMembersAccessAndRules) {
  const NationalStaff staff = NationalStaff::fromJson(Json::parse(R"({
    "nationalTeamId": "n1",
    "manager": {"username": "boss", "lastActiveAt": "2024-01-01T00:00:00Z"},
    "members": [
      {"id": "s1", "username": "ann", "role": "Scout", "canPrepareMatches": "true",
       "club": {"id": "t1", "name": "Hoopers"}, "assignedProspects": "4",
       "awaitingConfirmationSince": "2024-01-02"},
      {"id": "s2", "club": null},
      {"id": "s3", "club": "abc"}],
    "access": {"isManager": "true", "canSelectSquad": true, "staffMemberId": "s1"},
    "rules": {"maxAssistants": 2.7, "maxScouts": "3"}})"));
  EXPECT_EQ(staff.nationalTeamId, "n1");
  ASSERT_TRUE(staff.manager.has_value());
  EXPECT_EQ(staff.manager->username, "boss");
  ASSERT_EQ(staff.members.size(), 3u);
  const NationalStaffMember& scout = staff.members[0];
  EXPECT_FALSE(scout.canPrepareMatches);  // only a real boolean counts
  EXPECT_EQ(scout.role, "Scout");
  EXPECT_EQ(scout.assignedProspects, 4);
  EXPECT_EQ(scout.awaitingConfirmationSince, "2024-01-02");
  EXPECT_FALSE(scout.lastActiveAt.has_value());
  ASSERT_TRUE(scout.club.has_value());
  EXPECT_EQ(scout.club->id, "t1");
  EXPECT_EQ(scout.club->name, "Hoopers");
  EXPECT_FALSE(scout.club->isManager);
  EXPECT_FALSE(staff.members[1].club.has_value());
  ASSERT_TRUE(staff.members[2].club.has_value());
  EXPECT_EQ(staff.members[2].club->id, "");
  EXPECT_EQ(staff.members[2].club->name, "");
  EXPECT_FALSE(staff.access.isManager);
  EXPECT_TRUE(staff.access.canSelectSquad);
  EXPECT_EQ(staff.access.staffMemberId, "s1");
  EXPECT_EQ(staff.rules.maxAssistants, 2);
  EXPECT_EQ(staff.rules.maxScouts, 3);
}

}  // namespace
}  // namespace hf
