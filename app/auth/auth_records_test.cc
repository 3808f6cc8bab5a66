#include "app/auth/auth_records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hf {
namespace {

using ui::Json;

TEST(User, ReadsLenientlyAndWritesTheSameKeys) {
  const User user = User::fromJson(Json::parse(R"({"id":"u1","country":7,"role":true,
      "teamIds":["t1","t2"],"acceptedBetaTermsVersion":"3","managerNamePending":"yes",
      "emailPending":true,"restrictions":[{"kind":"chat"}]})"));
  EXPECT_EQ(user.username, "");
  EXPECT_EQ(user.country, "7");
  EXPECT_EQ(user.role, "true");
  EXPECT_EQ(user.acceptedBetaTermsVersion, 3);
  EXPECT_FALSE(user.managerNamePending);
  EXPECT_TRUE(user.emailPending);
  ASSERT_EQ(user.restrictions.size(), 1u);
  EXPECT_EQ(user.restrictions[0].kind, "chat");
  EXPECT_EQ(User::fromJson(user.toJson()).toJson(), user.toJson());
}

TEST(ManagedTeam, ListFromAnswerOrItsTeams) {
  EXPECT_EQ(managedTeamsFromJson(Json::parse(R"([{"id":"a"}])")).size(), 1u);
  const auto teams = managedTeamsFromJson(Json::parse(R"({"teams":[{"id":"a","isOnBoarding":true},{}]})"));
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_TRUE(teams[0].isOnBoarding);
  EXPECT_TRUE(managedTeamsFromJson(Json::parse(R"({"teams":null})")).empty());
}

TEST(KeepIfUnchanged, KeepsTheOldObjectWhenTheJsonIsEqual) {
  auto a = std::make_shared<const User>(User::fromJson(Json{{"id", "u1"}}));
  auto same = std::make_shared<const User>(User::fromJson(Json{{"id", "u1"}}));
  auto other = std::make_shared<const User>(User::fromJson(Json{{"id", "u2"}}));
  EXPECT_EQ(keepIfUnchanged(a, same), a);
  EXPECT_EQ(keepIfUnchanged(a, other), other);
  EXPECT_EQ(keepIfUnchanged(UserPtr(), same), same);

  auto teams = std::make_shared<const std::vector<ManagedTeam>>(managedTeamsFromJson(Json::parse(R"([{"id":"t"}])")));
  auto again = std::make_shared<const std::vector<ManagedTeam>>(managedTeamsFromJson(Json::parse(R"([{"id":"t"}])")));
  EXPECT_EQ(keepIfUnchanged(teams, again), teams);
}

TEST(AuthState, CopyWithAndIdentityEquality) {
  const AuthState start;
  EXPECT_TRUE(start.isLoading);
  auto user = std::make_shared<const User>();
  const AuthState signedIn = start.copyWith({.user = user, .isLoading = false});
  EXPECT_EQ(signedIn.user, user);
  EXPECT_FALSE(signedIn == start);
  EXPECT_FALSE(signedIn.copyWith({.user = user, .clearUser = true}).user);
  EXPECT_TRUE(signedIn.copyWith({}) == signedIn);
  auto equalUser = std::make_shared<const User>();
  EXPECT_FALSE(signedIn.copyWith({.user = equalUser}) == signedIn);  // identity, not content
}

TEST(RegistrationInviteIssue, ReasonKeys) {
  EXPECT_FALSE(RegistrationInviteIssue::fromJson(Json::parse(R"({"code":"X"})")));
  const std::pair<const char*, const char*> cases[] = {{"AlreadyUsed", "auth.inviteCodeAlreadyUsed"},
                                                       {"Unavailable", "auth.inviteCodeUnavailable"},
                                                       {"Other", "auth.inviteCodeInvalid"}};
  for (const auto& [reason, key] : cases) {
    EXPECT_EQ(RegistrationInviteIssue::fromJson(Json{{"code", "X"}, {"reason", reason}})->reasonKey(), key);
  }
}

}  // namespace
}  // namespace hf
