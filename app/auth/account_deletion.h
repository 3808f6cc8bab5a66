// The logic of the account deletion flow: four steps (what happens, acknowledgements, typed
// user name, password), the password re-confirmation, scheduling the deletion on the game
// server, and the clean-up after it (sign-out, then wiping the account's traces from the
// device's key-value stores). The view that shows the steps owns one AccountDeletionFlow and
// disposes it with itself; loop thread only.
//
// Collaborators come in as AccountDeletionServices so the flow runs headless in tests; the
// app wires them to the identity client, the API client and the authentication notifier.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

class ApiClient;
class KeyValueStore;
struct AccountIdentityProfile;

enum class AccountDeletionStep { whatHappens, understand, username, password };

// The scheduled deletion: when the server deletes the account, and the on-device clean-up.
struct AccountDeletionReceipt {
  ui::DateTime deletesAt;
  ui::Future<void> cleanup;
  friend bool operator==(const AccountDeletionReceipt& a, const AccountDeletionReceipt& b) {
    return a.deletesAt == b.deletesAt && a.cleanup == b.cleanup;
  }
};

// The process-wide receipt (none until a deletion was scheduled).
ui::ValueNotifier<std::optional<AccountDeletionReceipt>>& accountDeletionReceipt();

// POST "/accountDeletion/ScheduleDeletion" {"username"} with redaction; gives "deletesAt" and
// drops the cached "/accountDeletion/GetDeletion" reads. An answer without a date fails with
// "ScheduleDeletion answered without deletesAt".
ui::Future<ui::DateTime> scheduleAccountDeletion(std::shared_ptr<ApiClient> api,
                                                 std::string username);

// True when the device wipe removes `key` for the signed-out user `userId` (or none).
bool isDeviceWipeKey(const std::string& key, const std::optional<std::string>& userId);

// Removes the wipe keys from `stores` (the preferences store and the sign-in flows' memory
// store; failures ignored), including the user-scoped keys of `userId` even when a store's
// listing missed them.
ui::Future<void> wipeDeviceKeys(std::vector<KeyValueStore*> stores,
                                std::optional<std::string> userId);

struct AccountDeletionServices {
  std::function<ui::Future<AccountIdentityProfile>()> loadIdentityProfile;
  std::function<ui::Future<void>(std::string password)> confirmCurrentPassword;
  std::function<ui::Future<ui::DateTime>(std::string username)> scheduleDeletion;
  // The authentication notifier's sign-out.
  std::function<ui::Future<void>()> signOut;
  // After the sign-out: the key-value wipe, the coach memory and the preference resets.
  std::function<ui::Future<void>(std::optional<std::string> userId)> wipeDevice;
  // Push registration (nothing on the desktop); may be empty.
  std::function<ui::Future<void>()> unregisterPush;
  std::function<void(const std::string& userId)> registerPush;
};

class AccountDeletionFlow final : public ui::ChangeNotifier {
 public:
  explicit AccountDeletionFlow(AccountDeletionServices services);
  ~AccountDeletionFlow() override;

  AccountDeletionStep step() const { return step_; }
  bool acknowledged(int index) const { return acknowledgements_.at(index); }
  const std::string& usernameError() const { return usernameError_; }
  const std::string& passwordError() const { return passwordError_; }
  const std::optional<std::string>& notice() const { return notice_; }
  bool signInRequired() const { return signInRequired_; }
  bool passwordCheckRunning() const { return passwordCheckRunning_; }
  bool passwordConfirmed() const { return passwordConfirmed_; }
  bool deletionRunning() const { return deletionRunning_; }
  bool usernameLoading() const { return usernameLoading_; }
  const std::string& typedUsername() const { return typedUsername_; }
  const std::string& password() const { return password_; }
  // The account's user name: the signed-in user's, else the one loaded from the identity server.
  std::string accountUsername() const;

  // Inputs from the view.
  void setAcknowledged(int index, bool value);
  void setTypedUsername(std::string text);  // clears the user-name error when it changed
  void setPassword(std::string text);       // clears the password error when it changed
  // The signed-in user (followed live).
  void setSignedInUser(std::optional<std::string> userId, std::string username);
  // The app language; a change clears the errors and the notice.
  void setLanguage(std::string language);

  bool canContinue() const;
  // Moves forward; on the password step runs the password check.
  void continueStep();
  // Moves back; false on whatHappens (the view leaves the flow). Ignored while deleting.
  bool back();
  // Schedules the deletion (offered once the password is confirmed).
  ui::Future<void> deleteAccount();

  void dispose() noexcept override;

 private:
  void goTo(AccountDeletionStep step);
  ui::Future<void> loadUsername();
  ui::Future<void> checkPassword();

  AccountDeletionServices services_;
  AccountDeletionStep step_ = AccountDeletionStep::whatHappens;
  std::array<bool, 4> acknowledgements_{};
  std::string typedUsername_;
  std::string password_;
  std::string usernameError_;
  std::string passwordError_;
  std::optional<std::string> notice_;
  bool signInRequired_ = false;
  bool passwordCheckRunning_ = false;
  bool passwordConfirmed_ = false;
  bool deletionRunning_ = false;
  bool usernameLoading_ = false;
  std::optional<std::string> userId_;
  std::string signedInUsername_;
  std::optional<std::string> loadedUsername_;
  std::optional<std::string> language_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // last: guards async work
};

}  // namespace hf
