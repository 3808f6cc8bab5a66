#include "app/api/models/national_prospect.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/api/models/model_json_private.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

using namespace model_json;

namespace {

constexpr std::array<std::string_view, 13> kSkillColumns = {
    "JumpShot", "JumpRange",     "OutsideDefense", "Handling",  "Driving",
    "Passing",  "InsideShot",    "InsideDefense",  "Rebound",   "ShotBlock",
    "Stamina",  "FreeThrow",     "Experience"};

constexpr std::array<std::string_view, 6> kNotFilters = {
    "nationalTeamId", "offset", "size", "name", "sort", "sortDescending"};

std::string lowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ApiPlayerSkillsWire ApiPlayerSkillsWire::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ApiPlayerSkillsWire s;
  for (std::size_t i = 0; i < kSkillKeys.size(); ++i) {
    const ui::Json& skill = jsonMap(jsonField(m, kSkillKeys[i]));
    s.skills[i] = {.value = numOrNull(skill, "value"), .change = numOrNull(skill, "change")};
  }
  s.totalSkillPoints = numOrNull(m, "totalSkillPoints");
  return s;
}

ui::Json ApiPlayerSkillsWire::toJson() const {
  ui::Json out = ui::Json::object();
  for (std::size_t i = 0; i < kSkillKeys.size(); ++i) {
    out[kSkillKeys[i]] = {{"value", orNull(skills[i].value)}, {"change", orNull(skills[i].change)}};
  }
  out["totalSkillPoints"] = orNull(totalSkillPoints);
  return out;
}

NationalProspect NationalProspect::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.skillsVisible = boolean(m, "skillsVisible"),
          .skills = recordField<ApiPlayerSkillsWire>(m, "skills"),
          .raw = keepValue(m)};
}

NationalSavedSkills NationalSavedSkills::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.savedAt = str(m, "savedAt"),
          .skills = ApiPlayerSkillsWire::fromJson(jsonField(m, "skills"))};
}

NationalProspectNote NationalProspectNote::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& author = jsonMap(jsonField(m, "author"));
  return {.id = str(m, "id"),
          .author = {.id = str(author, "id"), .name = str(author, "username"), .isManager = false},
          .text = str(m, "text"),
          .createdAt = str(m, "createdAt"),
          .canDelete = boolean(m, "canDelete")};
}

NationalPartnerDossier NationalPartnerDossier::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamType = str(m, "teamType"),
          .tags = stringList(jsonField(m, "tags")),
          .isShortlisted = boolean(m, "isShortlisted"),
          .assignedUsername = strOrNull(m, "assignedUsername"),
          .notes = listOf<NationalProspectNote>(m, "notes")};
}

NationalProspectDetail NationalProspectDetail::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  NationalProspectDetail d;
  d.prospect = NationalProspect::fromJson(jsonField(m, "prospect"));
  d.skills = recordField<ApiPlayerSkillsWire>(m, "skills");
  if (jsonField(m, "trainings").is_array()) d.trainings = keepValue(jsonField(m, "trainings"));
  d.notes = listOf<NationalProspectNote>(m, "notes");
  d.canRequestSkills = boolean(m, "canRequestSkills");
  d.skillsRequestAvailableAt = strOrNull(m, "skillsRequestAvailableAt");
  d.partner = recordField<NationalPartnerDossier>(m, "partner");
  d.savedSkills = listOf<NationalSavedSkills>(m, "savedSkills");
  return d;
}

std::optional<std::int64_t> prospectSkillCellValue(const NationalProspect& prospect,
                                                   std::string_view columnKey) {
  if (std::find(kSkillColumns.begin(), kSkillColumns.end(), columnKey) == kSkillColumns.end()) {
    return std::nullopt;
  }
  if (!prospect.skillsVisible || !prospect.skills) return std::nullopt;
  std::string key(columnKey);
  key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  const ui::Json written = prospect.skills->toJson();
  const ui::Json& entry = jsonField(written, key);
  if (!entry.is_object()) return std::nullopt;
  const ui::Json& skillValue = jsonField(entry, "value");
  if (!skillValue.is_number()) return std::nullopt;
  const double v = skillValue.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(std::ceil(v));
}

std::map<std::string, std::string> prospectFilterSignature(const ui::Json& queryParams) {
  std::map<std::string, std::string> signature;
  const ui::Json& params = jsonMap(queryParams);
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (std::find(kNotFilters.begin(), kNotFilters.end(), it.key()) != kNotFilters.end()) {
      continue;
    }
    signature[lowerAscii(it.key())] = ui::jsonEncode(it.value());
  }
  return signature;
}

}  // namespace hf
