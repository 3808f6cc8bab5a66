// How the realtime layer opens the app's global error modal. The app state installs the
// modal's presenter; until then (and in tests that install none) requests are written to the
// log with their title and message, never their developer data. Loop thread only.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hf {

// The modal's message form: texts that are already translated.
struct ErrorModalMessage {
  std::optional<std::string> title;  // none: the modal's default title
  std::string message;
  std::vector<std::string> rows;
  std::optional<std::string> developerData;  // shown for copying
};

struct ErrorModalPresenter {
  std::function<void(const ErrorModalMessage&)> showMessage;
  // A thrown error, shown with its user-facing message or the translated fallback.
  std::function<void(std::exception_ptr error, const std::string& fallbackMessage)> showError;
};

// Installs the presenter (members left null fall back to the log); returns the previous one.
ErrorModalPresenter setErrorModalPresenter(ErrorModalPresenter presenter);
void showErrorModal(const ErrorModalMessage& message);
void showErrorModal(std::exception_ptr error, const std::string& fallbackMessage);

}  // namespace hf
