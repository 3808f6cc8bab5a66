// The records of the authentication state: the signed-in user from "/user/GetMe", the managed
// teams from "/team/GetMyTeams", an invitation code the server refused after registration,
// and the immutable AuthState value that the app-wide authentication notifier publishes.
// Immutable values; any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct UserRestriction {
  std::string kind;
  std::optional<std::string> expiresAt;

  static UserRestriction fromJson(const ui::Json& json);
  ui::Json toJson() const;
};

struct User {
  std::string id;
  std::string username;
  std::optional<std::string> country;
  std::optional<std::string> lastActiveAt;
  std::optional<std::string> role;
  std::optional<std::string> profilePicture;
  std::optional<std::string> accountDeletionScheduledAt;
  std::vector<std::string> teamIds;
  std::optional<double> acceptedBetaTermsVersion;
  std::optional<double> currentBetaTermsVersion;
  bool managerNamePending = false;
  bool renameOwed = false;
  bool emailPending = false;
  std::vector<UserRestriction> restrictions;

  static User fromJson(const ui::Json& json);
  ui::Json toJson() const;
};

struct ManagedTeam {
  std::string id;
  std::string name;
  std::string initials;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> teamType;
  std::optional<std::string> countryId;
  std::optional<std::string> nationId;
  bool isOnBoarding = false;

  static ManagedTeam fromJson(const ui::Json& json);
  ui::Json toJson() const;
};

// The teams of a "/team/GetMyTeams" answer: its "teams" list, or the answer itself when it is
// a list.
std::vector<ManagedTeam> managedTeamsFromJson(const ui::Json& json);

struct RegistrationInviteIssue {
  std::string code;
  std::string reason;

  // An object with text "code" and "reason"; anything else gives none.
  static std::optional<RegistrationInviteIssue> fromJson(const ui::Json& json);
  // "auth.inviteCodeAlreadyUsed" (AlreadyUsed), "auth.inviteCodeUnavailable" (Unavailable),
  // else "auth.inviteCodeInvalid".
  std::string reasonKey() const;
};

using UserPtr = std::shared_ptr<const User>;
using ManagedTeamList = std::shared_ptr<const std::vector<ManagedTeam>>;

// Who is signed in, with which teams, and whether the app can be used. Equality compares the
// user and team list by identity (the notifier keeps unchanged objects) and the flags by value.
struct AuthState {
  UserPtr user;
  ManagedTeamList teams = std::make_shared<const std::vector<ManagedTeam>>();
  bool isLoading = true;
  bool hasSessionError = false;
  bool isAccountRestricted = false;

  struct Changes {
    std::optional<UserPtr> user;
    std::optional<ManagedTeamList> teams;
    std::optional<bool> isLoading;
    std::optional<bool> hasSessionError;
    std::optional<bool> isAccountRestricted;
    bool clearUser = false;  // wins over `user`
  };
  AuthState copyWith(Changes changes) const;

  friend bool operator==(const AuthState& a, const AuthState& b) {
    return a.user == b.user && a.teams == b.teams && a.isLoading == b.isLoading &&
           a.hasSessionError == b.hasSessionError && a.isAccountRestricted == b.isAccountRestricted;
  }
};

// `previous` when it is the same object or its JSON text equals that of `next`, else `next`.
UserPtr keepIfUnchanged(const UserPtr& previous, const UserPtr& next);
ManagedTeamList keepIfUnchanged(const ManagedTeamList& previous, const ManagedTeamList& next);

}  // namespace hf
