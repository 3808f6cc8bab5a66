#include "app/api/models/national_staff.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

NationalStaffAccess readAccess(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.canPrepareMatches = boolean(m, "canPrepareMatches"),
          .isManager = boolean(m, "isManager"),
          .awaitingAcceptance = boolean(m, "awaitingAcceptance"),
          .staffMemberId = strOrNull(m, "staffMemberId"),
          .canEditProspects = boolean(m, "canEditProspects"),
          .canManageScouts = boolean(m, "canManageScouts"),
          .canManageAssistants = boolean(m, "canManageAssistants"),
          .canSelectSquad = boolean(m, "canSelectSquad"),
          .staffSquadSelectionEndsAt = strOrNull(m, "staffSquadSelectionEndsAt")};
}

NationalStaffRules readRules(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {integer(m, "maxAssistants"), integer(m, "maxScouts")};
}

}  // namespace

NationalStaffManager NationalStaffManager::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "username"), strOrNull(m, "lastActiveAt")};
}

NationalStaffMember NationalStaffMember::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& clubValue = jsonField(m, "club");
  std::optional<NationalStaffRef> club;
  if (!clubValue.is_null()) {
    const ui::Json& c = jsonMap(clubValue);
    club = NationalStaffRef{str(c, "id"), str(c, "name"), false};
  }
  return {.canPrepareMatches = boolean(m, "canPrepareMatches"),
          .id = str(m, "id"),
          .username = str(m, "username"),
          .club = std::move(club),
          .role = str(m, "role"),
          .awaitingConfirmationSince = strOrNull(m, "awaitingConfirmationSince"),
          .awaitingAcceptanceSince = strOrNull(m, "awaitingAcceptanceSince"),
          .lastActiveAt = strOrNull(m, "lastActiveAt"),
          .assignedProspects = integer(m, "assignedProspects")};
}

NationalStaff NationalStaff::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.nationalTeamId = str(m, "nationalTeamId"),
          .manager = recordField<NationalStaffManager>(m, "manager"),
          .members = listOf<NationalStaffMember>(m, "members"),
          .access = readAccess(jsonField(m, "access")),
          .rules = readRules(jsonField(m, "rules"))};
}

}  // namespace hf
