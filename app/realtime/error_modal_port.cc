#include "app/realtime/error_modal_port.h"

#include <utility>

#include "toolkit/foundation/log.h"

namespace hf {
namespace {

ErrorModalPresenter& presenter() {
  static ErrorModalPresenter value;
  return value;
}

}  // namespace

ErrorModalPresenter setErrorModalPresenter(ErrorModalPresenter next) {
  return std::exchange(presenter(), std::move(next));
}

void showErrorModal(const ErrorModalMessage& message) {
  if (presenter().showMessage) {
    presenter().showMessage(message);
    return;
  }
  ui::debugPrint("[error-modal] " + message.title.value_or("") + ": " + message.message);
}

void showErrorModal(std::exception_ptr error, const std::string& fallbackMessage) {
  if (presenter().showError) {
    presenter().showError(std::move(error), fallbackMessage);
    return;
  }
  ui::debugPrint("[error-modal] " + fallbackMessage);
}

}  // namespace hf
