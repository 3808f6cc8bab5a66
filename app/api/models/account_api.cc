#include "app/api/models/account_api.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "app/api/errors.h"
#include "app/api/models/model_json_private.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/api/transport.h"
#include "app/auth/account_deletion.h"
#include "app/config/storage.h"
#include "app/i18n/app_language.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

namespace {

constexpr std::size_t kRevealChunk = 500;
constexpr std::int64_t kRegistrationGiveUpMs = 180000;
constexpr std::int64_t kRegistrationSlowPollAfterMs = 10000;
constexpr const char* kRegistrationStartedKey = "hf.team-registration-started";
constexpr const char* kLeagueStartToldKey = "hf.team-registration-league-start-told";
constexpr const char* kUnconfirmed = "TeamRegistrationUnconfirmed";

ui::Future<void> writeThenDrop(std::string path, ApiBody body, std::vector<std::string> prefixes) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(prefixes);
}

const std::vector<std::string>& userRefreshPrefixes() {
  static const std::vector<std::string> prefixes{"/user/GetMe", "/user/GetProfile"};
  return prefixes;
}

// A JSON value in text form: a text as it is, null as "", anything else as its JSON text.
std::string textForm(const ui::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  if (const auto text = jsonStringOrNull(value)) return *text;
  return value.dump();
}

std::string readPictureUrl(const ui::Json& raw) {
  if (!raw.is_object()) return "";
  return textForm(jsonField(raw, "url"));
}

std::vector<InviteCode> readInviteCodes(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "codes"), InviteCode::fromJson);
}

std::vector<std::string> readSidebarPins(const ui::Json& raw) {
  std::vector<std::string> keys;
  const ui::Json& pins = jsonField(jsonMap(raw), "pins");
  if (!pins.is_array()) return keys;
  for (const ui::Json& pin : pins) {
    if (pin.is_object()) keys.push_back(textForm(jsonField(pin, "screenKey")));
  }
  return keys;
}

std::vector<DeveloperApp> readApps(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "apps"), DeveloperApp::fromJson);
}
std::vector<PersonalToken> readTokens(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "tokens"), PersonalToken::fromJson);
}
std::vector<AuthorizedApp> readAuthorizedApps(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "apps"), AuthorizedApp::fromJson);
}
std::vector<AppConversationLine> readConversation(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "lines"), AppConversationLine::fromJson);
}

std::optional<ReleaseNote> readUnseenNote(const ui::Json& raw) {
  const ui::Json& note = jsonField(raw, "note");
  if (note.is_null()) return std::nullopt;
  return ReleaseNote::fromJson(note);
}

std::vector<std::string> readCountryIds(const ui::Json& raw) {
  std::vector<std::string> ids;
  const ui::Json& countries = jsonField(jsonMap(raw), "countries");
  if (!countries.is_array()) return ids;
  for (const ui::Json& country : countries) {
    if (country.is_object()) ids.push_back(jsonStringOrNull(jsonField(country, "id")).value_or(""));
  }
  return ids;
}

ApiError unconfirmedError() {
  return ApiError(kUnconfirmed,
                  translate("shared.yourNewTeamIsNotConfirmedYetRefreshInAMomentToSeeWhetherItWasCreated"));
}

bool is401(const std::exception_ptr& error) {
  if (const auto* api = errorAs<ApiError>(error)) return api->status == 401;
  if (const auto* http = errorAs<ApiHttpError>(error)) return http->status == 401;
  return false;
}

bool isNationalTeam(const ManagedTeam& team) {
  return team.teamType == "SeniorNationalTeam" || team.teamType == "JuniorNationalTeam";
}

// The first team that is neither known nor a national team.
const ManagedTeam* firstNewTeam(const std::vector<ManagedTeam>& teams,
                                const std::vector<std::string>& known) {
  for (const ManagedTeam& team : teams) {
    if (isNationalTeam(team)) continue;
    if (std::find(known.begin(), known.end(), team.id) != known.end()) continue;
    return &team;
  }
  return nullptr;
}

ui::Future<std::vector<ManagedTeam>> readMyTeams() {
  return readPost<std::vector<ManagedTeam>>("/team/GetMyTeams", nullptr, &managedTeamsFromJson);
}

}  // namespace

// ---- UserApi --------------------------------------------------------------------------------

ui::Future<void> UserApi::confirmEmail() const {
  return writeThenDrop("/user/ConfirmEmail", nullptr, {"/user/GetMe"});
}

ui::Future<void> UserApi::changeUsername(std::string username) const {
  return writeThenDrop("/user/ChangeUsername", ui::Json{{"username", std::move(username)}},
                       userRefreshPrefixes());
}

ui::Future<void> UserApi::deleteProfilePicture() const {
  return writeThenDrop("/user/DeleteProfilePicture", nullptr, userRefreshPrefixes());
}

ui::Future<std::string> UserApi::updateProfilePicture(UploadFile file) const {
  ApiMultipartBody body;
  body.files.push_back(ApiMultipartFile{.fieldName = "File",
                                        .bytes = std::move(file.bytes),
                                        .fileName = std::move(file.fileName),
                                        .contentType = std::move(file.contentType)});
  ui::Future<std::string> post = apiPost<std::string>(
      "/user/UpdateProfilePicture", ApiBody(std::move(body)), {.decode = &readPictureUrl});
  std::string url = co_await post;
  invalidateReads(userRefreshPrefixes());
  co_return url;
}

ui::Future<std::vector<InviteCode>> UserApi::getMyInviteCodes() const {
  return readPost<std::vector<InviteCode>>("/user/GetMyInviteCodes", ui::Json::object(),
                                           &readInviteCodes);
}

ui::Future<std::vector<std::string>> UserApi::getSidebarPins() const {
  return readPost<std::vector<std::string>>("/user/GetSidebarPins", nullptr, &readSidebarPins);
}

ui::Future<void> UserApi::updateSidebarPins(std::vector<std::string> screenKeys) const {
  return writeThenDrop("/user/UpdateSidebarPins", ui::Json{{"screenKeys", std::move(screenKeys)}},
                       {"/user/GetSidebarPins"});
}

// ---- DeveloperApi ---------------------------------------------------------------------------

ui::Future<std::vector<DeveloperApp>> DeveloperApi::getMyApps() const {
  return readPost<std::vector<DeveloperApp>>("/developer/GetMyApps", nullptr, &readApps);
}

ui::Future<std::vector<PersonalToken>> DeveloperApi::getPersonalTokens() const {
  return readPost<std::vector<PersonalToken>>("/developer/GetPersonalTokens", nullptr,
                                              &readTokens);
}

ui::Future<std::vector<AuthorizedApp>> DeveloperApi::getAuthorizedApps() const {
  return readPost<std::vector<AuthorizedApp>>("/developer/GetAuthorizedApps", nullptr,
                                              &readAuthorizedApps);
}

ui::Future<std::vector<AppConversationLine>> DeveloperApi::getAppConversation(
    std::string apiClientId) const {
  return readPost<std::vector<AppConversationLine>>(
      "/developer/GetAppConversation", ui::Json{{"apiClientId", std::move(apiClientId)}},
      &readConversation);
}

ui::Future<CreatedPersonalToken> DeveloperApi::createPersonalToken(
    std::string name, std::vector<ApiScope> scopes, std::optional<std::int64_t> expiresInDays) const {
  ui::Json wireScopes = ui::Json::array();
  for (const ApiScope scope : scopes) wireScopes.push_back(wireText(scope));
  ui::Json body{{"name", std::move(name)}, {"scopes", std::move(wireScopes)}};
  if (expiresInDays) body["expiresInDays"] = *expiresInDays;
  return apiPost<CreatedPersonalToken>("/developer/CreatePersonalToken", std::move(body),
                                       {.privacy = ApiPrivacy{.redact = true},
                                        .decode = &CreatedPersonalToken::fromJson});
}

std::string authorizationRedirectUrl(const ui::Json& response) {
  return str(jsonMap(response), "redirectUrl");
}

// ---- ReleaseNotesApi, AccountDeletionApi, RevealStateApi ------------------------------------

ui::Future<ReleaseNotesPage> ReleaseNotesApi::getReleaseNotes(std::int64_t size,
                                                              std::int64_t offset) const {
  return readPost<ReleaseNotesPage>("/public/GetReleaseNotes",
                                    ui::Json{{"offset", offset}, {"size", size}},
                                    &ReleaseNotesPage::fromJson);
}

ui::Future<std::optional<ReleaseNote>> ReleaseNotesApi::getUnseen() const {
  return readPost<std::optional<ReleaseNote>>("/releasenote/GetUnseen", nullptr, &readUnseenNote);
}

ui::Future<void> ReleaseNotesApi::markSeen(std::string releaseNoteId) const {
  return apiPost<void>("/releasenote/MarkSeen",
                       ui::Json{{"releaseNoteId", std::move(releaseNoteId)}});
}

ui::Future<ui::DateTime> AccountDeletionApi::scheduleDeletion(std::string username) const {
  return scheduleAccountDeletion(apiClient().shared_from_this(), std::move(username));
}

ui::Future<ui::Json> RevealStateApi::syncReveals(std::set<std::string> matches,
                                                 std::optional<std::string> since,
                                                 std::optional<std::string> teamId,
                                                 std::optional<std::string> trainingId) const {
  ui::Json trainings = ui::Json::array();
  if (teamId && trainingId) {
    trainings.push_back(ui::Json{{"teamId", *teamId}, {"trainingId", *trainingId}});
  }
  const std::vector<std::string> ids(matches.begin(), matches.end());
  ui::Json last;
  std::size_t offset = 0;
  do {
    const std::size_t end = std::min(ids.size(), offset + kRevealChunk);
    ui::Json body{{"matches", std::vector<std::string>(ids.begin() + offset, ids.begin() + end)},
                  {"trainings", trainings}};
    if (since) body["since"] = *since;
    ui::Future<ui::Json> post =
        apiClient().post<ui::Json>("/userpreferences/SyncReveals", std::move(body));
    last = co_await post;
    offset = end;
  } while (offset < ids.size());
  co_return last;
}

// ---- Team registration ----------------------------------------------------------------------

RegistrationStatus RegistrationStatus::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  std::optional<ui::DateTime> expected;
  if (const auto text = strOrNull(m, "nextSeasonExpectedAt")) {
    expected = ui::DateTime::tryParse(*text);
  }
  return {.isAwaiting = boolean(m, "isAwaiting"),
          .isWaitingForOffseason = boolean(m, "isWaitingForOffseason"),
          .teamId = strOrNull(m, "teamId"),
          .leagueStartsNextSeason = boolean(m, "leagueStartsNextSeason"),
          .nextSeasonExpectedAt = expected};
}

std::function<std::int64_t()>& registrationNowMs() {
  static std::function<std::int64_t()> clock;
  return clock;
}

namespace {
std::int64_t registrationNow() {
  const auto& clock = registrationNowMs();
  return clock ? clock() : apiClient().nowMs();
}
}  // namespace

bool isCreateOutcomeUncertain(const std::exception_ptr& error) {
  if (is401(error)) return false;
  if (const auto* api = errorAs<ApiError>(error)) {
    static const char* const kUncertain[] = {"TeamNameTaken", "TeamLimitReached",
                                             "ExtraTeamRequired", "TeamCountryTaken",
                                             "TeamAssignmentFailed"};
    return std::any_of(std::begin(kUncertain), std::end(kUncertain),
                       [&](const char* code) { return api->code == code; });
  }
  return true;
}

KeyValueStore& TeamRegistrationApi::store() const {
  return store_ ? *store_ : sharedPreferencesStore();
}


ui::Future<std::vector<std::string>> TeamRegistrationApi::getRegistrableCountries() const {
  return readPost<std::vector<std::string>>("/teamregistration/GetRegistrableCountries", nullptr,
                                            &readCountryIds);
}

ui::Future<void> TeamRegistrationApi::completeOnboarding(std::string teamId) const {
  ui::Future<void> post =
      apiPost<void>("/teamregistration/CompleteOnboarding", ui::Json{{"teamId", std::move(teamId)}});
  co_await post;
  invalidateReads({"/team/GetMyTeams"});
  invalidateReads({"/teamregistration/"});
}

// The flow's coroutines take the store by pointer: an endpoint object is often a temporary
// that is gone before the flow ends.
namespace {

ui::Future<void> dropReadsAndForgetStart(KeyValueStore* store) {
  invalidateReads({"/team/GetMyTeams", "/teamregistration/"});
  try {
    ui::Future<void> removed = store->remove(kRegistrationStartedKey);
    co_await removed;
  } catch (...) {
    // Forgetting the start is best effort; the flow goes on either way.
  }
}

ui::Future<std::string> waitForRegistrationWith(KeyValueStore* store,
                                                std::function<void()> onWaitingForOffseason,
                                                LeagueStartsNextSeason onLeagueStartsNextSeason) {
  std::int64_t start = registrationNow();
  std::optional<RegistrationStatus> status;
  for (;;) {
    if (registrationNow() - start >= kRegistrationGiveUpMs) throw unconfirmedError();
    status.reset();
    std::exception_ptr failure;
    try {
      ui::Future<RegistrationStatus> poll = apiPost<RegistrationStatus>(
          "/teamregistration/GetStatus", nullptr, {.decode = &RegistrationStatus::fromJson});
      status = co_await poll;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure && (errorAs<ApiError>(failure) || is401(failure))) std::rethrow_exception(failure);
    if (status && status->isWaitingForOffseason) {
      if (onWaitingForOffseason) onWaitingForOffseason();
      start = registrationNow();
    }
    if (status && !status->isAwaiting) break;
    const bool slow = registrationNow() - start >= kRegistrationSlowPollAfterMs;
    co_await ui::delayed(slow ? std::chrono::seconds(3) : std::chrono::seconds(1));
  }
  if (!status->teamId || status->teamId->empty()) throw unconfirmedError();
  const std::string teamId = *status->teamId;
  if (status->leagueStartsNextSeason) {
    ui::Future<std::optional<std::string>> read = store->getString(kLeagueStartToldKey);
    const std::optional<std::string> told = co_await read;  // a failed read reads as absent
    if (told != teamId) {
      try {
        ui::Future<void> write = store->setString(kLeagueStartToldKey, teamId);
        co_await write;
      } catch (...) {
        // Announced all the same: the notice matters more than remembering it.
      }
      if (onLeagueStartsNextSeason) onLeagueStartsNextSeason(status->nextSeasonExpectedAt);
    }
  }
  co_return teamId;
}

ui::Future<ManagedTeam> confirmCreatedTeamWith(KeyValueStore* store,
                                               std::optional<std::vector<std::string>> knownTeamIds,
                                               LeagueStartsNextSeason onLeagueStartsNextSeason,
                                               std::function<void()> onWaitingForOffseason) {
  std::optional<std::string> reportedId;
  std::exception_ptr failure;
  try {
    ui::Future<std::string> wait =
        waitForRegistrationWith(store, onWaitingForOffseason, onLeagueStartsNextSeason);
    reportedId = co_await wait;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    const auto* api = errorAs<ApiError>(failure);
    if (!(api && api->code == kUnconfirmed && knownTeamIds)) {
      ui::Future<void> cleanup = dropReadsAndForgetStart(store);
      co_await cleanup;
      std::rethrow_exception(failure);
    }
  }
  ui::Future<void> cleanup = dropReadsAndForgetStart(store);
  co_await cleanup;
  ui::Future<std::vector<ManagedTeam>> read = readMyTeams();
  const std::vector<ManagedTeam> teams = co_await read;
  if (reportedId) {
    for (const ManagedTeam& team : teams) {
      if (team.id == *reportedId) co_return team;
    }
  }
  if (knownTeamIds) {
    if (const ManagedTeam* team = firstNewTeam(teams, *knownTeamIds)) co_return *team;
  }
  throw unconfirmedError();
}

ui::Future<ManagedTeam> recoverFailedCreate(KeyValueStore* store, std::exception_ptr createError,
                                            std::optional<std::vector<std::string>> knownTeamIds,
                                            LeagueStartsNextSeason onLeagueStartsNextSeason,
                                            std::function<void()> onWaitingForOffseason) {
  std::exception_ptr kept = createError;
  try {
    ui::Future<std::string> wait =
        waitForRegistrationWith(store, onWaitingForOffseason, onLeagueStartsNextSeason);
    co_await wait;
  } catch (...) {
    const std::exception_ptr waitError = std::current_exception();
    const auto* waitApi = errorAs<ApiError>(waitError);
    if (is401(waitError) ||
        (waitApi && waitApi->code != kUnconfirmed && !errorAs<ApiError>(createError))) {
      kept = waitError;
    }
  }
  ui::Future<void> cleanup = dropReadsAndForgetStart(store);
  co_await cleanup;
  if (is401(kept)) std::rethrow_exception(kept);
  std::vector<ManagedTeam> teams;
  try {
    ui::Future<std::vector<ManagedTeam>> read = readMyTeams();
    teams = co_await read;
  } catch (...) {
    noteReadFailure("getMyTeams", std::current_exception());
  }
  if (const ManagedTeam* team = firstNewTeam(teams, knownTeamIds.value_or(std::vector<std::string>{}))) {
    co_return *team;
  }
  std::rethrow_exception(kept);
}

ui::Future<ManagedTeam> createTeamWith(KeyValueStore* store, CreateTeamRequest request,
                                       std::optional<std::vector<std::string>> knownTeamIds,
                                       LeagueStartsNextSeason onLeagueStartsNextSeason,
                                       std::function<void()> onWaitingForOffseason) {
  const std::string language = tagOf(I18n::instance().currentLanguage());
  try {
    ui::Future<void> marked =
        store->setString(kRegistrationStartedKey, std::to_string(registrationNow()));
    co_await marked;
  } catch (...) {
    // A registration start that cannot be stored only loses the resume hint.
  }
  std::exception_ptr createError;
  try {
    ui::Future<void> post = apiPost<void>("/teamregistration/CreateTeam",
                                          ui::Json{{"name", std::move(request.name)},
                                                   {"arenaName", std::move(request.arenaName)},
                                                   {"countryId", std::move(request.countryId)},
                                                   {"language", language}});
    co_await post;
  } catch (...) {
    createError = std::current_exception();
  }
  if (!createError) {
    ui::Future<ManagedTeam> confirmed =
        confirmCreatedTeamWith(store, std::move(knownTeamIds), onLeagueStartsNextSeason,
                               onWaitingForOffseason);
    co_return co_await confirmed;
  }
  if (!isCreateOutcomeUncertain(createError)) {
    try {
      ui::Future<void> removed = store->remove(kRegistrationStartedKey);
      co_await removed;
    } catch (...) {
    }
    std::rethrow_exception(createError);
  }
  ui::Future<ManagedTeam> recovered = recoverFailedCreate(
      store, createError, std::move(knownTeamIds), onLeagueStartsNextSeason, onWaitingForOffseason);
  co_return co_await recovered;
}


}  // namespace

ui::Future<std::string> TeamRegistrationApi::waitForRegistration(
    std::function<void()> onWaitingForOffseason,
    LeagueStartsNextSeason onLeagueStartsNextSeason) const {
  return waitForRegistrationWith(&store(), std::move(onWaitingForOffseason),
                                 std::move(onLeagueStartsNextSeason));
}

ui::Future<ManagedTeam> TeamRegistrationApi::confirmCreatedTeam(
    std::optional<std::vector<std::string>> knownTeamIds,
    LeagueStartsNextSeason onLeagueStartsNextSeason,
    std::function<void()> onWaitingForOffseason) const {
  return confirmCreatedTeamWith(&store(), std::move(knownTeamIds),
                                std::move(onLeagueStartsNextSeason),
                                std::move(onWaitingForOffseason));
}

ui::Future<ManagedTeam> TeamRegistrationApi::createTeam(
    CreateTeamRequest request, std::optional<std::vector<std::string>> knownTeamIds,
    LeagueStartsNextSeason onLeagueStartsNextSeason,
    std::function<void()> onWaitingForOffseason) const {
  return createTeamWith(&store(), std::move(request), std::move(knownTeamIds),
                        std::move(onLeagueStartsNextSeason), std::move(onWaitingForOffseason));
}

}  // namespace hf
