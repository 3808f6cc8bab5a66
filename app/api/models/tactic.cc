#include "app/api/models/tactic.h"

#include <algorithm>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

namespace {

// Only the value true gives true.
bool exactlyTrue(const ui::Json& m, const char* key) {
  const ui::Json& v = jsonField(m, key);
  return v.is_boolean() && v.get<bool>();
}

void readTacticInto(const ui::Json& m, Tactic& t) {
  t.id = str(m, "id");
  t.version = strOrNull(m, "version");
  t.name = strOrNull(m, "name");
  t.matchType = strOrNull(m, "matchType");
  t.substitutions = str(m, "substitutions");
  t.offense = str(m, "offense");
  t.defense = str(m, "defense");
  t.predictionFocus = str(m, "predictionFocus");
  t.predictionPace = str(m, "predictionPace");
  t.foulTrouble = str(m, "foulTrouble");
  t.keepStartersInBlowouts = exactlyTrue(m, "keepStartersInBlowouts");
  t.reboundingPrioritiesAvailable = exactlyTrue(m, "reboundingPrioritiesAvailable");
  t.offensiveRebounding = jsonString(jsonField(m, "offensiveRebounding"), "Balanced");
  t.defensiveRebounding = jsonString(jsonField(m, "defensiveRebounding"), "Balanced");
  t.attitude = str(m, "attitude");
  t.attitudeRule = str(m, "attitudeRule");
  t.fixedEnthusiasm = numOrNull(m, "fixedEnthusiasm");
  t.pointGuardDefense = strOrNull(m, "pointGuardDefense");
  t.shootingGuardDefense = strOrNull(m, "shootingGuardDefense");
  t.smallForwardDefense = strOrNull(m, "smallForwardDefense");
  t.powerForwardDefense = strOrNull(m, "powerForwardDefense");
  t.centerDefense = strOrNull(m, "centerDefense");
  t.source = jsonObjectOrNull(jsonField(m, "source"), TacticSource::fromJson);
  t.positions = jsonList(jsonField(m, "positions"), TacticPosition::fromJson);
}

template <class T>
void keepOr(T& field, const std::optional<T>& change) {
  if (change) field = *change;
}

}  // namespace

TacticSource TacticSource::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = strOrNull(m, "name")};
}
ui::Json TacticSource::toJson() const { return {{"id", id}, {"name", orNull(name)}}; }

TacticPosition TacticPosition::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerId = str(m, "playerId"), .type = str(m, "type"), .role = str(m, "role")};
}
ui::Json TacticPosition::toJson() const {
  return {{"playerId", playerId}, {"type", type}, {"role", role}};
}

Tactic Tactic::fromJson(const ui::Json& value) {
  Tactic tactic;
  readTacticInto(jsonMap(value), tactic);
  return tactic;
}

ui::Json Tactic::toJson() const {
  return {
      {"id", id},
      {"version", orNull(version)},
      {"name", orNull(name)},
      {"matchType", orNull(matchType)},
      {"substitutions", substitutions},
      {"offense", offense},
      {"defense", defense},
      {"predictionFocus", predictionFocus},
      {"predictionPace", predictionPace},
      {"foulTrouble", foulTrouble},
      {"keepStartersInBlowouts", keepStartersInBlowouts},
      {"reboundingPrioritiesAvailable", reboundingPrioritiesAvailable},
      {"offensiveRebounding", offensiveRebounding},
      {"defensiveRebounding", defensiveRebounding},
      {"attitude", attitude},
      {"attitudeRule", attitudeRule},
      {"fixedEnthusiasm", orNull(fixedEnthusiasm)},
      {"pointGuardDefense", orNull(pointGuardDefense)},
      {"shootingGuardDefense", orNull(shootingGuardDefense)},
      {"smallForwardDefense", orNull(smallForwardDefense)},
      {"powerForwardDefense", orNull(powerForwardDefense)},
      {"centerDefense", orNull(centerDefense)},
      {"source", recordOrNull(source)},
      {"positions", listJson(positions)},
  };
}

Tactic Tactic::copyWith(const TacticChanges& c) const {
  Tactic t = *this;
  keepOr(t.attitude, c.attitude);
  keepOr(t.defense, c.defense);
  keepOr(t.defensiveRebounding, c.defensiveRebounding);
  keepOr(t.foulTrouble, c.foulTrouble);
  keepOr(t.id, c.id);
  keepOr(t.keepStartersInBlowouts, c.keepStartersInBlowouts);
  if (c.name) t.name = c.name;
  keepOr(t.offense, c.offense);
  keepOr(t.offensiveRebounding, c.offensiveRebounding);
  keepOr(t.positions, c.positions);
  keepOr(t.predictionFocus, c.predictionFocus);
  keepOr(t.predictionPace, c.predictionPace);
  keepOr(t.substitutions, c.substitutions);
  if (c.version) t.version = c.version;
  return t;
}

Tactic Tactic::withSetting(SkillsTableField field, const std::string& value) const {
  TacticChanges c;
  switch (field) {
    case SkillsTableField::substitutions: c.substitutions = value; break;
    case SkillsTableField::offense: c.offense = value; break;
    case SkillsTableField::defense: c.defense = value; break;
    case SkillsTableField::predictionFocus: c.predictionFocus = value; break;
    case SkillsTableField::predictionPace: c.predictionPace = value; break;
    case SkillsTableField::foulTrouble: c.foulTrouble = value; break;
    case SkillsTableField::largeLateLead: c.keepStartersInBlowouts = value == "KeepStarters"; break;
    case SkillsTableField::offensiveRebounding: c.offensiveRebounding = value; break;
    case SkillsTableField::defensiveRebounding: c.defensiveRebounding = value; break;
  }
  return copyWith(c);
}

Tactic Tactic::adoptSettings(const Tactic& other,
                             const std::vector<std::string>& rosterPlayerIds) const {
  Tactic t = *this;  // id, version, name, match type, rebounding availability, rule, enthusiasm
  t.substitutions = other.substitutions;
  t.offense = other.offense;
  t.defense = other.defense;
  t.predictionFocus = other.predictionFocus;
  t.predictionPace = other.predictionPace;
  t.foulTrouble = other.foulTrouble;
  t.keepStartersInBlowouts = other.keepStartersInBlowouts;
  t.offensiveRebounding = other.offensiveRebounding;
  t.defensiveRebounding = other.defensiveRebounding;
  t.pointGuardDefense = other.pointGuardDefense;
  t.shootingGuardDefense = other.shootingGuardDefense;
  t.smallForwardDefense = other.smallForwardDefense;
  t.powerForwardDefense = other.powerForwardDefense;
  t.centerDefense = other.centerDefense;
  const bool normalOnly = attitudeRule == "NormalOnly" ||
                          (attitudeRule == "Playoff" && other.attitude == "CrunchTime");
  t.attitude = normalOnly ? "Normal" : other.attitude;
  t.source.reset();
  t.positions.clear();
  for (const TacticPosition& position : other.positions) {
    if (std::find(rosterPlayerIds.begin(), rosterPlayerIds.end(), position.playerId) !=
        rosterPlayerIds.end()) {
      t.positions.push_back(position);
    }
  }
  return t;
}

TacticWithEligibility TacticWithEligibility::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  TacticWithEligibility tactic;
  readTacticInto(m, tactic);
  tactic.transferRestriction = strOrNull(m, "transferRestriction");
  return tactic;
}

ui::Json TacticWithEligibility::toJson() const {
  ui::Json out = Tactic::toJson();
  out["transferRestriction"] = orNull(transferRestriction);
  return out;
}

TeamTacticSummary TeamTacticSummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = strOrNull(m, "name"), .matchType = strOrNull(m, "matchType")};
}
ui::Json TeamTacticSummary::toJson() const {
  return {{"id", id}, {"name", orNull(name)}, {"matchType", orNull(matchType)}};
}

TeamTactics TeamTactics::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .defaultTactic = TeamTacticSummary::fromJson(jsonField(m, "default")),
      .competitions = jsonList(jsonField(m, "competitions"), TeamTacticSummary::fromJson),
      .saved = jsonList(jsonField(m, "saved"), TeamTacticSummary::fromJson),
      .enthusiasm = num(m, "enthusiasm"),
  };
}
ui::Json TeamTactics::toJson() const {
  return {{"default", defaultTactic.toJson()},
          {"competitions", listJson(competitions)},
          {"saved", listJson(saved)},
          {"enthusiasm", enthusiasm}};
}

const std::string& SkillsTableTactic::valueOf(SkillsTableField field) const {
  switch (field) {
    case SkillsTableField::substitutions: return substitutions;
    case SkillsTableField::offense: return offense;
    case SkillsTableField::defense: return defense;
    case SkillsTableField::predictionFocus: return predictionFocus;
    case SkillsTableField::predictionPace: return predictionPace;
    case SkillsTableField::foulTrouble: return foulTrouble;
    case SkillsTableField::largeLateLead: return largeLateLead;
    case SkillsTableField::offensiveRebounding: return offensiveRebounding;
    case SkillsTableField::defensiveRebounding: return defensiveRebounding;
  }
  return substitutions;
}

SkillsTableTactic skillsTableTacticOf(const Tactic& t) {
  return {
      .substitutions = t.substitutions,
      .offense = t.offense,
      .defense = t.defense,
      .predictionFocus = t.predictionFocus,
      .predictionPace = t.predictionPace,
      .foulTrouble = t.foulTrouble,
      .largeLateLead = t.keepStartersInBlowouts ? "KeepStarters" : "RestStarters",
      .reboundingPrioritiesAvailable = t.reboundingPrioritiesAvailable,
      .offensiveRebounding = t.offensiveRebounding,
      .defensiveRebounding = t.defensiveRebounding,
  };
}

namespace {
bool isNationalKind(const std::optional<std::string>& teamType) {
  return teamType == "SeniorNationalTeam" || teamType == "JuniorNationalTeam";
}

std::string trimmedName(const std::optional<std::string>& name) {
  if (!name) return {};
  const auto first = name->find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return {};
  const auto last = name->find_last_not_of(" \t\n\r\f\v");
  return name->substr(first, last - first + 1);
}
}  // namespace

TacticsTeam makeTacticsTeam(const std::optional<TacticsTeamCandidate>& managedTeam,
                            const std::string& teamId,
                            const std::optional<TacticsTeamCandidate>& viewedTeam) {
  if (viewedTeam && !viewedTeam->id.empty()) {
    return {.teamId = viewedTeam->id,
            .teamLogo = viewedTeam->logo,
            .national = isNationalKind(viewedTeam->teamType)};
  }
  TacticsTeam team;
  if (!teamId.empty()) team.teamId = teamId;
  if (managedTeam && managedTeam->id == teamId) team.teamLogo = managedTeam->logo;
  team.national = managedTeam && isNationalKind(managedTeam->teamType);
  return team;
}

std::optional<std::string> nextMatchTacticLabel(bool hasNextMatch, bool nextMatchHasTactic,
                                                const NextMatchTacticRead& read) {
  if (!hasNextMatch) return translate("shared.noFixture");
  if (!nextMatchHasTactic) return translate("other.usingDefault");
  switch (read.state) {
    case NextMatchTacticReadState::loading:
      return std::nullopt;
    case NextMatchTacticReadState::failed:
      return translate("other.customTactic");
    case NextMatchTacticReadState::ready:
      break;
  }
  if (!read.tactic) return translate("other.usingDefault");
  const Tactic& tactic = *read.tactic;
  std::string label = tactic.source ? trimmedName(tactic.source->name) : std::string();
  if (label.empty()) label = trimmedName(tactic.name);
  if (!label.empty()) return label;
  return translate(tactic.source ? "other.usingDefault" : "other.customTactic");
}

}  // namespace hf
