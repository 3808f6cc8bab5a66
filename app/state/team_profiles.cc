#include "app/state/team_profiles.h"

#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/components/match/team_identity.h"
#include "app/theme/color_helpers.h"

namespace hf {

using ui::Json;

namespace {

std::optional<std::string> text(const Json& map, const char* key) {
  return jsonStringOrNull(jsonField(map, key));
}
std::string textOr(const Json& map, const char* key) { return jsonString(jsonField(map, key)); }
std::optional<double> numOf(const Json& map, const char* key) {
  return jsonNumOrNull(jsonField(map, key));
}
std::optional<bool> flag(const Json& map, const char* key) {
  return model_json::boolOrNull(jsonField(map, key));
}
RawJson raw(const Json& map, const char* key) {
  const Json& v = jsonField(map, key);
  if (v.is_null()) return nullptr;
  return std::make_shared<const Json>(v);
}
template <class R>
std::optional<R> nested(const Json& map, const char* key) {
  return jsonObjectOrNull(jsonField(map, key), [](const Json& v) { return R::fromJson(v); });
}

Json out(const std::optional<std::string>& v) { return v ? Json(*v) : Json(); }
Json out(const std::optional<double>& v) { return v ? Json(*v) : Json(); }
Json out(const std::optional<bool>& v) { return v ? Json(*v) : Json(); }
Json out(const RawJson& v) { return v ? *v : Json(); }
template <class R>
Json out(const std::optional<R>& v) {
  return v ? v->toJson() : Json();
}

}  // namespace

ApiTeamColors ApiTeamColors::fromJson(const Json& v) {
  return {text(v, "primaryColor"), text(v, "secondaryColor"), text(v, "tertiaryColor")};
}
Json ApiTeamColors::toJson() const {
  return Json{{"primaryColor", out(primaryColor)},
              {"secondaryColor", out(secondaryColor)},
              {"tertiaryColor", out(tertiaryColor)}};
}

ApiHqAppearance ApiHqAppearance::fromJson(const Json& v) {
  return {text(v, "plasterColor"),     text(v, "terrazzoColor"), text(v, "mullionsColor"),
          text(v, "panelsColor"),      text(v, "accentPanelColor"), text(v, "glassColor"),
          text(v, "baseSlabColor"),    text(v, "stairsColor"),   text(v, "floorColor"),
          text(v, "floorMaterial")};
}
Json ApiHqAppearance::toJson() const {
  return Json{{"plasterColor", out(plasterColor)},   {"terrazzoColor", out(terrazzoColor)},
              {"mullionsColor", out(mullionsColor)}, {"panelsColor", out(panelsColor)},
              {"accentPanelColor", out(accentPanelColor)}, {"glassColor", out(glassColor)},
              {"baseSlabColor", out(baseSlabColor)}, {"stairsColor", out(stairsColor)},
              {"floorColor", out(floorColor)},       {"floorMaterial", out(floorMaterial)}};
}

ManagedTeamInfoJersey ManagedTeamInfoJersey::fromJson(const Json& v) {
  ManagedTeamInfoJersey j;
  j.design = raw(v, "design");
  j.awayDesign = raw(v, "awayDesign");
  const Json& colors = jsonField(v, "classicColors");
  if (colors.is_object()) {
    std::map<std::string, std::string> kept;
    for (const auto& [key, value] : colors.items()) {
      if (value.is_string()) kept[key] = value.get<std::string>();
    }
    j.classicColors = std::move(kept);
  }
  j.number = numOf(v, "number");
  j.hasLogo = flag(v, "hasLogo");
  j.textFont = text(v, "textFont");
  j.textSize = raw(v, "textSize");
  j.textColor = text(v, "textColor");
  j.textBorderColor = text(v, "textBorderColor");
  j.awayTextColor = text(v, "awayTextColor");
  j.awayTextBorderColor = text(v, "awayTextBorderColor");
  j.frontText = text(v, "frontText");
  j.backText = text(v, "backText");
  j.logo = text(v, "logo");
  j.frontTextPosX = raw(v, "frontTextPosX");
  j.frontTextPosY = raw(v, "frontTextPosY");
  j.backTextPosX = raw(v, "backTextPosX");
  j.backTextPosY = raw(v, "backTextPosY");
  j.logoPosX = raw(v, "logoPosX");
  j.logoPosY = raw(v, "logoPosY");
  j.homeMainColor = text(v, "homeMainColor");
  j.homeSecondaryColor = text(v, "homeSecondaryColor");
  j.homeTertiaryColor = text(v, "homeTertiaryColor");
  j.awayMainColor = text(v, "awayMainColor");
  j.awaySecondaryColor = text(v, "awaySecondaryColor");
  j.awayTertiaryColor = text(v, "awayTertiaryColor");
  j.frontTextSize = raw(v, "frontTextSize");
  j.backTextSize = raw(v, "backTextSize");
  const Json& extras = jsonField(v, "extras");
  if (extras.is_object()) j.extras = std::make_shared<const Json>(extras);
  return j;
}

Json ManagedTeamInfoJersey::toJson() const {
  Json j = Json::object();
  j["design"] = out(design);
  j["awayDesign"] = out(awayDesign);
  if (classicColors) {
    Json colors = Json::object();
    for (const auto& [key, value] : *classicColors) colors[key] = value;
    j["classicColors"] = std::move(colors);
  }
  j["number"] = out(number);
  j["hasLogo"] = out(hasLogo);
  j["textFont"] = out(textFont);
  j["textSize"] = out(textSize);
  j["textColor"] = out(textColor);
  j["textBorderColor"] = out(textBorderColor);
  j["awayTextColor"] = out(awayTextColor);
  j["awayTextBorderColor"] = out(awayTextBorderColor);
  j["frontText"] = out(frontText);
  j["backText"] = out(backText);
  j["logo"] = out(logo);
  j["frontTextPosX"] = out(frontTextPosX);
  j["frontTextPosY"] = out(frontTextPosY);
  j["backTextPosX"] = out(backTextPosX);
  j["backTextPosY"] = out(backTextPosY);
  j["logoPosX"] = out(logoPosX);
  j["logoPosY"] = out(logoPosY);
  j["homeMainColor"] = out(homeMainColor);
  j["homeSecondaryColor"] = out(homeSecondaryColor);
  j["homeTertiaryColor"] = out(homeTertiaryColor);
  j["awayMainColor"] = out(awayMainColor);
  j["awaySecondaryColor"] = out(awaySecondaryColor);
  j["awayTertiaryColor"] = out(awayTertiaryColor);
  j["frontTextSize"] = out(frontTextSize);
  j["backTextSize"] = out(backTextSize);
  if (extras) j["extras"] = *extras;
  return j;
}

NationalTeamInfoUser NationalTeamInfoUser::fromJson(const Json& v) {
  return {textOr(v, "id"), textOr(v, "username")};
}
Json NationalTeamInfoUser::toJson() const { return Json{{"id", id}, {"username", username}}; }

NationalTeamInfo NationalTeamInfo::fromJson(const Json& v) {
  NationalTeamInfo n;
  n.managerPopularity = numOf(v, "managerPopularity");
  n.totalVotes = numOf(v, "totalVotes");
  n.userVoteForManager = flag(v, "userVoteForManager");
  n.canVoteForManager = flag(v, "canVoteForManager").value_or(false);
  n.managerVoteRestriction = text(v, "managerVoteRestriction");
  n.user = nested<NationalTeamInfoUser>(v, "user");
  n.logo = text(v, "logo");
  n.banner = text(v, "banner");
  n.homeAvatar = numOf(v, "homeAvatar");
  n.awayAvatar = numOf(v, "awayAvatar");
  n.jersey = nested<ManagedTeamInfoJersey>(v, "jersey");
  n.headquarters = nested<ApiHqAppearance>(v, "headquarters");
  n.colorIdentity = nested<ApiTeamColors>(v, "colorIdentity");
  return n;
}
Json NationalTeamInfo::toJson() const {
  return Json{{"managerPopularity", out(managerPopularity)},
              {"totalVotes", out(totalVotes)},
              {"userVoteForManager", out(userVoteForManager)},
              {"canVoteForManager", canVoteForManager},
              {"managerVoteRestriction", out(managerVoteRestriction)},
              {"user", out(user)},
              {"logo", out(logo)},
              {"banner", out(banner)},
              {"homeAvatar", out(homeAvatar)},
              {"awayAvatar", out(awayAvatar)},
              {"jersey", out(jersey)},
              {"headquarters", out(headquarters)},
              {"colorIdentity", out(colorIdentity)}};
}

ManagedTeamInfoCountry ManagedTeamInfoCountry::fromJson(const Json& v) {
  return {textOr(v, "id"), text(v, "containerCountryId")};
}
Json ManagedTeamInfoCountry::toJson() const {
  return Json{{"id", id}, {"containerCountryId", out(containerCountryId)}};
}
ManagedTeamInfoUser ManagedTeamInfoUser::fromJson(const Json& v) {
  return {textOr(v, "id"), textOr(v, "username"), text(v, "lastActiveAt")};
}
Json ManagedTeamInfoUser::toJson() const {
  return Json{{"id", id}, {"username", username}, {"lastActiveAt", out(lastActiveAt)}};
}
ManagedTeamInfoLeague ManagedTeamInfoLeague::fromJson(const Json& v) {
  return {textOr(v, "id"), text(v, "name"), numOf(v, "level")};
}
Json ManagedTeamInfoLeague::toJson() const {
  return Json{{"id", id}, {"name", out(name)}, {"level", out(level)}};
}
ManagedTeamInfoCourt ManagedTeamInfoCourt::fromJson(const Json& v) {
  return {text(v, "background"), text(v, "linesColor"), text(v, "homeShotColor"),
          text(v, "awayShotColor")};
}
Json ManagedTeamInfoCourt::toJson() const {
  return Json{{"background", out(background)},
              {"linesColor", out(linesColor)},
              {"homeShotColor", out(homeShotColor)},
              {"awayShotColor", out(awayShotColor)}};
}

ManagedTeamInfo ManagedTeamInfo::fromJson(const Json& v) {
  ManagedTeamInfo m;
  m.name = text(v, "name");
  m.logo = text(v, "logo");
  m.banner = text(v, "banner");
  m.homeAvatar = numOf(v, "homeAvatar");
  m.awayAvatar = numOf(v, "awayAvatar");
  m.court = nested<ManagedTeamInfoCourt>(v, "court");
  m.jersey = nested<ManagedTeamInfoJersey>(v, "jersey");
  m.headquarters = nested<ApiHqAppearance>(v, "headquarters");
  m.colorIdentity = nested<ApiTeamColors>(v, "colorIdentity");
  const Json& country = jsonField(v, "country");
  m.country = ManagedTeamInfoCountry::fromJson(country.is_object() ? country : Json::object());
  m.league = nested<ManagedTeamInfoLeague>(v, "league");
  m.user = nested<ManagedTeamInfoUser>(v, "user");
  return m;
}
Json ManagedTeamInfo::toJson() const {
  return Json{{"name", out(name)},
              {"logo", out(logo)},
              {"banner", out(banner)},
              {"homeAvatar", out(homeAvatar)},
              {"awayAvatar", out(awayAvatar)},
              {"court", out(court)},
              {"jersey", out(jersey)},
              {"headquarters", out(headquarters)},
              {"colorIdentity", out(colorIdentity)},
              {"country", country.toJson()},
              {"league", out(league)},
              {"user", out(user)}};
}

ManagedTeamInfo managedTeamInfoOfNational(const NationalTeamInfo& national,
                                          const TeamIdentity* identity) {
  ManagedTeamInfo team;
  if (identity) team.name = identity->name;
  team.logo = national.logo;
  team.banner = national.banner;
  team.homeAvatar = national.homeAvatar;
  team.awayAvatar = national.awayAvatar;
  team.court = ManagedTeamInfoCourt{};
  team.jersey = national.jersey;
  team.colorIdentity = national.colorIdentity;
  team.country = {.id = identity ? identity->countryId : "", .containerCountryId = std::nullopt};
  if (national.user) {
    team.user = ManagedTeamInfoUser{.id = national.user->id, .username = national.user->username};
  }
  return team;
}

TeamColorDraft teamColorDraftOf(const ManagedTeamInfo& team) {
  TeamColorSources sources;
  if (team.colorIdentity) {
    sources.identityPrimary = team.colorIdentity->primaryColor;
    sources.identitySecondary = team.colorIdentity->secondaryColor;
    sources.identityTertiary = team.colorIdentity->tertiaryColor;
  }
  if (team.jersey) {
    sources.jerseyHomeMain = team.jersey->homeMainColor;
    sources.jerseyAwayMain = team.jersey->awayMainColor;
  }
  if (team.court) {
    sources.courtHomeShot = team.court->homeShotColor;
    sources.courtAwayShot = team.court->awayShotColor;
    sources.courtLines = team.court->linesColor;
  }
  return teamColorDraftOf(sources);
}

ui::Future<NationalTeamInfo> getNationalTeamInfo(std::string teamId) {
  return readPost<NationalTeamInfo>("/team/GetNationalTeam", Json{{"teamId", teamId}},
                                    &NationalTeamInfo::fromJson);
}

ui::Future<ManagedTeamInfo> getManagedTeam(std::string teamId) {
  return readPost<ManagedTeamInfo>("/team/GetManagedTeam", Json{{"id", teamId}, {"teamId", teamId}},
                                   &ManagedTeamInfo::fromJson);
}

const ui::Provider<NationalTeamReader> nationalTeamReaderProvider(
    [](ui::Ref&) -> NationalTeamReader { return &getNationalTeamInfo; },
    {.name = "nationalTeamReader"});
const ui::Provider<ManagedTeamReader> managedTeamReaderProvider(
    [](ui::Ref&) -> ManagedTeamReader { return &getManagedTeam; }, {.name = "managedTeamReader"});

namespace {
// The read's value, or none for any failure (never shown).
template <class T>
ui::Future<std::optional<T>> profileOrNone(ui::Future<T> read) {
  try {
    co_return co_await read;
  } catch (...) {
    co_return std::nullopt;
  }
}

template <class T, class Reader>
ui::Future<std::optional<T>> startProfile(const Reader& reader, const std::string& teamId) {
  if (teamId.empty()) return ui::Future<std::optional<T>>::value(std::nullopt);
  ui::Future<T> read;
  try {
    read = reader(teamId);
  } catch (...) {
    read = ui::Future<T>::error(std::current_exception());
  }
  return profileOrNone<T>(std::move(read));
}
}  // namespace

const ui::FutureProviderFamily<std::optional<NationalTeamInfo>, std::string>
    nationalTeamProfileProvider(
        [](ui::Ref& ref, const std::string& teamId) {
          if (teamId.empty()) {
            return ui::Future<std::optional<NationalTeamInfo>>::value(std::nullopt);
          }
          return startProfile<NationalTeamInfo>(ref.watch(nationalTeamReaderProvider), teamId);
        },
        {.name = "nationalTeamProfile"});

const ui::FutureProviderFamily<std::optional<ManagedTeamInfo>, std::string> managedTeamProfileProvider(
    [](ui::Ref& ref, const std::string& teamId) {
      if (teamId.empty()) return ui::Future<std::optional<ManagedTeamInfo>>::value(std::nullopt);
      return startProfile<ManagedTeamInfo>(ref.watch(managedTeamReaderProvider), teamId);
    },
    {.name = "managedTeamProfile"});

namespace {
std::optional<std::string_view> view(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}
}  // namespace

std::string TeamAccentNotifier::build() {
  if (teamId_.empty()) return kFallbackTeamAccent;
  if (national_) {
    const auto& value = ref.watch(nationalTeamProfileProvider(teamId_));
    const auto* profile = value.isLoading() || value.hasError() ? nullptr : value.valueOrNull();
    if (!profile || !*profile) return teamAccentColor(std::nullopt, std::nullopt);
    const NationalTeamInfo& info = **profile;
    return teamAccentColor(info.colorIdentity ? view(info.colorIdentity->primaryColor) : std::nullopt,
                           info.jersey ? view(info.jersey->homeMainColor) : std::nullopt);
  }
  const auto& value = ref.watch(managedTeamProfileProvider(teamId_));
  const auto* profile = value.isLoading() || value.hasError() ? nullptr : value.valueOrNull();
  if (!profile || !*profile) return teamAccentColor(std::nullopt, std::nullopt);
  const ManagedTeamInfo& info = **profile;
  return teamAccentColor(info.colorIdentity ? view(info.colorIdentity->primaryColor) : std::nullopt,
                         info.jersey ? view(info.jersey->homeMainColor) : std::nullopt,
                         info.court ? view(info.court->homeShotColor) : std::nullopt);
}

const ui::NotifierProviderFamily<TeamAccentNotifier, std::string> teamAccentProvider(
    [](const std::string& teamId) { return std::make_unique<TeamAccentNotifier>(teamId, false); },
    {.name = "teamAccent"});
const ui::NotifierProviderFamily<TeamAccentNotifier, std::string> nationalTeamAccentProvider(
    [](const std::string& teamId) { return std::make_unique<TeamAccentNotifier>(teamId, true); },
    {.name = "nationalTeamAccent"});

}  // namespace hf
