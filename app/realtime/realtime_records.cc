#include "app/realtime/realtime_records.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"

namespace hf {
namespace {

template <class T>
ui::Json orNull(const std::optional<T>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

std::optional<bool> boolOrNull(const ui::Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::shared_ptr<const ui::Json> sharedOrNull(const ui::Json& value) {
  if (value.is_null()) return nullptr;
  return std::make_shared<const ui::Json>(value);
}

bool isNaN(const ui::Json& value) {
  return value.is_number_float() && std::isnan(value.get<double>());
}

}  // namespace

UserProfileTeam UserProfileTeam::fromJson(const ui::Json& value) {
  UserProfileTeam team;
  team.id = jsonString(jsonField(value, "id"));
  team.name = jsonString(jsonField(value, "name"));
  team.initials = jsonStringOrNull(jsonField(value, "initials"));
  team.countryId = jsonStringOrNull(jsonField(value, "countryId"));
  team.teamType = jsonStringOrNull(jsonField(value, "teamType"));
  team.logo = sharedOrNull(jsonField(value, "logo"));
  team.banner = sharedOrNull(jsonField(value, "banner"));
  return team;
}

ui::Json UserProfileTeam::toJson() const {
  return ui::Json{{"id", id},
                  {"name", name},
                  {"initials", orNull(initials)},
                  {"countryId", orNull(countryId)},
                  {"teamType", orNull(teamType)},
                  {"logo", logo ? *logo : ui::Json(nullptr)},
                  {"banner", banner ? *banner : ui::Json(nullptr)}};
}

bool UserProfileTeam::operator==(const UserProfileTeam& other) const {
  return id == other.id && name == other.name && initials == other.initials &&
         countryId == other.countryId && teamType == other.teamType && sameJson(logo, other.logo) &&
         sameJson(banner, other.banner);
}

UserProfile UserProfile::fromJson(const ui::Json& value) {
  UserProfile profile;
  profile.id = jsonString(jsonField(value, "id"));
  profile.username = jsonString(jsonField(value, "username"));
  profile.countryId = jsonStringOrNull(jsonField(value, "countryId"));
  profile.language = jsonStringOrNull(jsonField(value, "language"));
  profile.isOnline = boolOrNull(jsonField(value, "isOnline"));
  profile.lastActiveAt = jsonStringOrNull(jsonField(value, "lastActiveAt"));
  profile.createdAt = jsonStringOrNull(jsonField(value, "createdAt"));
  profile.deletedAt = jsonStringOrNull(jsonField(value, "deletedAt"));
  profile.veteranSinceSeason = tryJsonInt(jsonField(value, "veteranSinceSeason"));
  profile.profilePicture = jsonStringOrNull(jsonField(value, "profilePicture"));
  profile.staffRole = jsonStringOrNull(jsonField(value, "staffRole"));
  profile.teams = jsonList(jsonField(value, "teams"), &UserProfileTeam::fromJson);
  profile.friendRequestId = jsonStringOrNull(jsonField(value, "friendRequestId"));
  profile.isFriend = boolOrNull(jsonField(value, "isFriend"));
  profile.friendRequestDirection = jsonStringOrNull(jsonField(value, "friendRequestDirection"));
  return profile;
}

ui::Json UserProfile::toJson() const {
  ui::Json teamList = ui::Json::array();
  for (const UserProfileTeam& team : teams) teamList.push_back(team.toJson());
  return ui::Json{{"id", id},
                  {"username", username},
                  {"countryId", orNull(countryId)},
                  {"language", orNull(language)},
                  {"isOnline", orNull(isOnline)},
                  {"lastActiveAt", orNull(lastActiveAt)},
                  {"createdAt", orNull(createdAt)},
                  {"deletedAt", orNull(deletedAt)},
                  {"veteranSinceSeason", orNull(veteranSinceSeason)},
                  {"profilePicture", orNull(profilePicture)},
                  {"staffRole", orNull(staffRole)},
                  {"teams", std::move(teamList)},
                  {"friendRequestId", orNull(friendRequestId)},
                  {"isFriend", orNull(isFriend)},
                  {"friendRequestDirection", orNull(friendRequestDirection)}};
}

bool UserProfile::operator==(const UserProfile& other) const {
  return id == other.id && username == other.username && countryId == other.countryId &&
         language == other.language && isOnline == other.isOnline &&
         lastActiveAt == other.lastActiveAt && createdAt == other.createdAt &&
         deletedAt == other.deletedAt && veteranSinceSeason == other.veteranSinceSeason &&
         profilePicture == other.profilePicture && staffRole == other.staffRole &&
         teams == other.teams && friendRequestId == other.friendRequestId &&
         isFriend == other.isFriend && friendRequestDirection == other.friendRequestDirection;
}

ChatDirect ChatDirect::fromJson(const ui::Json& value) {
  ChatDirect direct;
  direct.conversationId = jsonString(jsonField(value, "conversationId"));
  direct.userIds = jsonList(jsonField(value, "userIds"),
                            [](const ui::Json& id) { return jsonString(id); });
  direct.createdAt = jsonStringOrNull(jsonField(value, "createdAt"));
  direct.lastMessageId = jsonStringOrNull(jsonField(value, "lastMessageId"));
  direct.hasUnread = jsonBool(jsonField(value, "hasUnread"));
  direct.isGroup = jsonBool(jsonField(value, "isGroup"));
  direct.name = jsonStringOrNull(jsonField(value, "name"));
  direct.ownerId = jsonStringOrNull(jsonField(value, "ownerId"));
  return direct;
}

ui::Json ChatDirect::toJson() const {
  return ui::Json{{"conversationId", conversationId},
                  {"userIds", userIds},
                  {"createdAt", orNull(createdAt)},
                  {"lastMessageId", orNull(lastMessageId)},
                  {"hasUnread", hasUnread},
                  {"isGroup", isGroup},
                  {"name", orNull(name)},
                  {"ownerId", orNull(ownerId)}};
}

std::string ImageFetchFailure::toString() const {
  return "image fetch failed: " + (statusCode ? std::to_string(*statusCode) : std::string("null")) +
         " " + address;
}

std::string compiledFaceLoaderText() { return "CompiledFaceLoader"; }

std::string faceSvgFallbackLoaderText(const std::string& sourceDescription) {
  return "FaceSvgFallbackLoader(" + sourceDescription + ")";
}

bool sameJson(const std::shared_ptr<const ui::Json>& a, const std::shared_ptr<const ui::Json>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

bool dependenciesEqual(const std::vector<ui::Json>& a, const std::vector<ui::Json>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].is_number() && b[i].is_number()) {
      if (isNaN(a[i]) && isNaN(b[i])) continue;
      if (a[i].get<double>() != b[i].get<double>()) return false;
      continue;
    }
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace hf
