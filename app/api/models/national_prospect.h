// The national staff's dossier on one prospect ("/nationalstaff/GetProspect"): the prospect,
// skills, recent trainings, notes, saved skill snapshots and the partner side's dossier on
// the same player; and two functions of the national prospects list (the value of a skill
// column, the signature of a query's filters). Read only; lenient readers (a value that is
// not an object reads as defaults, only a real boolean counts). Immutable values; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/national_staff.h"
#include "toolkit/foundation/json.h"

namespace hf {

// One skill as the national staff read it.
struct ApiPlayerSkillWire {
  std::optional<double> value;
  std::optional<double> change;
};

// A player's skills as the national staff read them; written back one object of "value"
// and "change" per skill, in kSkillKeys order, then "totalSkillPoints".
struct ApiPlayerSkillsWire {
  static constexpr std::array<const char*, 15> kSkillKeys = {
      "driving",  "experience",     "freeThrow", "gameShape", "handling",
      "insideDefense", "insideShot", "jumpRange", "jumpShot",  "outsideDefense",
      "passing",  "potential",      "rebound",   "shotBlock", "stamina"};
  std::array<ApiPlayerSkillWire, 15> skills;  // in kSkillKeys order
  std::optional<double> totalSkillPoints;
  static ApiPlayerSkillsWire fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One national prospect as the dossier and the prospects table read it. The whole record is
// kept as sent for the views that show more of it.
struct NationalProspect {
  bool skillsVisible = false;
  std::optional<ApiPlayerSkillsWire> skills;
  std::shared_ptr<const ui::Json> raw;
  static NationalProspect fromJson(const ui::Json& value);
};

struct NationalSavedSkills {
  std::string savedAt;
  ApiPlayerSkillsWire skills;
  static NationalSavedSkills fromJson(const ui::Json& value);
};

struct NationalProspectNote {
  std::string id;
  NationalStaffRef author;  // "author"."id" and "author"."username"; never a manager
  std::string text;
  std::string createdAt;
  bool canDelete = false;
  static NationalProspectNote fromJson(const ui::Json& value);
};

// The partner side's (senior or under-21) dossier on the same prospect.
struct NationalPartnerDossier {
  std::string teamType;  // "JuniorNationalTeam" for the under-21 side
  std::vector<std::string> tags;
  bool isShortlisted = false;
  std::optional<std::string> assignedUsername;
  std::vector<NationalProspectNote> notes;
  static NationalPartnerDossier fromJson(const ui::Json& value);
};

struct NationalProspectDetail {
  NationalProspect prospect;  // always present
  std::optional<ApiPlayerSkillsWire> skills;
  // The recent training sessions as sent; null when "trainings" is not a list.
  std::shared_ptr<const ui::Json> trainings;
  std::vector<NationalProspectNote> notes;
  bool canRequestSkills = false;
  std::optional<std::string> skillsRequestAvailableAt;
  std::optional<NationalPartnerDossier> partner;
  std::vector<NationalSavedSkills> savedSkills;
  static NationalProspectDetail fromJson(const ui::Json& value);
};

// The value a skill column shows and sorts by: the skill's value rounded up to a whole
// number, for one of the 13 skill columns ("JumpShot" ... "Experience") of a prospect whose
// skills are visible and present; nullopt otherwise (shown as "—").
std::optional<std::int64_t> prospectSkillCellValue(const NationalProspect& prospect,
                                                   std::string_view columnKey);

// The filters of a prospect search, given its request parameters: every key except the
// paging, name search and sort keys, lower-cased, with its value as JSON text. Two queries
// filter alike when their signatures are equal.
std::map<std::string, std::string> prospectFilterSignature(const ui::Json& queryParams);

}  // namespace hf
