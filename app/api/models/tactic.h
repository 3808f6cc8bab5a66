// A team's tactics: one tactic with its settings, position defenses and lineup, the tactic
// with its transfer restriction, the team's tactic summaries ("/tactic/GetTeamTactics"), and
// the settings row of the editor's settings table with the operations the editor applies.
// Lenient readers; writers keep declaration order with nulls. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct TacticSource {
  std::string id;
  std::optional<std::string> name;
  static TacticSource fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One entry of the lineup: the player, the court slot or bench role, the tactical role.
struct TacticPosition {
  std::string playerId;
  std::string type;
  std::string role;
  static TacticPosition fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const TacticPosition&) const = default;
};

// The fields of the editor's settings table, in table order.
enum class SkillsTableField {
  substitutions,
  offense,
  defense,
  predictionFocus,
  predictionPace,
  foulTrouble,
  largeLateLead,
  offensiveRebounding,
  defensiveRebounding,
};

struct Tactic;

// The named arguments of Tactic::copyWith: a field left empty keeps its value (a copy can
// never clear a field).
struct TacticChanges {
  std::optional<std::string> attitude;
  std::optional<std::string> defense;
  std::optional<std::string> defensiveRebounding;
  std::optional<std::string> foulTrouble;
  std::optional<std::string> id;
  std::optional<bool> keepStartersInBlowouts;
  std::optional<std::string> name;
  std::optional<std::string> offense;
  std::optional<std::string> offensiveRebounding;
  std::optional<std::vector<TacticPosition>> positions;
  std::optional<std::string> predictionFocus;
  std::optional<std::string> predictionPace;
  std::optional<std::string> substitutions;
  std::optional<std::string> version;
};

struct Tactic {
  std::string id;
  std::optional<std::string> version;  // the version a versioned save expects
  std::optional<std::string> name;
  std::optional<std::string> matchType;
  std::string substitutions;
  std::string offense;
  std::string defense;
  std::string predictionFocus;
  std::string predictionPace;
  std::string foulTrouble;
  bool keepStartersInBlowouts = false;
  bool reboundingPrioritiesAvailable = false;
  std::string offensiveRebounding = "Balanced";
  std::string defensiveRebounding = "Balanced";
  std::string attitude;
  std::string attitudeRule;  // which attitudes the match allows
  std::optional<double> fixedEnthusiasm;
  std::optional<std::string> pointGuardDefense;
  std::optional<std::string> shootingGuardDefense;
  std::optional<std::string> smallForwardDefense;
  std::optional<std::string> powerForwardDefense;
  std::optional<std::string> centerDefense;
  std::optional<TacticSource> source;
  std::vector<TacticPosition> positions;

  static Tactic fromJson(const ui::Json& value);
  // All twenty-four keys in declaration order, nulls included.
  ui::Json toJson() const;

  Tactic copyWith(const TacticChanges& changes) const;
  // The copy with the one setting that `field` names set to `value`; largeLateLead sets
  // keepStartersInBlowouts to whether the value is "KeepStarters".
  Tactic withSetting(SkillsTableField field, const std::string& value) const;
  // This tactic with the settings and lineup of `other`: identity, match type, rebounding
  // availability, attitude rule and fixed enthusiasm stay; the attitude follows the attitude
  // rule; the source is dropped; only positions of players in `rosterPlayerIds` are kept.
  Tactic adoptSettings(const Tactic& other, const std::vector<std::string>& rosterPlayerIds) const;
};

struct TacticWithEligibility : Tactic {
  std::optional<std::string> transferRestriction;

  static TacticWithEligibility fromJson(const ui::Json& value);
  // The tactic's map with "transferRestriction" last.
  ui::Json toJson() const;
};

struct TeamTacticSummary {
  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> matchType;
  static TeamTacticSummary fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamTactics {
  TeamTacticSummary defaultTactic;  // wire key "default"
  std::vector<TeamTacticSummary> competitions;
  std::vector<TeamTacticSummary> saved;
  double enthusiasm = 0;
  static TeamTactics fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The settings of a tactic as the settings table shows them.
struct SkillsTableTactic {
  std::string substitutions;
  std::string offense;
  std::string defense;
  std::string predictionFocus;
  std::string predictionPace;
  std::string foulTrouble;
  std::string largeLateLead;  // "KeepStarters" or "RestStarters"
  bool reboundingPrioritiesAvailable = false;
  std::string offensiveRebounding;
  std::string defensiveRebounding;

  // The current text of one field (for largeLateLead the text above).
  const std::string& valueOf(SkillsTableField field) const;
  bool operator==(const SkillsTableTactic&) const = default;
};

// One edit of the settings table.
struct SkillsTableTacticChange {
  SkillsTableField field = SkillsTableField::substitutions;
  std::string value;
  bool operator==(const SkillsTableTacticChange&) const = default;
};

SkillsTableTactic skillsTableTacticOf(const Tactic& tactic);

// The team whose tactics a screen edits; the defaults of the tactics editor's route
// parameters "teamId", "teamLogo" and "national".
struct TacticsTeam {
  std::optional<std::string> teamId;
  std::optional<std::string> teamLogo;
  bool national = false;
};

// What the tactics team is resolved from: the managed team of the current team scope, or the
// viewed team of the screen.
struct TacticsTeamCandidate {
  std::string id;
  std::optional<std::string> logo;
  std::optional<std::string> teamType;  // "SeniorNationalTeam", "JuniorNationalTeam", ...
};

// A viewed team with a non-empty id wins (its id, logo and national kind); otherwise the given
// id (null when empty), the managed team's logo when its id is that id, and the managed team's
// national kind.
TacticsTeam makeTacticsTeam(const std::optional<TacticsTeamCandidate>& managedTeam,
                            const std::string& teamId,
                            const std::optional<TacticsTeamCandidate>& viewedTeam);

// The home screen's read of the next match's tactic.
enum class NextMatchTacticReadState { loading, failed, ready };
struct NextMatchTacticRead {
  NextMatchTacticReadState state = NextMatchTacticReadState::loading;
  std::optional<Tactic> tactic;  // when ready: the tactic, or none
};

// The "game plan" row's text about the next match's tactic: "shared.noFixture" without a next
// match; "other.usingDefault" when it has no tactic set; when read, the source's or else the
// tactic's trimmed name, else "other.customTactic" (no source) or "other.usingDefault". No
// label while the read is loading; "other.customTactic" when it failed. Translated.
std::optional<std::string> nextMatchTacticLabel(bool hasNextMatch, bool nextMatchHasTactic,
                                                const NextMatchTacticRead& read);

}  // namespace hf
