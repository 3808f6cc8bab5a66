// A team's staff ("/staff/GetStaff") and the offer for hiring one of the club's players as a
// staff member ("/staff/GetInternalHirePlayers"). The staff vocabulary (types "Doctor",
// "Coach", "Manager", "YouthTrainer", "Psychologist", "Nutritionist"; skill levels "Minimal"
// to "WorldRenowned"; specialty levels "None", "Beginner", "Advanced") is carried as it
// comes. Lenient readers; writers write every key, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct StaffMember {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<std::string> countryId;
  std::string type;
  std::optional<std::string> specialty;
  std::string skill;
  double salary = 0;
  std::optional<double> nextSalary;
  PlayerFaceParts face;
  static StaffMember fromJson(const ui::Json& value);
  ui::Json toJson() const;  // seventeen keys
};

struct Staff {
  bool hasHiredInternally = false;
  std::vector<StaffMember> members;
  static Staff fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StaffHireInternalPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  static StaffHireInternalPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The conditions of an internal hire for one staff type.
struct StaffHireInternalTerm {
  std::string type;
  std::string skill;
  bool hasSpecialty = false;
  double fee = 0;
  double salary = 0;
  static StaffHireInternalTerm fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StaffHireInternal {
  std::vector<StaffHireInternalPlayer> players;
  std::vector<StaffHireInternalTerm> terms;
  static StaffHireInternal fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The body of the confirmation before a staff member is fired: the fire warning with the
// member's names, a blank line, then the severance label, ": " and the severance (the next
// salary, else the salary) as signed money ("$ 12000", "$ -50").
std::string staffFireConfirmationText(const StaffMember& member);

}  // namespace hf
