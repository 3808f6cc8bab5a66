#include "app/state/error_modal.h"

#include <algorithm>
#include <utility>

#include "app/api/errors.h"
#include "app/api/read_failures.h"
#include "app/i18n/i18n.h"
#include "toolkit/async/event_loop.h"

namespace hf {

namespace {

std::shared_ptr<ErrorModalService>& processService() {
  static std::shared_ptr<ErrorModalService> service;
  return service;
}

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::string UserFacingError::title() const {
  return explicitTitle ? *explicitTitle : translate(titleKey);
}

std::string UserFacingError::message() const {
  return explicitMessage ? *explicitMessage : translate(messageKey);
}

UserFacingError UserFacingError::fromError(const std::exception_ptr& error,
                                           const UserFacingErrorOptions& options) {
  UserFacingError result;
  if (nonEmpty(options.title)) result.explicitTitle = options.title;
  if (nonEmpty(options.fallbackMessage)) result.explicitMessage = options.fallbackMessage;
  if (error) result.developerData = describeFailure(error);
  return result;
}

ErrorModalService::ErrorModalService(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] { return ui::EventLoop::current().wallClockMicros() / 1000; };
  }
}

ErrorModalService& ErrorModalService::instance() {
  auto& service = processService();
  if (!service) service = std::make_shared<ErrorModalService>();
  return *service;
}

std::shared_ptr<ErrorModalService> ErrorModalService::install(
    std::shared_ptr<ErrorModalService> service) {
  return std::exchange(processService(), std::move(service));
}

void ErrorModalService::show(const UserFacingError& error) {
  std::string text = error.title() + "\n" + error.message();
  const std::int64_t now = clock_();
  if (text == lastText_ && now - lastTime_ < kRepeatWindowMs) return;
  lastText_ = std::move(text);
  lastTime_ = now;
  if (listeners_.empty()) {
    pending_ = error;
    return;
  }
  // A copy: a listener may remove itself (or another) while being called.
  const std::vector<Entry> listeners = listeners_;
  for (const Entry& entry : listeners) (*entry.listener)(error);
}

ui::Subscription ErrorModalService::listen(Listener listener) {
  const std::uint64_t id = nextId_++;
  auto shared = std::make_shared<Listener>(std::move(listener));
  listeners_.push_back(Entry{id, shared});
  if (pending_) {
    UserFacingError error = std::move(*pending_);
    pending_.reset();
    (*shared)(error);
  }
  return ui::Subscription([this, id] {
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
  });
}

void reportError(const std::exception_ptr& error, const UserFacingErrorOptions& options) {
  if (const auto* api = errorAs<ApiError>(error); api && api->code == "ManagerNameRequired") {
    return;
  }
  ErrorModalService::instance().show(UserFacingError::fromError(error, options));
}

void showErrorDetailsModal(std::string message, std::optional<std::string> title,
                           std::vector<std::string> rows, std::optional<std::string> developerData) {
  UserFacingError error;
  error.explicitMessage = std::move(message);
  error.explicitTitle = title ? std::move(*title) : translate(UserFacingError::kDefaultTitleKey);
  error.rows = std::move(rows);
  error.developerData = std::move(developerData);
  ErrorModalService::instance().show(error);
}

ErrorModalPresenter installErrorModalPresenter() {
  ErrorModalPresenter presenter;
  presenter.showMessage = [](const ErrorModalMessage& message) {
    showErrorDetailsModal(message.message, message.title, message.rows, message.developerData);
  };
  presenter.showError = [](std::exception_ptr error, const std::string& fallbackMessage) {
    reportError(error, {.fallbackMessage = fallbackMessage});
  };
  return setErrorModalPresenter(std::move(presenter));
}

const ui::Provider<ErrorModalService*> errorModalServiceProvider(
    [](ui::Ref&) { return &ErrorModalService::instance(); }, {.name = "errorModalService"});

const ui::NotifierProvider<ErrorModalNotifier> errorModalProvider({.name = "errorModal"});

ErrorModalState ErrorModalNotifier::build() {
  subscription_.reset();
  ErrorModalService* service = ref.read(errorModalServiceProvider);
  building_ = true;
  initial_.reset();
  subscription_ = service->listen([this](const UserFacingError& error) {
    if (building_) {
      if (!initial_) initial_ = error;
      return;
    }
    enqueue(error);
  });
  building_ = false;
  ref.onDispose([this] { subscription_.reset(); });
  ErrorModalState state;
  state.current = std::exchange(initial_, std::nullopt);
  return state;
}

void ErrorModalNotifier::enqueue(const UserFacingError& error) {
  if (!ref.mounted()) return;
  ErrorModalState next = state();
  if (!next.current) {
    next.current = error;
  } else {
    next.queue.push_back(error);
  }
  setState(std::move(next));
}

void ErrorModalNotifier::dismissCurrent() {
  const ErrorModalState& now = state();
  ErrorModalState next;
  if (!now.queue.empty()) {
    next.current = now.queue.front();
    next.queue.assign(now.queue.begin() + 1, now.queue.end());
  }
  setState(std::move(next));
}

}  // namespace hf
