// The endpoint objects of the account pages and settings: the user's name, e-mail, picture,
// invite codes and sidebar pins (UserApi); personal tokens and the developer area's reads
// (DeveloperApi); release notes (ReleaseNotesApi); the account deletion (AccountDeletionApi);
// the revealed-results sync (RevealStateApi); and the team registration flow
// (TeamRegistrationApi). Endpoint objects hold no state: create one where needed. Reads go
// through the shared cached read routine without a hold rule; writes drop the reads they
// made stale only after they succeeded. Requests that carry a token or the account deletion
// are sent redacted (their bodies stay out of the diagnostics). Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/models/developer_records.h"
#include "app/api/models/invite_records.h"
#include "app/api/models/release_records.h"
#include "app/auth/auth_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

class KeyValueStore;

// A picked file for an upload.
struct UploadFile {
  std::string bytes;
  std::string fileName;
  std::optional<std::string> contentType;
};

class UserApi {
 public:
  // Then drops "/user/GetMe".
  ui::Future<void> confirmEmail() const;
  // These three then drop "/user/GetMe" and "/user/GetProfile".
  ui::Future<void> changeUsername(std::string username) const;
  ui::Future<void> deleteProfilePicture() const;
  // Multipart with the one file part "File"; the answer's "url" as text ("" when the answer
  // is not an object or "url" is null).
  ui::Future<std::string> updateProfilePicture(UploadFile file) const;
  // The "codes" list of the answer (empty when it is not a list).
  ui::Future<std::vector<InviteCode>> getMyInviteCodes() const;
  // The "screenKey" of every object in "pins", in text form.
  ui::Future<std::vector<std::string>> getSidebarPins() const;
  // Then drops "/user/GetSidebarPins".
  ui::Future<void> updateSidebarPins(std::vector<std::string> screenKeys) const;
};

class DeveloperApi {
 public:
  ui::Future<std::vector<DeveloperApp>> getMyApps() const;
  ui::Future<std::vector<PersonalToken>> getPersonalTokens() const;
  ui::Future<std::vector<AuthorizedApp>> getAuthorizedApps() const;
  ui::Future<std::vector<AppConversationLine>> getAppConversation(std::string apiClientId) const;
  // Redacted write: "name", the scopes' wire texts in the given order, and "expiresInDays"
  // only when given. The answer carries the token, shown once.
  ui::Future<CreatedPersonalToken> createPersonalToken(
      std::string name, std::vector<ApiScope> scopes,
      std::optional<std::int64_t> expiresInDays = std::nullopt) const;
};

// The "redirectUrl" of an authorisation decision's answer ("" when absent).
std::string authorizationRedirectUrl(const ui::Json& response);

class ReleaseNotesApi {
 public:
  // Cached read of "/public/GetReleaseNotes" with "offset", then "size".
  ui::Future<ReleaseNotesPage> getReleaseNotes(std::int64_t size, std::int64_t offset = 0) const;
  // The unseen note ("note" of the answer), nullopt when there is none.
  ui::Future<std::optional<ReleaseNote>> getUnseen() const;
  // Drops nothing.
  ui::Future<void> markSeen(std::string releaseNoteId) const;
};

class AccountDeletionApi {
 public:
  // Redacted; drops "/accountDeletion/GetDeletion", then fails with "ScheduleDeletion answered
  // without deletesAt" when the answer has no date (the account flow's own scheduling call).
  ui::Future<ui::DateTime> scheduleDeletion(std::string username) const;
};

class RevealStateApi {
 public:
  // Posts "/userpreferences/SyncReveals" once per chunk of at most 500 match ids (one chunk
  // even for none), each with "matches", "trainings" (one {teamId, trainingId} when both are
  // given) and "since" when given. The first failed chunk ends the sync with its error.
  // Returns the last chunk's answer (the user's reveal flags).
  ui::Future<ui::Json> syncReveals(std::set<std::string> matches = {},
                                   std::optional<std::string> since = std::nullopt,
                                   std::optional<std::string> teamId = std::nullopt,
                                   std::optional<std::string> trainingId = std::nullopt) const;
};

// The server's view of the manager's pending team registration.
struct RegistrationStatus {
  bool isAwaiting = false;
  bool isWaitingForOffseason = false;
  std::optional<std::string> teamId;
  bool leagueStartsNextSeason = false;
  std::optional<ui::DateTime> nextSeasonExpectedAt;
  static RegistrationStatus fromJson(const ui::Json& value);
};

struct CreateTeamRequest {
  std::string name;
  std::string arenaName;
  std::string countryId;
};

// The registration flow's clock in epoch ms; replaceable (null: the API client's clock).
std::function<std::int64_t()>& registrationNowMs();

// Whether a failed create may still have made a team: a 401 (ApiError or ApiHttpError) is
// certain; another ApiError only for "TeamNameTaken", "TeamLimitReached",
// "ExtraTeamRequired", "TeamCountryTaken" and "TeamAssignmentFailed"; anything else (network,
// time-out) is uncertain.
bool isCreateOutcomeUncertain(const std::exception_ptr& error);

using LeagueStartsNextSeason = std::function<void(std::optional<ui::DateTime> nextSeasonExpectedAt)>;

class TeamRegistrationApi {
 public:
  // `store` keeps the registration start and the league-start notice (null: the app's
  // preferences store); it must outlive the calls (the object itself need not).
  explicit TeamRegistrationApi(KeyValueStore* store = nullptr) : store_(store) {}

  // The "id" of every object in "countries".
  ui::Future<std::vector<std::string>> getRegistrableCountries() const;

  // Creates the team and waits until the server has set it up; returns it from the manager's
  // teams. A failure that leaves the outcome uncertain looks for a new team all the same
  // (one not in `knownTeamIds` and not a national team) before the error is thrown.
  ui::Future<ManagedTeam> createTeam(CreateTeamRequest request,
                                     std::optional<std::vector<std::string>> knownTeamIds,
                                     LeagueStartsNextSeason onLeagueStartsNextSeason,
                                     std::function<void()> onWaitingForOffseason) const;

  // The confirmation after a create (also used to resume a registration).
  ui::Future<ManagedTeam> confirmCreatedTeam(std::optional<std::vector<std::string>> knownTeamIds,
                                             LeagueStartsNextSeason onLeagueStartsNextSeason,
                                             std::function<void()> onWaitingForOffseason) const;

  // Polls "/teamregistration/GetStatus" (every second for the first 10 s, then every 3 s)
  // until the status is no longer awaiting; gives up with ApiError
  // "TeamRegistrationUnconfirmed" after 180 s (a waiting-for-offseason status restarts the
  // count) or when the final status names no team. ApiErrors and 401s end the poll; other
  // failures are absorbed. Announces a league start that this device has not announced for
  // the team yet. Returns the new team's id.
  ui::Future<std::string> waitForRegistration(std::function<void()> onWaitingForOffseason,
                                              LeagueStartsNextSeason onLeagueStartsNextSeason) const;

  // Then drops "/team/GetMyTeams", then "/teamregistration/".
  ui::Future<void> completeOnboarding(std::string teamId) const;

 private:
  KeyValueStore& store() const;

  KeyValueStore* store_;
};

}  // namespace hf
