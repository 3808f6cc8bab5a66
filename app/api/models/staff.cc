#include "app/api/models/staff.h"

#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

StaffMember StaffMember::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .countryId = strOrNull(m, "countryId"),
      .type = str(m, "type"),
      .specialty = strOrNull(m, "specialty"),
      .skill = str(m, "skill"),
      .salary = num(m, "salary"),
      .nextSalary = numOrNull(m, "nextSalary"),
      .face = PlayerFaceParts::fromJson(m),
  };
}
ui::Json StaffMember::toJson() const {
  ui::Json out = {
      {"id", id},
      {"firstName", firstName},
      {"lastName", lastName},
      {"countryId", orNull(countryId)},
      {"type", type},
      {"specialty", orNull(specialty)},
      {"skill", skill},
      {"salary", salary},
      {"nextSalary", orNull(nextSalary)},
  };
  face.writeInto(out);
  return out;
}

Staff Staff::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.hasHiredInternally = boolean(m, "hasHiredInternally"),
          .members = jsonList(jsonField(m, "members"), StaffMember::fromJson)};
}
ui::Json Staff::toJson() const {
  return {{"hasHiredInternally", hasHiredInternally}, {"members", listJson(members)}};
}

StaffHireInternalPlayer StaffHireInternalPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json StaffHireInternalPlayer::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

StaffHireInternalTerm StaffHireInternalTerm::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.type = str(m, "type"),
          .skill = str(m, "skill"),
          .hasSpecialty = boolean(m, "hasSpecialty"),
          .fee = num(m, "fee"),
          .salary = num(m, "salary")};
}
ui::Json StaffHireInternalTerm::toJson() const {
  return {{"type", type}, {"skill", skill}, {"hasSpecialty", hasSpecialty}, {"fee", fee},
          {"salary", salary}};
}

StaffHireInternal StaffHireInternal::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.players = jsonListField(m, "players", StaffHireInternalPlayer::fromJson),
          .terms = jsonListField(m, "terms", StaffHireInternalTerm::fromJson)};
}
ui::Json StaffHireInternal::toJson() const {
  return {{"players", listJson(players)}, {"terms", listJson(terms)}};
}

namespace {
// Whole currency units rounded half up: "$ " and the digits, "$ -" and the digits below 0.
std::string signedMoneyText(double amount) {
  const double rounded = std::floor(amount + 0.5);
  if (!std::isfinite(rounded)) return "$ " + jsonString(ui::Json(amount));
  const std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
  return rounded < 0 ? "$ -" + digits : "$ " + digits;
}
}  // namespace

std::string staffFireConfirmationText(const StaffMember& member) {
  return translate("team.fireFirstnameLastnameImmediatelyThisActionRemovesThemFromYourStaff",
                   ui::Json{{"firstName", member.firstName}, {"lastName", member.lastName}}) +
         "\n\n" + translate("other.staffSeverance") + ": " +
         signedMoneyText(member.nextSalary.value_or(member.salary));
}

}  // namespace hf
