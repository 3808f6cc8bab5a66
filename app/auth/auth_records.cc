#include "app/auth/auth_records.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/api/json_fields.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

namespace {

ui::Json optionalJson(const std::optional<std::string>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

ui::Json optionalJson(const std::optional<double>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

template <class T, class ToJson>
bool sameJson(const T& a, const T& b, ToJson toJson) {
  try {
    return ui::jsonEncode(toJson(a)) == ui::jsonEncode(toJson(b));
  } catch (...) {
    return false;  // cannot compare: take the new value
  }
}

}  // namespace

UserRestriction UserRestriction::fromJson(const ui::Json& json) {
  return {jsonString(jsonField(json, "kind")), jsonStringOrNull(jsonField(json, "expiresAt"))};
}

ui::Json UserRestriction::toJson() const {
  return {{"kind", kind}, {"expiresAt", optionalJson(expiresAt)}};
}

User User::fromJson(const ui::Json& json) {
  User user;
  user.id = jsonString(jsonField(json, "id"));
  user.username = jsonString(jsonField(json, "username"));
  user.country = jsonStringOrNull(jsonField(json, "country"));
  user.lastActiveAt = jsonStringOrNull(jsonField(json, "lastActiveAt"));
  user.role = jsonStringOrNull(jsonField(json, "role"));
  user.profilePicture = jsonStringOrNull(jsonField(json, "profilePicture"));
  user.accountDeletionScheduledAt = jsonStringOrNull(jsonField(json, "accountDeletionScheduledAt"));
  user.teamIds = jsonList(jsonField(json, "teamIds"), jsonString);
  user.acceptedBetaTermsVersion = jsonNumOrNull(jsonField(json, "acceptedBetaTermsVersion"));
  user.currentBetaTermsVersion = jsonNumOrNull(jsonField(json, "currentBetaTermsVersion"));
  user.managerNamePending = jsonBool(jsonField(json, "managerNamePending"));
  user.renameOwed = jsonBool(jsonField(json, "renameOwed"));
  user.emailPending = jsonBool(jsonField(json, "emailPending"));
  user.restrictions = jsonList(jsonField(json, "restrictions"), UserRestriction::fromJson);
  return user;
}

ui::Json User::toJson() const {
  ui::Json restrictionList = ui::Json::array();
  for (const auto& r : restrictions) restrictionList.push_back(r.toJson());
  return {{"id", id},
          {"username", username},
          {"country", optionalJson(country)},
          {"lastActiveAt", optionalJson(lastActiveAt)},
          {"role", optionalJson(role)},
          {"profilePicture", optionalJson(profilePicture)},
          {"accountDeletionScheduledAt", optionalJson(accountDeletionScheduledAt)},
          {"teamIds", teamIds},
          {"acceptedBetaTermsVersion", optionalJson(acceptedBetaTermsVersion)},
          {"currentBetaTermsVersion", optionalJson(currentBetaTermsVersion)},
          {"managerNamePending", managerNamePending},
          {"renameOwed", renameOwed},
          {"emailPending", emailPending},
          {"restrictions", std::move(restrictionList)}};
}

ManagedTeam ManagedTeam::fromJson(const ui::Json& json) {
  ManagedTeam team;
  team.id = jsonString(jsonField(json, "id"));
  team.name = jsonString(jsonField(json, "name"));
  team.initials = jsonString(jsonField(json, "initials"));
  team.logo = jsonStringOrNull(jsonField(json, "logo"));
  team.banner = jsonStringOrNull(jsonField(json, "banner"));
  team.teamType = jsonStringOrNull(jsonField(json, "teamType"));
  team.countryId = jsonStringOrNull(jsonField(json, "countryId"));
  team.nationId = jsonStringOrNull(jsonField(json, "nationId"));
  team.isOnBoarding = jsonBool(jsonField(json, "isOnBoarding"));
  return team;
}

ui::Json ManagedTeam::toJson() const {
  return {{"id", id},
          {"name", name},
          {"initials", initials},
          {"logo", optionalJson(logo)},
          {"banner", optionalJson(banner)},
          {"teamType", optionalJson(teamType)},
          {"countryId", optionalJson(countryId)},
          {"nationId", optionalJson(nationId)},
          {"isOnBoarding", isOnBoarding}};
}

std::vector<ManagedTeam> managedTeamsFromJson(const ui::Json& json) {
  return jsonListField(json, "teams", ManagedTeam::fromJson);
}

std::optional<RegistrationInviteIssue> RegistrationInviteIssue::fromJson(const ui::Json& json) {
  const ui::Json& code = jsonField(json, "code");
  const ui::Json& reason = jsonField(json, "reason");
  if (!code.is_string() || !reason.is_string()) return std::nullopt;
  return RegistrationInviteIssue{code.get<std::string>(), reason.get<std::string>()};
}

std::string RegistrationInviteIssue::reasonKey() const {
  if (reason == "AlreadyUsed") return "auth.inviteCodeAlreadyUsed";
  if (reason == "Unavailable") return "auth.inviteCodeUnavailable";
  return "auth.inviteCodeInvalid";
}

AuthState AuthState::copyWith(Changes changes) const {
  AuthState next = *this;
  if (changes.user) next.user = *changes.user;
  if (changes.clearUser) next.user = nullptr;
  if (changes.teams) next.teams = *changes.teams;
  if (changes.isLoading) next.isLoading = *changes.isLoading;
  if (changes.hasSessionError) next.hasSessionError = *changes.hasSessionError;
  if (changes.isAccountRestricted) next.isAccountRestricted = *changes.isAccountRestricted;
  return next;
}

UserPtr keepIfUnchanged(const UserPtr& previous, const UserPtr& next) {
  if (previous == next) return previous;
  if (!previous || !next) return next;
  return sameJson(*previous, *next, [](const User& u) { return u.toJson(); }) ? previous : next;
}

ManagedTeamList keepIfUnchanged(const ManagedTeamList& previous, const ManagedTeamList& next) {
  if (previous == next) return previous;
  if (!previous || !next) return next;
  const auto encode = [](const std::vector<ManagedTeam>& teams) {
    ui::Json list = ui::Json::array();
    for (const auto& team : teams) list.push_back(team.toJson());
    return list;
  };
  return sameJson(*previous, *next, encode) ? previous : next;
}

}  // namespace hf
