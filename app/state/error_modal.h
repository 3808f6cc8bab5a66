// The app's global error modal: any code reports a failure with one call (`reportError`,
// `showErrorDetailsModal`, or the realtime layer's `showErrorModal` once the presenter is
// installed) without a view context. Reports pass through the process-wide
// ErrorModalService, which drops a repeat of the same title and message within 1200 ms and
// keeps the latest report while nobody listens; ErrorModalNotifier (errorModalProvider) holds
// the error shown now and the ones waiting behind it. The modal view watches `current` and
// calls `dismissCurrent`. Loop thread only; listeners are called synchronously.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/realtime/error_modal_port.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/state/provider.h"

namespace hf {

struct UserFacingErrorOptions {
  std::optional<std::string> title;            // a non-empty title replaces the mapped one
  std::optional<std::string> fallbackMessage;  // a non-empty text replaces the default message
};

// A failure as the manager sees it: a title and a message, each an explicit text or a
// translation key, plus rows and the technical facts developers copy.
struct UserFacingError {
  static constexpr const char* kDefaultTitleKey = "shared.somethingWentWrong";
  static constexpr const char* kDefaultMessageKey =
      "shared.weCouldNotCompleteThatActionPleaseTryAgain";

  std::optional<std::string> explicitTitle;
  std::string titleKey = kDefaultTitleKey;
  std::optional<std::string> explicitMessage;
  std::string messageKey = kDefaultMessageKey;
  std::vector<std::string> rows;
  std::optional<std::string> developerData;

  // The explicit text, else the translated key.
  std::string title() const;
  std::string message() const;

  // Any failure (also none) yields an error with at least the default title and message;
  // `developerData` carries the failure's one-line description.
  static UserFacingError fromError(const std::exception_ptr& error,
                                   const UserFacingErrorOptions& options = {});

  friend bool operator==(const UserFacingError&, const UserFacingError&) = default;
};

// The process-wide relay between reporters and the modal's state.
class ErrorModalService {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch
  using Listener = std::function<void(const UserFacingError&)>;
  static constexpr std::int64_t kRepeatWindowMs = 1200;

  // Null clock: the event loop's wall clock.
  explicit ErrorModalService(Clock clock = nullptr);

  // The process-wide instance, created on first use.
  static ErrorModalService& instance();
  // Replaces the process-wide instance (tests; no subscription to the old one may remain);
  // returns the previous one.
  static std::shared_ptr<ErrorModalService> install(std::shared_ptr<ErrorModalService> service);

  // Drops `error` when its title and message repeat the last passed-on error within
  // kRepeatWindowMs; otherwise hands it to every listener in registration order, or keeps
  // it as the pending error (replacing an older one) while nobody listens.
  void show(const UserFacingError& error);
  // Registers `listener` and hands it the pending error at once (which is then forgotten).
  // The service must outlive the returned subscription.
  [[nodiscard]] ui::Subscription listen(Listener listener);

  bool hasPendingError() const { return pending_.has_value(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Listener> listener;
  };
  Clock clock_;
  std::vector<Entry> listeners_;
  std::optional<UserFacingError> pending_;
  std::string lastText_;
  std::int64_t lastTime_ = 0;
  std::uint64_t nextId_ = 0;
};

// Shows `error` in the modal, except an ApiError "ManagerNameRequired" (the authentication
// state reacts to that one itself).
void reportError(const std::exception_ptr& error, const UserFacingErrorOptions& options = {});
// Shows a ready message; the title defaults to the translation of "shared.somethingWentWrong".
void showErrorDetailsModal(std::string message, std::optional<std::string> title = std::nullopt,
                           std::vector<std::string> rows = {},
                           std::optional<std::string> developerData = std::nullopt);

// Routes the realtime layer's showErrorModal requests into reportError and
// showErrorDetailsModal; returns the presenter it replaced. The app calls it once at start,
// before anything can report.
ErrorModalPresenter installErrorModalPresenter();

struct ErrorModalState {
  std::optional<UserFacingError> current;  // none: no modal
  std::vector<UserFacingError> queue;      // waiting behind `current`, oldest first

  friend bool operator==(const ErrorModalState&, const ErrorModalState&) = default;
};

class ErrorModalNotifier : public ui::Notifier<ErrorModalState> {
 public:
  // Subscribes to the service; an error it held while nobody listened becomes `current`.
  ErrorModalState build() override;
  // Shows the next queued error, or closes the modal when none waits.
  void dismissCurrent();

 private:
  void enqueue(const UserFacingError& error);

  bool building_ = false;
  std::optional<UserFacingError> initial_;
  ui::Subscription subscription_;
};

extern const ui::Provider<ErrorModalService*> errorModalServiceProvider;
extern const ui::NotifierProvider<ErrorModalNotifier> errorModalProvider;

}  // namespace hf
