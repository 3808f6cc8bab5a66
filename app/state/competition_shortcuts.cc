#include "app/state/competition_shortcuts.h"

#include "app/api/record_json.h"

namespace hf {

using ui::Json;

namespace {
std::optional<std::string> textOrNull(const Json& map, const char* key) {
  return jsonStringOrNull(jsonField(map, key));
}
std::string text(const Json& map, const char* key) { return jsonString(jsonField(map, key)); }
Json orNull(const std::optional<std::string>& v) { return v ? Json(*v) : Json(); }
Json orNull(const std::optional<double>& v) { return v ? Json(*v) : Json(); }
}  // namespace

CurrentTeamCompetitionSummary CurrentTeamCompetitionSummary::fromJson(const Json& v) {
  CurrentTeamCompetitionSummary s;
  s.competitionId = text(v, "competitionId");
  s.editionId = text(v, "editionId");
  s.seasonId = text(v, "seasonId");
  s.startsAt = text(v, "startsAt");
  s.finishedAt = textOrNull(v, "finishedAt");
  s.type = text(v, "type");
  s.name = textOrNull(v, "name");
  s.countryId = textOrNull(v, "countryId");
  s.level = jsonNumOrNull(jsonField(v, "level"));
  s.confederation = textOrNull(v, "confederation");
  s.ageCategory = textOrNull(v, "ageCategory");
  s.textLogo = textOrNull(v, "textLogo");
  s.nameLogo = textOrNull(v, "nameLogo");
  s.primaryTint = textOrNull(v, "primaryTint");
  s.secondaryTint = textOrNull(v, "secondaryTint");
  s.accentTint = textOrNull(v, "accentTint");
  s.logo = textOrNull(v, "logo");
  s.banner = textOrNull(v, "banner");
  s.background = textOrNull(v, "background");
  return s;
}

Json CurrentTeamCompetitionSummary::toJson() const {
  return Json{{"competitionId", competitionId},  {"editionId", editionId},
              {"seasonId", seasonId},            {"startsAt", startsAt},
              {"finishedAt", orNull(finishedAt)}, {"type", type},
              {"name", orNull(name)},            {"countryId", orNull(countryId)},
              {"level", orNull(level)},          {"confederation", orNull(confederation)},
              {"ageCategory", orNull(ageCategory)}, {"textLogo", orNull(textLogo)},
              {"nameLogo", orNull(nameLogo)},    {"primaryTint", orNull(primaryTint)},
              {"secondaryTint", orNull(secondaryTint)}, {"accentTint", orNull(accentTint)},
              {"logo", orNull(logo)},            {"banner", orNull(banner)},
              {"background", orNull(background)}};
}

CurrentTeamCompetitionListing CurrentTeamCompetitionListing::fromJson(const Json& value) {
  CurrentTeamCompetitionListing listing;
  listing.competitions = jsonList(jsonField(value, "competitions"), [](const Json& item) {
    return CurrentTeamCompetitionSummary::fromJson(item);
  });
  return listing;
}

Json CurrentTeamCompetitionListing::toJson() const {
  Json list = Json::array();
  for (const auto& c : competitions) list.push_back(c.toJson());
  return Json{{"competitions", std::move(list)}};
}

CurrentTeamCompetitionShortcut CurrentTeamCompetitionShortcut::from(
    const CurrentTeamCompetitionSummary& s) {
  return {s.competitionId, s.name, s.logo, s.primaryTint, s.accentTint, s.type, s.confederation};
}

std::optional<CurrentTeamCompetitionShortcut> findCompetitionShortcut(
    const std::vector<CurrentTeamCompetitionSummary>& summaries, std::string_view type) {
  for (const auto& s : summaries) {
    if (s.type == type) return CurrentTeamCompetitionShortcut::from(s);
  }
  return std::nullopt;
}

CurrentTeamCompetitionShortcuts CurrentTeamCompetitionShortcuts::fromListing(
    const CurrentTeamCompetitionListing& listing) {
  CurrentTeamCompetitionShortcuts out;
  out.league = findCompetitionShortcut(listing.competitions, "League");
  out.cup = findCompetitionShortcut(listing.competitions, "Cup");
  out.best = findCompetitionShortcut(listing.competitions, "Best");
  out.madness = findCompetitionShortcut(listing.competitions, "Madness");
  for (const auto& s : listing.competitions) {
    if (s.type == "Championship" || s.type == "Consolation") {
      out.championships.push_back(CurrentTeamCompetitionShortcut::from(s));
    }
  }
  out.status = ShortcutsStatus::loaded;
  out.attempt = 0;
  return out;
}

}  // namespace hf
