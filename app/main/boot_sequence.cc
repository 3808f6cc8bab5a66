#include "app/main/boot_sequence.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include "app/api/read_failures.h"
#include "app/config/runtime_config.h"
#include "app/config/storage.h"
#include "app/config/ui_customization.h"
#include "app/errors/client_error_reporter.h"
#include "app/i18n/app_language.h"
#include "app/i18n/i18n.h"
#include "app/platform/desktop_window.h"
#include "app/platform/native_splash.h"
#include "app/services/sound_effects.h"
#include "app/shell/boot/boot_splash_cooldown.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"

namespace hf {

namespace {

BootFailureHandler& failureHandler() {
  static BootFailureHandler handler;
  return handler;
}

void defaultBootFailureHandler(const BootFailureRecord& record) {
  if (ClientErrorReporter* reporter = ClientErrorReporter::instance()) {
    return reporter->onFrameworkError(
        FrameworkErrorDetails{record.library, record.exception, record.stack});
  }
  ui::logTagged("boot", record.context + ": " + ui::describeException(record.exception));
}

ui::Future<void> done() { return ui::Future<void>::value(); }

// Until the toolkit's binding exists, nothing defers frames: the first frame is not held.
class NoFrameDeferral final : public FirstFrameDeferral {
 public:
  void deferFirstFrame() override {}
  void allowFirstFrame() override {}
};

// The stored language of the site preferences ("en" by default).
ui::Future<std::string> storedLanguage() {
  const std::optional<std::string> text =
      co_await sharedPreferencesStore().getString("hf.settings.preferences");
  if (text) {
    if (auto json = ui::tryJsonDecode(*text); json && json->is_object()) {
      if (auto it = json->find("language"); it != json->end() && it->is_string()) {
        co_return it->get<std::string>();
      }
    }
  }
  co_return "en";
}

ui::Future<void> loadBootLanguage() {
  std::string language = co_await storedLanguage();
  co_await I18n::instance().applyBootLanguage(std::move(language));
}

}  // namespace

BootFailureHandler setBootFailureHandler(BootFailureHandler handler) {
  return std::exchange(failureHandler(), std::move(handler));
}

void reportBootFailure(const std::string& step, std::exception_ptr error,
                       std::optional<std::string> stack) {
  const BootFailureRecord record{
      .exception = std::move(error),
      .stack = std::move(stack),
      .context = "while booting (" + step + ")",
  };
  if (const auto& handler = failureHandler()) return handler(record);
  defaultBootFailureHandler(record);
}

ui::Future<void> runBootStep(std::string name, std::function<ui::Future<void>()> operation) {
  std::exception_ptr failure;
  try {
    co_await operation();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) reportBootFailure(name, failure);
}

void runBootStepSync(const std::string& name, const std::function<void()>& operation) {
  try {
    operation();
  } catch (...) {
    reportBootFailure(name, std::current_exception());
  }
}

BootSteps BootSteps::defaults() {
  return BootSteps{
      .binding = []() -> FirstFrameDeferral& {
        static NoFrameDeferral binding;
        return binding;
      },
      .installErrorReporter = [] { ClientErrorReporter::install(); },
      .runtimeConfig = [] { return RuntimeConfig::load(); },
      .graphicsMemory = done,
      .storage = [] { return HfStorage::warmUp(); },
      .uiCustomization = [] { return UiCustomization::instance().loadAssets(); },
      .installSceneStore = [] {},
      .orientation = done,  // no orientation constraint on the desktop
      .windowVeil = done,
      .window = [] { return DesktopWindow::init(); },
      .pageLifecycle = [] {},
      .beacon = [] {},
      .installLanguageFailureHandler =
          [] {
            I18n::setLanguageLoadFailureHandler(
                [](std::exception_ptr error) { noteReadFailure("loadLanguage", error); });
          },
      .panelShader = done,
      .urlLanguage = [] { captureUrlLanguage(std::nullopt); },
      .localization = loadBootLanguage,
      .sound = [] { return SoundEffects::instance().warmUp(); },
      .modules = [] {},
      .licences = [] {},
      .runApp = [](bool) { NativeSplash::remove(); },
  };
}

ui::Future<void> runBootSequence(BootSteps steps) {
  using namespace std::chrono_literals;
  FirstFrameDeferral& binding = steps.binding();
  steps.installErrorReporter();
  NativeSplash::preserve(&binding);

  co_await runBootStep("runtime config", steps.runtimeConfig);
  co_await runBootStep("graphics memory", steps.graphicsMemory);
  co_await runBootStep("storage", steps.storage);
  co_await runBootStep("UI customization", steps.uiCustomization);
  steps.installSceneStore();
  co_await runBootStep("orientation", steps.orientation);
  co_await runBootStep("window veil", steps.windowVeil);
  co_await runBootStep("window", steps.window);
  runBootStepSync("page lifecycle", steps.pageLifecycle);
  runBootStepSync("beacon", steps.beacon);
  steps.installLanguageFailureHandler();
  runBootStep("panel shader", steps.panelShader).ignore();
  runBootStepSync("url language", steps.urlLanguage);
  // The language load goes on in the background when it takes longer than the limit.
  co_await ui::timeout<void>(runBootStep("localization", steps.localization),
                             std::chrono::milliseconds(kLocalizationBootLimitMs),
                             [] { return ui::Future<void>::value(); });
  runBootStep("sound", steps.sound).ignore();
  runBootStepSync("modules", steps.modules);
  runBootStepSync("licences", steps.licences);

  const std::int64_t micros = ui::wallClockMicros();
  const std::int64_t nowMs = micros >= 0 ? micros / 1000 : (micros - 999) / 1000;
  const bool showBootSplash = shouldShowBootSplash(sharedPreferencesStore(), nowMs);
  steps.runApp(showBootSplash);
}

ui::Future<void> hfMain() { return runBootSequence(BootSteps::defaults()); }

}  // namespace hf
