#include "app/api/models/team_identity_edit.h"

#include "app/api/models/model_json_private.h"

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

}  // namespace hf
