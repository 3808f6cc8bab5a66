#include "app/state/viewed_team.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/api/errors.h"

namespace hf {

namespace {

constexpr std::array<std::string_view, 23> kUnavailableCodes = {
    "IdentityIdInvalid",        "UserIdInvalid",          "TeamIdInvalid",
    "PlayerIdInvalid",          "StaffIdInvalid",         "MatchIdInvalid",
    "SeasonIdInvalid",          "CompetitionEditionIdInvalid", "CompetitionGroupIdInvalid",
    "CompetitionIdInvalid",     "CompetitionStageIdInvalid",   "CompetitionIsNotLeague",
    "TacticIdInvalid",          "TacticChanged",          "AuctionIdInvalid",
    "BookmarkIdInvalid",        "ElectionIdInvalid",      "CandidateIdInvalid",
    "PostNotFound",             "CommentNotFound",        "NotFound",
    "BadRequest",               "MissingPermission",
};

}  // namespace

const ui::Provider<std::optional<ViewedTeam>> viewedTeamProvider(
    [](ui::Ref&) { return std::optional<ViewedTeam>(); },
    {.name = "viewedTeam", .dependencies = {}});

bool isUnavailableError(const std::exception_ptr& error) {
  const auto* api = errorAs<ApiError>(error);
  if (!api) return false;
  return std::find(kUnavailableCodes.begin(), kUnavailableCodes.end(), api->code) !=
         kUnavailableCodes.end();
}

}  // namespace hf
