#include "app/api/models/team_identity_edit.h"

#include "app/api/change_events.h"
#include "app/api/models/model_json_private.h"
#include "app/api/models/team_api.h"
#include "app/api/read_post.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

TeamNameChange TeamNameChange::fromJson(const ui::Json& value) {
  std::optional<std::string> text = strOrNull(jsonMap(value), "freeUntil");
  if (!text) return {};
  const bool zoned = (!text->empty() && text->back() == 'Z') ||
                     text->find('+') != std::string::npos;
  if (!zoned) *text += 'Z';
  return {.freeUntil = ui::DateTime::tryParse(*text)};
}
ui::Json TeamNameChange::toJson() const {
  return {{"freeUntil",
           freeUntil ? ui::Json(freeUntil->toUtc().toIso8601String()) : ui::Json(nullptr)}};
}

ui::Json TeamCourtColors::toJson() const {
  return {{"linesColor", orNull(linesColor)},
          {"homeShotColor", orNull(homeShotColor)},
          {"awayShotColor", orNull(awayShotColor)}};
}

ui::Json UpdateTeamData::toJson() const {
  return {{"initials", initials},
          {"homeAvatar", orNull(homeAvatar)},
          {"awayAvatar", orNull(awayAvatar)},
          {"court", court.toJson()}};
}

ui::Json JerseyTextBlock::toJson() const {
  return {{"textValue", orNull(textValue)}, {"posX", posX}, {"posY", posY}, {"size", size}};
}

ui::Json UpdateJerseyData::toJson() const {
  return {{"design", design},
          {"awayDesign", awayDesign},
          {"number", orNull(number)},
          {"hasLogo", hasLogo},
          {"textFont", textFont},
          {"textSize", textSize},
          {"textColor", textColor},
          {"textBorderColor", orNull(textBorderColor)},
          {"awayTextColor", awayTextColor},
          {"awayTextBorderColor", orNull(awayTextBorderColor)},
          {"frontText", frontText.toJson()},
          {"backText", backText.toJson()},
          {"extras", extras ? *extras : ui::Json::object()}};
}

ui::Json JerseyBodyColors::toJson() const {
  return {{"main", main}, {"secondary", secondary}, {"tertiary", tertiary}};
}

ui::Json JerseySideColors::toJson() const {
  return {{"home", home.toJson()}, {"away", away.toJson()}};
}

ClubSharingPlayer ClubSharingPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .countryId = str(m, "countryId"),
          .isShared = boolean(m, "isShared")};
}
ui::Json ClubSharingPlayer::toJson() const {
  return {{"id", id}, {"countryId", countryId}, {"isShared", isShared}};
}

ClubSharing ClubSharing::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.isShared = boolean(m, "isShared"),
          .players = jsonList(jsonField(m, "players"), ClubSharingPlayer::fromJson)};
}
ui::Json ClubSharing::toJson() const {
  return {{"isShared", isShared}, {"players", listJson(players)}};
}

const std::vector<std::string> kTeamIdentityReads = {
    "/team/GetTeamIdentity", "/team/GetTeamCard", "/team/GetManagedTeam", "/team/GetMyTeams",
    "/team/GetNationalTeam"};

ui::Json TeamColors::toJson() const {
  return {{"primaryColor", orNull(primaryColor)},
          {"secondaryColor", orNull(secondaryColor)},
          {"tertiaryColor", orNull(tertiaryColor)}};
}

std::optional<std::string> jerseyFontName(std::int64_t index) {
  static constexpr const char* kFonts[] = {
      "Arial",   "Helvetica", "TimesNewRoman", "Times",       "BrushScriptMT", "CourierNew",
      "Courier", "Verdana",   "Palatino",      "Georgia",     "Garamond",      "Bookman",
      "ComicSansMS", "TrebuchetMS", "ArialBlack", "Impact"};
  if (index < 0 || index >= static_cast<std::int64_t>(std::size(kFonts))) return std::nullopt;
  return kFonts[index];
}

namespace {

ui::Json teamBody(const std::string& teamId) { return ui::Json{{"teamId", teamId}}; }

// Posts `body` to `path`; after success drops `prefixes`, then tells the jersey listeners
// when `jersey` is set.
ui::Future<void> identityWrite(std::string path, ui::Json body, std::vector<std::string> prefixes,
                               std::optional<std::string> jersey = std::nullopt) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(prefixes);
  if (jersey) notifyJerseyChanged(*jersey);
}

ApiMultipartBody uploadBody(HeaderList fields, std::optional<ApiMultipartFile> file) {
  ApiMultipartBody body;
  body.fields = std::move(fields);
  if (file) {
    file->fieldName = "File";
    body.files.push_back(std::move(*file));
  }
  return body;
}

std::string urlText(const ui::Json& raw) { return jsonString(jsonField(jsonMap(raw), "url")); }
std::optional<std::string> urlOrNull(const ui::Json& raw) {
  return jsonStringOrNull(jsonField(jsonMap(raw), "url"));
}

// Uploads a team image: "TeamId" and the "File" part; drops the identity reads after
// success and returns the "url" ("" when absent).
ui::Future<std::string> uploadTeamImage(std::string path, std::string teamId,
                                        ApiMultipartFile file) {
  ui::Future<std::string> post = apiPost<std::string>(
      std::move(path), uploadBody({{"TeamId", teamId}}, std::move(file)), {.decode = &urlText});
  std::string url = co_await post;
  invalidateReads(kTeamIdentityReads);
  co_return url;
}

}  // namespace

ui::Future<void> TeamApi::updateTeamColors(std::string teamId, TeamColors colors) const {
  return identityWrite("/team/UpdateTeamColors",
                       {{"teamId", teamId}, {"colors", colors.toJson()}}, kTeamIdentityReads);
}

ui::Future<void> TeamApi::updateTeam(std::string teamId, UpdateTeamData data) const {
  return identityWrite("/team/UpdateTeam",
                       {{"teamId", teamId},
                        {"initials", data.initials},
                        {"homeAvatar", orNull(data.homeAvatar)},
                        {"awayAvatar", orNull(data.awayAvatar)},
                        {"court", data.court.toJson()}},
                       kTeamIdentityReads);
}

ui::Future<void> TeamApi::updateTeamName(std::string teamId, std::string name) const {
  ui::Future<void> post = apiPost<void>(std::string("/team/UpdateTeamName"),
                                        ui::Json{{"teamId", teamId}, {"name", name}});
  co_await post;
  std::vector<std::string> prefixes = kTeamIdentityReads;
  prefixes.push_back("/team/GetTeamNameHistory");
  prefixes.push_back("/team/GetTeamNameChange");
  invalidateReads(prefixes);
  invalidateEconomy();
}

ui::Future<void> TeamApi::deleteCourtBackground(std::string teamId) const {
  return identityWrite("/team/DeleteCourt", teamBody(teamId), kTeamIdentityReads);
}

ui::Future<void> TeamApi::deleteBanner(std::string teamId) const {
  return identityWrite("/team/DeleteBanner", teamBody(teamId), kTeamIdentityReads);
}

ui::Future<void> TeamApi::deleteLogo(std::string teamId) const {
  return identityWrite("/team/DeleteLogo", teamBody(teamId), kTeamIdentityReads);
}

ui::Future<std::string> TeamApi::updateLogo(std::string teamId, ApiMultipartFile file) const {
  ui::Future<std::string> upload = uploadTeamImage("/team/UpdateLogo", teamId, std::move(file));
  std::string url = co_await upload;
  notifyJerseyChanged(teamId);
  co_return url;
}

ui::Future<void> TeamApi::updateJersey(std::string teamId, UpdateJerseyData data,
                                       JerseySideColors colors) const {
  const std::optional<std::string> font = jerseyFontName(data.textFont);
  ui::Json body{{"teamId", teamId},
                {"design", data.design},
                {"awayDesign", data.awayDesign},
                {"number", orNull(data.number)},
                {"textFont", orNull(font)},
                {"textSize", data.textSize},
                {"textColor", data.textColor},
                {"textBorderColor", orNull(data.textBorderColor)},
                {"homeMainColor", colors.home.main},
                {"homeSecondaryColor", colors.home.secondary},
                {"homeTertiaryColor", colors.home.tertiary},
                {"awayMainColor", colors.away.main},
                {"awaySecondaryColor", colors.away.secondary},
                {"awayTertiaryColor", colors.away.tertiary},
                {"frontText", data.frontText.toJson()},
                {"backText", data.backText.toJson()},
                {"extras", data.extras ? *data.extras : ui::Json::object()}};
  return identityWrite("/team/UpdateJersey", std::move(body), kTeamIdentityReads, teamId);
}

ui::Future<std::optional<std::string>> TeamApi::updateJerseyLogo(
    std::string teamId, std::optional<double> posX, std::optional<double> posY,
    std::optional<ApiMultipartFile> file) const {
  HeaderList fields{{"TeamId", teamId}};
  if (posX) fields.emplace_back("PosX", jsString(ui::Json(*posX)));
  if (posY) fields.emplace_back("PosY", jsString(ui::Json(*posY)));
  ui::Future<std::optional<std::string>> post = apiPost<std::optional<std::string>>(
      std::string("/team/UpdateJerseyLogo"), uploadBody(std::move(fields), std::move(file)),
      {.decode = &urlOrNull});
  std::optional<std::string> url = co_await post;
  invalidateReads(kTeamIdentityReads);
  notifyJerseyChanged(teamId);
  co_return url;
}

ui::Future<void> TeamApi::deleteJerseyLogo(std::string teamId) const {
  return identityWrite("/team/DeleteJerseyLogo", teamBody(teamId), kTeamIdentityReads, teamId);
}

ui::Future<void> TrainingApi::updateTraining(
    std::string teamId, std::optional<std::string> trainingType,
    std::optional<std::vector<std::string>> trainingPositions) const {
  return identityWrite("/team/UpdateTraining",
                       {{"teamId", teamId},
                        {"trainingType", orNull(trainingType)},
                        {"trainingPositions", valuesOrNull(trainingPositions)}},
                       {"/team/GetTraining"});
}

}  // namespace hf
