#include "app/errors/client_error_reporter.h"

#include "app/api/read_failures.h"

namespace hf {

namespace {
ClientErrorReporter*& slot() {
  static ClientErrorReporter* reporter = nullptr;
  return reporter;
}
}  // namespace

ClientErrorReporter::ClientErrorReporter(FailureNote note, FrameworkErrorHandler previousFramework,
                                         ui::UncaughtErrorHandler previousPlatform)
    : note_(std::move(note)),
      previousFramework_(std::move(previousFramework)),
      previousPlatform_(std::move(previousPlatform)) {}

void ClientErrorReporter::install() {
  if (slot()) return;
  // The toolkit has no framework error hook yet: boot steps report through onFrameworkError.
  auto* reporter = new ClientErrorReporter(
      [](const std::string& label, const std::exception_ptr& error,
         std::optional<std::string> trace) { noteReadFailure(label, error, std::move(trace)); },
      nullptr, nullptr);
  slot() = reporter;
  reporter->previousPlatform_ = ui::setUncaughtErrorHandler(
      [reporter](std::exception_ptr error) { reporter->onPlatformError(std::move(error)); });
}

ClientErrorReporter* ClientErrorReporter::instance() { return slot(); }

void ClientErrorReporter::onFrameworkError(const FrameworkErrorDetails& details) {
  note_(details.library, details.exception, details.stack);
  if (previousFramework_) previousFramework_(details);
}

bool ClientErrorReporter::onPlatformError(std::exception_ptr error,
                                          std::optional<std::string> stack) {
  note_("Unhandled client error", error, std::move(stack));
  if (previousPlatform_) previousPlatform_(error);
  return true;
}

}  // namespace hf
