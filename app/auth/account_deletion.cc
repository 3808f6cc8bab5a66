#include "app/auth/account_deletion.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/api/client.h"
#include "app/api/errors.h"
#include "app/api/json_fields.h"
#include "app/config/storage.h"
#include "app/auth/kratos_flow_error.h"
#include "app/auth/kratos_records.h"
#include "app/i18n/i18n.h"

namespace hf {

namespace {

constexpr const char kScheduleFallback[] = "other.deleteAccountCouldNotSchedule";

const char* const kWipeKeys[] = {
    "hf.coach.memory",  "hf.coach.memory.owner", "hf.current-team-selection",
    "hf.logoProjects",  "hf.logoUploads",        "hf.logoCrops",
    "hf.bannerProjects", "hf.jerseyColors",      "hf.jerseyExtras",
    "hf.hqAppearance",  "hf.arenaAppearance",    "hf.auth.pendingRecovery",
};
const char* const kWipePrefixes[] = {"hf.training.revealSeen.", "hf.weeklyRecap.seen.",
                                     "hf.tactics.defaultPreset.", "hf.team-registration-"};
const char* const kUserPrefixes[] = {"hf.hide-game-scores.", "hf.match-results.",
                                     "hf.match-results-since.", "hf.account-reveals."};
constexpr const char kCalendarFilterPrefix[] = "hf.calendar-bar.filter:";

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The user-facing text of a failure, or the translated fallback.
std::string failureText(const std::exception_ptr& error, const char* fallbackKey) {
  try {
    std::rethrow_exception(error);
  } catch (const KratosFlowError& e) {
    if (!e.text().empty()) return e.text();
  } catch (const ApiError& e) {
    if (!e.description.empty() && e.description != e.code) return e.description;
  } catch (...) {
  }
  return translate(fallbackKey);
}

}  // namespace

ui::ValueNotifier<std::optional<AccountDeletionReceipt>>& accountDeletionReceipt() {
  static auto* receipt = new ui::ValueNotifier<std::optional<AccountDeletionReceipt>>(std::nullopt);
  return *receipt;
}

ui::Future<ui::DateTime> scheduleAccountDeletion(std::shared_ptr<ApiClient> api,
                                                 std::string username) {
  ApiCallOptions<ui::Json> options;
  options.privacy = ApiPrivacy{.redact = true};
  ui::Json body = ui::Json::object();
  body["username"] = std::move(username);
  ui::Json answer = co_await api->post<ui::Json>("/accountDeletion/ScheduleDeletion",
                                                 std::move(body), std::move(options));
  api->invalidate({"/accountDeletion/GetDeletion"});
  const auto text = jsonStringOrNull(jsonField(answer, "deletesAt"));
  const auto deletesAt = text ? ui::DateTime::tryParse(*text) : std::nullopt;
  if (!deletesAt) {
    throw ApiInvalidResponseError("ScheduleDeletion answered without deletesAt");
  }
  co_return *deletesAt;
}

bool isDeviceWipeKey(const std::string& key, const std::optional<std::string>& userId) {
  for (const char* exact : kWipeKeys) {
    if (key == exact) return true;
  }
  for (const char* prefix : kWipePrefixes) {
    if (startsWith(key, prefix)) return true;
  }
  if (userId) {
    for (const char* prefix : kUserPrefixes) {
      if (key == prefix + *userId) return true;
    }
    return startsWith(key, kCalendarFilterPrefix + *userId + ":");
  }
  for (const char* prefix : kUserPrefixes) {
    if (startsWith(key, prefix)) return true;
  }
  return startsWith(key, kCalendarFilterPrefix);
}

ui::Future<void> wipeDeviceKeys(std::vector<KeyValueStore*> stores,
                                std::optional<std::string> userId) {
  for (KeyValueStore* store : stores) {
    std::vector<std::string> keys;
    try {
      keys = co_await store->keys();
    } catch (...) {
      keys.clear();  // a failed listing counts as none
    }
    std::vector<std::string> doomed;
    for (const std::string& key : keys) {
      if (isDeviceWipeKey(key, userId)) doomed.push_back(key);
    }
    if (userId) {
      for (const char* prefix : kUserPrefixes) doomed.push_back(prefix + *userId);
    }
    for (std::string& key : doomed) {
      try {
        co_await store->remove(std::move(key));
      } catch (...) {
        // A key that cannot be removed stays; the wipe goes on.
      }
    }
  }
}

AccountDeletionFlow::AccountDeletionFlow(AccountDeletionServices services)
    : services_(std::move(services)) {}

AccountDeletionFlow::~AccountDeletionFlow() { *alive_ = false; }

void AccountDeletionFlow::dispose() noexcept {
  *alive_ = false;
  ChangeNotifier::dispose();
}

std::string AccountDeletionFlow::accountUsername() const {
  if (!signedInUsername_.empty()) return signedInUsername_;
  return loadedUsername_.value_or("");
}

void AccountDeletionFlow::setAcknowledged(int index, bool value) {
  if (acknowledgements_.at(index) == value) return;
  acknowledgements_.at(index) = value;
  notifyListeners();
}

void AccountDeletionFlow::setTypedUsername(std::string text) {
  if (text == typedUsername_) return;
  typedUsername_ = std::move(text);
  usernameError_.clear();
  notifyListeners();
}

void AccountDeletionFlow::setPassword(std::string text) {
  if (text == password_) return;
  password_ = std::move(text);
  passwordError_.clear();
  notifyListeners();
}

void AccountDeletionFlow::setSignedInUser(std::optional<std::string> userId, std::string username) {
  userId_ = std::move(userId);
  signedInUsername_ = std::move(username);
  notifyListeners();
}

void AccountDeletionFlow::setLanguage(std::string language) {
  const bool changed = language_ && *language_ != language;
  language_ = std::move(language);
  if (!changed) return;
  usernameError_.clear();
  passwordError_.clear();
  notice_.reset();
  notifyListeners();
}

bool AccountDeletionFlow::canContinue() const {
  if (deletionRunning_) return false;
  switch (step_) {
    case AccountDeletionStep::whatHappens:
      return true;
    case AccountDeletionStep::understand:
      return acknowledgements_[0] && acknowledgements_[1] && acknowledgements_[2] &&
             acknowledgements_[3];
    case AccountDeletionStep::username:
      return !accountUsername().empty() && typedUsername_ == accountUsername();
    case AccountDeletionStep::password:
      return !password_.empty() && !passwordCheckRunning_;
  }
  return false;
}

void AccountDeletionFlow::goTo(AccountDeletionStep step) {
  step_ = step;
  notice_.reset();
  notifyListeners();
  if (step == AccountDeletionStep::username) loadUsername().ignore();
}

void AccountDeletionFlow::continueStep() {
  if (!canContinue()) return;
  switch (step_) {
    case AccountDeletionStep::whatHappens:
      return goTo(AccountDeletionStep::understand);
    case AccountDeletionStep::understand:
      return goTo(AccountDeletionStep::username);
    case AccountDeletionStep::username:
      return goTo(AccountDeletionStep::password);
    case AccountDeletionStep::password:
      checkPassword().ignore();
      return;
  }
}

bool AccountDeletionFlow::back() {
  if (deletionRunning_) return true;
  switch (step_) {
    case AccountDeletionStep::whatHappens:
      return false;
    case AccountDeletionStep::understand:
      goTo(AccountDeletionStep::whatHappens);
      return true;
    case AccountDeletionStep::username:
      goTo(AccountDeletionStep::understand);
      return true;
    case AccountDeletionStep::password:
      goTo(AccountDeletionStep::username);
      return true;
  }
  return true;
}

ui::Future<void> AccountDeletionFlow::loadUsername() {
  if (usernameLoading_ || loadedUsername_ || !signedInUsername_.empty() ||
      !services_.loadIdentityProfile) {
    co_return;
  }
  const std::shared_ptr<bool> alive = alive_;
  auto load = services_.loadIdentityProfile;
  usernameLoading_ = true;
  notifyListeners();
  try {
    AccountIdentityProfile profile = co_await load();
    if (!*alive) co_return;
    loadedUsername_ = profile.username;
  } catch (...) {
    if (!*alive) co_return;
    notice_ = failureText(std::current_exception(), kScheduleFallback);
  }
  usernameLoading_ = false;
  notifyListeners();
}

ui::Future<void> AccountDeletionFlow::checkPassword() {
  if (passwordCheckRunning_) co_return;
  const std::shared_ptr<bool> alive = alive_;
  auto confirm = services_.confirmCurrentPassword;
  passwordCheckRunning_ = true;
  passwordError_.clear();
  notice_.reset();
  notifyListeners();
  try {
    co_await confirm(password_);
    if (!*alive) co_return;
    signInRequired_ = false;
    passwordConfirmed_ = true;
  } catch (const KratosFlowError& error) {
    if (!*alive) co_return;
    const auto field = error.fieldErrors().find("current_password");
    if (field != error.fieldErrors().end()) {
      passwordError_ = field->second;
    } else {
      notice_ = error.text();
    }
  } catch (...) {
    if (!*alive) co_return;
    notice_ = failureText(std::current_exception(), kScheduleFallback);
  }
  passwordCheckRunning_ = false;
  notifyListeners();
}

ui::Future<void> AccountDeletionFlow::deleteAccount() {
  if (deletionRunning_) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const AccountDeletionServices services = services_;
  const std::optional<std::string> userId = userId_;
  const std::string username = typedUsername_;
  const std::string password = password_;
  deletionRunning_ = true;
  notifyListeners();

  if (services.unregisterPush) {
    try {
      co_await services.unregisterPush();
    } catch (...) {
    }
  }
  std::optional<ui::DateTime> deletesAt;
  try {
    co_await services.confirmCurrentPassword(password);
    deletesAt = co_await services.scheduleDeletion(username);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (userId && services.registerPush) services.registerPush(*userId);
    if (!*alive) co_return;
    deletionRunning_ = false;
    const ApiError* api = errorAs<ApiError>(error);
    if (api && api->code == "AccountDeletionSignInRequired") {
      password_.clear();
      signInRequired_ = true;
      passwordConfirmed_ = false;
      step_ = AccountDeletionStep::password;
      notice_.reset();
    } else if (api && api->code == "AccountDeletionUsernameMismatch") {
      step_ = AccountDeletionStep::username;
      usernameError_ = translate("other.deleteAccountUsernameMismatch");
      notice_.reset();
    } else {
      notice_ = failureText(error, kScheduleFallback);
    }
    notifyListeners();
    co_return;
  }

  if (*alive) {
    deletionRunning_ = false;
    passwordConfirmed_ = false;
    notifyListeners();
  }
  auto cleanup = [](AccountDeletionServices services,
                    std::optional<std::string> userId) -> ui::Future<void> {
    try {
      if (services.signOut) co_await services.signOut();
    } catch (...) {
    }
    try {
      if (services.wipeDevice) co_await services.wipeDevice(userId);
    } catch (...) {
    }
  };
  accountDeletionReceipt().setValue(AccountDeletionReceipt{*deletesAt, cleanup(services, userId)});
}

}  // namespace hf
