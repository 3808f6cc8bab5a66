// Draft prospects as the draft scouting screens hold them: the record form of a prospect
// (`Prospect`, with its scouted skills and draft-camp box score), the mapping from the
// server's prospect record (`mapDraftPlayer`), and the values that rank, show and export a
// prospect. A prospect is "unscouted", "scouted" (star rating and position known) or
// "interviewed" (potential and grade known too). Readers never fail; writers write every
// key in order, nulls as null. Immutable values; pure functions, except the labels, which
// translate on the loop thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The scouted skill values, each a number or null (null when absent or not numeric).
struct ProspectSkills {
  std::optional<double> rebound;
  std::optional<double> jumpShot;
  std::optional<double> passing;
  std::optional<double> jumpRange;
  std::optional<double> handling;
  std::optional<double> insideShot;
  std::optional<double> outsideDefense;
  std::optional<double> shotBlock;
  std::optional<double> driving;
  std::optional<double> insideDefense;

  // The value of the skill named exactly so (wire key, case-sensitive); null for any other.
  std::optional<double> valueOf(std::string_view skill) const;
  // At least one of the ten values is known.
  bool anyKnown() const;
  static ProspectSkills fromJson(const ui::Json& value);
  // The ten keys in wire order: "rebound", "jumpShot", "passing", "jumpRange", "handling",
  // "insideShot", "outsideDefense", "shotBlock", "driving", "insideDefense".
  ui::Json toJson() const;
};

// The prospect's line from the draft camp. Shooting is "made-attempted" text ("5-11").
struct ProspectBoxscore {
  double min = 0;
  std::string fg;
  std::string threeFg;
  std::string ft;
  double oreb = 0;  // wire key "or"
  double tr = 0;    // total rebounds
  double ast = 0;
  double to = 0;    // turnovers
  double stl = 0;
  double blk = 0;
  double pf = 0;    // personal fouls
  double pts = 0;
  static ProspectBoxscore fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ProspectShooting {
  double made = 0;
  double attempted = 0;
  bool operator==(const ProspectShooting&) const = default;
};

// A prospect's box score as a table row; a shooting text that is not "digits-digits" has no
// value, and the efficiency needs both field goals and free throws.
struct ProspectBoxscoreRow {
  double min = 0;
  std::optional<ProspectShooting> fg;
  std::optional<ProspectShooting> threeFg;
  std::optional<ProspectShooting> ft;
  double oreb = 0;
  double tr = 0;
  double ast = 0;
  double to = 0;
  double stl = 0;
  double blk = 0;
  double pf = 0;
  double pts = 0;
  std::optional<double> efficiency;
};

struct Prospect {
  std::string id;          // the team's prospect entry
  std::string prospectId;
  std::optional<std::string> seasonId;
  double prospectNumber = 0;
  double viewOrder = 0;    // the team's own order of its list
  std::string status;      // "unscouted", "scouted" or "interviewed"
  std::optional<PlayerFaceParts> avatar;
  double starRating = 0;
  double potential = 0;
  std::optional<std::string> position;  // "PG", "SG", "SF", "PF", "C"
  std::optional<std::string> grade;     // "F" .. "A+"
  std::optional<double> age;
  std::optional<std::string> height;    // display text (feet and inches)
  std::optional<double> heightCm;
  std::optional<ProspectBoxscore> boxscore;
  ProspectSkills skills;

  // Reads the record form (the sixteen keys written by toJson).
  static Prospect fromJson(const ui::Json& value);
  ui::Json toJson() const;

  // "team.prospectNumberValue1" translated with "value1": the number without a fraction when
  // it is whole ("7"), else as it is ("7.5").
  std::string numberLabel() const;
  // A box score, or at least one known skill value.
  bool hasDetails() const;
  std::optional<ProspectBoxscoreRow> boxscoreRow() const;
};

// The server's prospect record (an item of "/draft/GetTeamDraftPlayers", or the answer of a
// scout or interview) as a Prospect; its prospect number is left at 0.
Prospect mapDraftPlayer(const ui::Json& value);

enum class DraftRankingScope { scouted, interviewed };

// Draft grades from the lowest "F" (0) to the highest "A+" (12).
inline constexpr const char* kDraftGrades[] = {"F",  "D-", "D", "D+", "C-", "C", "C+",
                                               "B-", "B",  "B+", "A-", "A", "A+"};
// The ten skill keys in display order.
inline constexpr const char* kProspectSkillDisplayOrder[] = {
    "jumpShot",   "jumpRange", "outsideDefense", "handling", "driving",
    "passing",    "insideShot", "insideDefense", "rebound",  "shotBlock"};

// The level of a skill value: floor(v) + 1 held within 1..20; none when null or not finite.
std::optional<int> prospectSkillLevel(const ProspectSkills& skills, std::string_view key);

// Interviewed scope: interviewed prospects; otherwise scouted and interviewed ones.
bool isRankedInScope(const Prospect& prospect, DraftRankingScope scope);

// The prospect's value in a ranking column ("stars", "potential", "grade", "age", "height"
// or a skill key as a level); none when the column does not apply to it.
std::optional<double> draftRankingValue(const Prospect& prospect, std::string_view column);

// The columns that can rank the prospects of the scope: at least one of them has a finite
// value; in the order "potential", "grade" (interviewed scope only), "stars", "age",
// "height", then the skills in display order.
std::vector<std::string> draftRankingColumns(const std::vector<Prospect>& prospects,
                                             DraftRankingScope scope);

// One row of the exported prospect table: 36 values, null where a value is missing.
std::vector<ui::Json> prospectExportRow(const Prospect& prospect, double order,
                                        bool shortlisted);

}  // namespace hf
