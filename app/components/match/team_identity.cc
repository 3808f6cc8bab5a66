#include "app/components/match/team_identity.h"

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "app/components/flags/built_in_flags.h"
#include "app/config/runtime_config.h"
#include "app/screens/competition/model/competition_artwork.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

std::optional<std::string> cleanRef(const std::optional<std::string>& ref) {
  if (!ref) return std::nullopt;
  std::string trimmed = ui::trim(*ref);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

ui::Json orNull(const std::optional<std::string>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

}  // namespace

TeamIdentity TeamIdentity::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const auto str = [&](const char* key) { return jsonString(jsonField(m, key)); };
  const auto strOrNull = [&](const char* key) { return jsonStringOrNull(jsonField(m, key)); };
  return {str("id"),           str("name"),     str("initials"),   str("countryId"),
          strOrNull("nationId"), str("teamType"), strOrNull("logo"), strOrNull("banner")};
}

ui::Json TeamIdentity::toJson() const {
  return {{"id", id},           {"name", name},         {"initials", initials},
          {"countryId", countryId}, {"nationId", orNull(nationId)}, {"teamType", teamType},
          {"logo", orNull(logo)}, {"banner", orNull(banner)}};
}

ui::Future<TeamIdentity> getTeamIdentity(std::string teamId) {
  return readPost<TeamIdentity>("/team/GetTeamIdentity", ui::Json{{"teamId", std::move(teamId)}},
                                &TeamIdentity::fromJson);
}

std::optional<std::string> teamLogoUrl(const std::string& countryId, const std::string& teamType,
                                       const std::optional<std::string>& logo) {
  if (std::optional<std::string> ref = cleanRef(logo)) return ref;
  const std::string code = ui::trim(countryId);
  if ((teamType == "SeniorNationalTeam" || teamType == "JuniorNationalTeam") && !code.empty()) {
    return countryFlagUrl(code);
  }
  return std::nullopt;
}

std::string countryFlagUrl(const std::string& code) {
  const std::string upper = ui::toUpperCase(ui::trim(code));
  if (std::optional<std::string> stored = builtInFlagDataUri(upper)) return *stored;
  std::string service;
  if (upper == "UK") {
    service = "gb";
  } else if (upper == "ENG") {
    service = "gb-eng";
  } else if (upper == "SCO" || upper == "SCT") {
    service = "gb-sct";
  } else if (upper == "WAL" || upper == "WLS") {
    service = "gb-wls";
  } else if (upper == "NIR") {
    service = "gb-nir";
  } else {
    service = ui::toLowerCase(upper);
  }
  std::string base = RuntimeConfig::value("flagImageBaseUrl").value_or(kDefaultFlagImageBaseUrl);
  if (base.empty() || base.back() != '/') base += '/';
  return base + "h240/" + service + ".png";
}

std::optional<std::string> matchBannerImage(const std::optional<std::string>& artwork,
                                            const std::optional<std::string>& matchType,
                                            const std::optional<std::string>& background) {
  if (std::optional<std::string> ref = cleanRef(background)) return ref;
  if (std::optional<std::string> ref = cleanRef(artwork)) return ref;
  CompetitionArtworkQuery query{.type = matchType == "AllStar" ? std::optional<std::string>("League")
                                                               : matchType};
  if (const std::optional<CompetitionArtwork> defaults = competitionArtwork(query)) {
    return defaults->banner;
  }
  return std::nullopt;
}

}  // namespace hf
