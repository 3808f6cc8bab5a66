#include "app/state/competition_shortcuts.h"

#include "app/api/record_json.h"

namespace hf {

using ui::Json;
using namespace model_json;

CurrentTeamCompetitionSummary CurrentTeamCompetitionSummary::fromJson(const Json& v) {
  CurrentTeamCompetitionSummary s;
  s.competitionId = str(v, "competitionId");
  s.editionId = str(v, "editionId");
  s.seasonId = str(v, "seasonId");
  s.startsAt = str(v, "startsAt");
  s.finishedAt = strOrNull(v, "finishedAt");
  s.type = str(v, "type");
  s.name = strOrNull(v, "name");
  s.countryId = strOrNull(v, "countryId");
  s.level = numOrNull(v, "level");
  readCompetitionArtwork(v, s);
  return s;
}

Json CurrentTeamCompetitionSummary::toJson() const {
  Json out{{"competitionId", competitionId},  {"editionId", editionId},
           {"seasonId", seasonId},            {"startsAt", startsAt},
           {"finishedAt", orNull(finishedAt)}, {"type", type},
           {"name", orNull(name)},            {"countryId", orNull(countryId)},
           {"level", orNull(level)}};
  writeCompetitionArtwork(*this, out);
  return out;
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
