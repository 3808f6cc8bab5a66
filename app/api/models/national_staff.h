// The staff of one national team as the national staff screens read it: the manager, the
// assistants and scouts, what the signed-in user may do there and the staff limits. Read
// only; lenient readers (a value that is not an object reads as defaults, only a real
// boolean counts, integers through jsonInt). Immutable values; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// A person or club shown by the national staff screens.
struct NationalStaffRef {
  std::string id;
  std::string name;
  bool isManager = false;
};

struct NationalStaffManager {
  std::string username;
  std::optional<std::string> lastActiveAt;
  static NationalStaffManager fromJson(const ui::Json& value);
};

struct NationalStaffMember {
  bool canPrepareMatches = false;
  std::string id;
  std::string username;
  // Null when "club" is absent or null; any other value that is not an object gives a
  // reference with empty id and name.
  std::optional<NationalStaffRef> club;
  std::string role;  // "Assistant" or "Scout"
  std::optional<std::string> awaitingConfirmationSince;
  std::optional<std::string> awaitingAcceptanceSince;
  std::optional<std::string> lastActiveAt;
  std::int64_t assignedProspects = 0;
  static NationalStaffMember fromJson(const ui::Json& value);
};

struct NationalStaffAccess {
  bool canPrepareMatches = false;
  bool isManager = false;
  bool awaitingAcceptance = false;
  std::optional<std::string> staffMemberId;
  bool canEditProspects = false;
  bool canManageScouts = false;
  bool canManageAssistants = false;
  bool canSelectSquad = false;
  std::optional<std::string> staffSquadSelectionEndsAt;
};

struct NationalStaffRules {
  std::int64_t maxAssistants = 0;
  std::int64_t maxScouts = 0;
};

struct NationalStaff {
  std::string nationalTeamId;
  std::optional<NationalStaffManager> manager;
  std::vector<NationalStaffMember> members;
  NationalStaffAccess access;
  NationalStaffRules rules;
  static NationalStaff fromJson(const ui::Json& value);
};

}  // namespace hf
