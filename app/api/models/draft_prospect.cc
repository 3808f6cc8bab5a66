#include "app/api/models/draft_prospect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

namespace {

constexpr const char* kSkillWireOrder[] = {"rebound",   "jumpShot",   "passing",
                                           "jumpRange", "handling",   "insideShot",
                                           "outsideDefense", "shotBlock", "driving",
                                           "insideDefense"};

const std::optional<double>* skillSlot(const ProspectSkills& s, std::string_view key) {
  if (key == "rebound") return &s.rebound;
  if (key == "jumpShot") return &s.jumpShot;
  if (key == "passing") return &s.passing;
  if (key == "jumpRange") return &s.jumpRange;
  if (key == "handling") return &s.handling;
  if (key == "insideShot") return &s.insideShot;
  if (key == "outsideDefense") return &s.outsideDefense;
  if (key == "shotBlock") return &s.shotBlock;
  if (key == "driving") return &s.driving;
  if (key == "insideDefense") return &s.insideDefense;
  return nullptr;
}

// A number as script writes it: whole finite numbers without a fraction.
std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::trunc(value) == value && std::fabs(value) < 1e21) {
    return std::to_string(static_cast<long long>(value));
  }
  return jsonString(ui::Json(value));
}

// A wire count as text for a made-attempted pair.
std::string countText(const ui::Json& value) {
  if (value.is_number()) return numberText(value.get<double>());
  return jsonString(value);
}

std::string formatHeightImperial(double centimetres) {
  if (!std::isfinite(centimetres) || centimetres <= 0) return "\u2014";
  const auto inches = static_cast<long long>(std::floor(centimetres / 2.54 + 0.5));
  return std::to_string(inches / 12) + "'" + std::to_string(inches % 12) + "\"";
}

std::optional<ProspectShooting> parseShooting(const std::string& text) {
  static const std::regex pattern("^(\\d+)-(\\d+)$");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return std::nullopt;
  return ProspectShooting{std::strtod(match[1].str().c_str(), nullptr),
                          std::strtod(match[2].str().c_str(), nullptr)};
}

std::string statusOf(const ui::Json& state) {
  const std::string s = jsonString(state);
  if (s == "Scouted" || s == "ScoutedAndObserved") return "scouted";
  if (s == "Interviewed") return "interviewed";
  return "unscouted";
}

ui::Json positionOf(const ui::Json& bestPosition) {
  const std::string p = jsonString(bestPosition);
  if (p == "PointGuard") return "PG";
  if (p == "ShootingGuard") return "SG";
  if (p == "SmallForward") return "SF";
  if (p == "PowerForward") return "PF";
  if (p == "Center") return "C";
  return nullptr;
}

ui::Json numberOrNull(const std::optional<double>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

}  // namespace

std::optional<double> ProspectSkills::valueOf(std::string_view skill) const {
  const std::optional<double>* slot = skillSlot(*this, skill);
  return slot ? *slot : std::nullopt;
}

bool ProspectSkills::anyKnown() const {
  for (const char* key : kSkillWireOrder) {
    if (valueOf(key)) return true;
  }
  return false;
}

ProspectSkills ProspectSkills::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.rebound = numOrNull(m, "rebound"),
          .jumpShot = numOrNull(m, "jumpShot"),
          .passing = numOrNull(m, "passing"),
          .jumpRange = numOrNull(m, "jumpRange"),
          .handling = numOrNull(m, "handling"),
          .insideShot = numOrNull(m, "insideShot"),
          .outsideDefense = numOrNull(m, "outsideDefense"),
          .shotBlock = numOrNull(m, "shotBlock"),
          .driving = numOrNull(m, "driving"),
          .insideDefense = numOrNull(m, "insideDefense")};
}

ui::Json ProspectSkills::toJson() const {
  ui::Json out = ui::Json::object();
  for (const char* key : kSkillWireOrder) out[key] = numberOrNull(valueOf(key));
  return out;
}

ProspectBoxscore ProspectBoxscore::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.min = num(m, "min"),
          .fg = str(m, "fg"),
          .threeFg = str(m, "threeFg"),
          .ft = str(m, "ft"),
          .oreb = num(m, "or"),
          .tr = num(m, "tr"),
          .ast = num(m, "ast"),
          .to = num(m, "to"),
          .stl = num(m, "stl"),
          .blk = num(m, "blk"),
          .pf = num(m, "pf"),
          .pts = num(m, "pts")};
}

ui::Json ProspectBoxscore::toJson() const {
  return {{"min", min}, {"fg", fg},   {"threeFg", threeFg}, {"ft", ft},   {"or", oreb},
          {"tr", tr},   {"ast", ast}, {"to", to},           {"stl", stl}, {"blk", blk},
          {"pf", pf},   {"pts", pts}};
}

Prospect Prospect::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .prospectId = str(m, "prospectId"),
          .seasonId = strOrNull(m, "seasonId"),
          .prospectNumber = num(m, "prospectNumber"),
          .viewOrder = num(m, "viewOrder"),
          .status = str(m, "status"),
          .avatar = recordField<PlayerFaceParts>(m, "avatar"),
          .starRating = num(m, "starRating"),
          .potential = num(m, "potential"),
          .position = strOrNull(m, "position"),
          .grade = strOrNull(m, "grade"),
          .age = numOrNull(m, "age"),
          .height = strOrNull(m, "height"),
          .heightCm = numOrNull(m, "heightCm"),
          .boxscore = recordField<ProspectBoxscore>(m, "boxscore"),
          .skills = ProspectSkills::fromJson(jsonField(m, "skills"))};
}

ui::Json Prospect::toJson() const {
  return {{"id", id},
          {"prospectId", prospectId},
          {"seasonId", orNull(seasonId)},
          {"prospectNumber", prospectNumber},
          {"viewOrder", viewOrder},
          {"status", status},
          {"avatar", recordOrNull(avatar)},
          {"starRating", starRating},
          {"potential", potential},
          {"position", orNull(position)},
          {"grade", orNull(grade)},
          {"age", orNull(age)},
          {"height", orNull(height)},
          {"heightCm", orNull(heightCm)},
          {"boxscore", recordOrNull(boxscore)},
          {"skills", skills.toJson()}};
}

std::string Prospect::numberLabel() const {
  return translate("team.prospectNumberValue1", ui::Json{{"value1", numberText(prospectNumber)}});
}

bool Prospect::hasDetails() const { return boxscore.has_value() || skills.anyKnown(); }

std::optional<ProspectBoxscoreRow> Prospect::boxscoreRow() const {
  if (!boxscore) return std::nullopt;
  const ProspectBoxscore& b = *boxscore;
  ProspectBoxscoreRow row{.min = b.min,
                          .fg = parseShooting(b.fg),
                          .threeFg = parseShooting(b.threeFg),
                          .ft = parseShooting(b.ft),
                          .oreb = b.oreb,
                          .tr = b.tr,
                          .ast = b.ast,
                          .to = b.to,
                          .stl = b.stl,
                          .blk = b.blk,
                          .pf = b.pf,
                          .pts = b.pts};
  if (row.fg && row.ft) {
    row.efficiency = b.pts + b.tr + b.ast + b.stl + b.blk - (row.fg->attempted - row.fg->made) -
                     (row.ft->attempted - row.ft->made) - b.to;
  }
  return row;
}

Prospect mapDraftPlayer(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const std::string status = statusOf(jsonField(m, "state"));
  const std::optional<double> height = jsonNumOrNull(jsonField(m, "height"));
  ui::Json boxscore = nullptr;
  const ui::Json& box = jsonField(m, "boxScore");
  if (box.is_object()) {
    const auto pair = [&](const char* made, const char* attempted) {
      return countText(jsonField(box, made)) + "-" + countText(jsonField(box, attempted));
    };
    boxscore = {{"min", jsonField(box, "minutes")},
                {"fg", pair("fieldGoals", "fieldGoalsAttempts")},
                {"threeFg", pair("threePointFieldGoals", "threePointFieldGoalsAttempts")},
                {"ft", pair("freeThrows", "freeThrowsAttempts")},
                {"or", jsonField(box, "offensiveRebounds")},
                {"tr", jsonField(box, "totalRebounds")},
                {"ast", jsonField(box, "assists")},
                {"to", jsonField(box, "turnovers")},
                {"stl", jsonField(box, "steals")},
                {"blk", jsonField(box, "blocks")},
                {"pf", jsonField(box, "fouls")},
                {"pts", jsonField(box, "points")}};
  }
  const ui::Json record{
      {"id", jsonField(m, "id")},
      {"prospectId", jsonField(m, "id")},
      {"seasonId", jsonField(m, "seasonId")},
      {"prospectNumber", 0},
      {"viewOrder", jsonField(m, "viewOrder")},
      {"status", status},
      {"avatar", status == "unscouted" ? ui::Json(nullptr) : jsonField(m, "avatar")},
      {"starRating", jsonField(m, "starRating")},
      {"potential", jsonField(m, "potential")},
      {"position", positionOf(jsonField(m, "bestPosition"))},
      {"grade", jsonField(m, "grade")},
      {"age", jsonField(m, "age")},
      {"height", height ? ui::Json(formatHeightImperial(*height)) : ui::Json(nullptr)},
      {"heightCm", numberOrNull(height)},
      {"boxscore", boxscore},
      {"skills", jsonField(m, "skills")}};
  return Prospect::fromJson(record);
}

std::optional<int> prospectSkillLevel(const ProspectSkills& skills, std::string_view key) {
  const std::optional<double> value = skills.valueOf(key);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double level = std::floor(*value) + 1;
  return static_cast<int>(std::clamp(level, 1.0, 20.0));
}

bool isRankedInScope(const Prospect& prospect, DraftRankingScope scope) {
  if (scope == DraftRankingScope::interviewed) return prospect.status == "interviewed";
  return prospect.status == "scouted" || prospect.status == "interviewed";
}

std::optional<double> draftRankingValue(const Prospect& prospect, std::string_view column) {
  if (column == "stars") {
    if (prospect.status != "unscouted" && prospect.starRating > 0) return prospect.starRating;
    return std::nullopt;
  }
  if (column == "potential") {
    if (prospect.status == "interviewed" && prospect.potential > 0) return prospect.potential;
    return std::nullopt;
  }
  if (column == "grade") {
    if (prospect.status != "interviewed") return std::nullopt;
    const std::string grade = prospect.grade.value_or("");
    for (std::size_t i = 0; i < std::size(kDraftGrades); ++i) {
      if (grade == kDraftGrades[i]) return static_cast<double>(i);
    }
    return std::nullopt;
  }
  if (column == "age") return prospect.age;
  if (column == "height") return prospect.heightCm;
  const std::optional<int> level = prospectSkillLevel(prospect.skills, column);
  return level ? std::optional<double>(*level) : std::nullopt;
}

std::vector<std::string> draftRankingColumns(const std::vector<Prospect>& prospects,
                                             DraftRankingScope scope) {
  std::vector<std::string> candidates;
  if (scope == DraftRankingScope::interviewed) candidates = {"potential", "grade"};
  for (const char* key : {"stars", "age", "height"}) candidates.emplace_back(key);
  for (const char* key : kProspectSkillDisplayOrder) candidates.emplace_back(key);
  std::vector<std::string> offered;
  for (const std::string& key : candidates) {
    const bool any = std::any_of(prospects.begin(), prospects.end(), [&](const Prospect& p) {
      if (!isRankedInScope(p, scope)) return false;
      const std::optional<double> value = draftRankingValue(p, key);
      return value && std::isfinite(*value);
    });
    if (any) offered.push_back(key);
  }
  return offered;
}

std::vector<ui::Json> prospectExportRow(const Prospect& prospect, double order,
                                        bool shortlisted) {
  const bool unscouted = prospect.status == "unscouted";
  const bool interviewed = !unscouted && prospect.status != "scouted";
  const bool showsInterview = prospect.status == "interviewed";
  const char* statusKey =
      unscouted ? "team.unscouted" : (interviewed ? "team.interviewed" : "team.scouted");
  std::vector<ui::Json> row;
  row.reserve(36);
  row.emplace_back(order);
  row.emplace_back(prospect.prospectNumber);
  row.emplace_back(translate(statusKey));
  row.push_back(unscouted ? ui::Json(nullptr) : ui::Json(prospect.starRating));
  row.push_back(unscouted ? ui::Json(nullptr) : orNull(prospect.position));
  row.push_back(showsInterview ? ui::Json(prospect.potential) : ui::Json(nullptr));
  row.push_back(showsInterview ? orNull(prospect.grade) : ui::Json(nullptr));
  row.push_back(orNull(prospect.age));
  row.push_back(orNull(prospect.heightCm));
  row.emplace_back(shortlisted);
  for (const char* key : kProspectSkillDisplayOrder) {
    row.push_back(orNull(prospectSkillLevel(prospect.skills, key)));
  }
  const std::optional<ProspectBoxscoreRow> box = prospect.boxscoreRow();
  if (!box) {
    row.resize(36, nullptr);
    return row;
  }
  const auto shooting = [&](const std::optional<ProspectShooting>& s) {
    row.push_back(s ? ui::Json(s->made) : ui::Json(nullptr));
    row.push_back(s ? ui::Json(s->attempted) : ui::Json(nullptr));
  };
  row.emplace_back(box->min);
  shooting(box->fg);
  shooting(box->threeFg);
  shooting(box->ft);
  for (double v : {box->oreb, box->tr, box->ast, box->to, box->stl, box->blk, box->pf, box->pts}) {
    row.emplace_back(v);
  }
  row.push_back(orNull(box->efficiency));
  return row;
}

}  // namespace hf
