// The app code's entry: brings the process from nothing to a running app view. It installs
// the client error reporter, holds back the first frame, runs the named boot steps in a fixed
// order (each through a wrapper that reports what it throws and lets the boot go on), decides
// whether the boot splash is due and starts the root view. No boot step touches the network.
// Loop thread only.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/future.h"

namespace hf {

class FirstFrameDeferral;

// What a failed boot step reports: the toolkit's error details.
struct BootFailureRecord {
  std::exception_ptr exception;
  std::optional<std::string> stack;
  std::string library = "hoopforge boot";
  std::string context;  // "while booting (<step>)"
  bool silent = false;
};
using BootFailureHandler = std::function<void(const BootFailureRecord&)>;

// Replaces where boot failures go (empty restores the default: the installed client error
// reporter's framework error handler, or the debug log before there is one); returns the
// previous handler.
BootFailureHandler setBootFailureHandler(BootFailureHandler handler);

// Builds the record for `step` and hands it to the boot failure handler.
void reportBootFailure(const std::string& step, std::exception_ptr error,
                       std::optional<std::string> stack = std::nullopt);

// Awaits `operation`; an error it throws (synchronously or through its future) is reported
// under `name`. Never fails.
ui::Future<void> runBootStep(std::string name, std::function<ui::Future<void>()> operation);
// Calls `operation`; an error it throws is reported under `name`. A future it starts is its
// own business: not awaited, not watched.
void runBootStepSync(const std::string& name, const std::function<void()>& operation);

inline constexpr int kLocalizationBootLimitMs = 2500;

// The boot's operations, one per step, in boot order. `defaults()` gives the app's; tests
// replace any of them.
struct BootSteps {
  // The app's binding to the toolkit, created on first use (its first-frame deferral).
  std::function<FirstFrameDeferral&()> binding;
  std::function<void()> installErrorReporter;
  std::function<ui::Future<void>()> runtimeConfig;     // "runtime config"
  std::function<ui::Future<void>()> graphicsMemory;    // "graphics memory"
  std::function<ui::Future<void>()> storage;           // "storage"
  std::function<ui::Future<void>()> uiCustomization;   // "UI customization"
  std::function<void()> installSceneStore;             // not a step
  std::function<ui::Future<void>()> orientation;       // "orientation"
  std::function<ui::Future<void>()> windowVeil;        // "window veil"
  std::function<ui::Future<void>()> window;            // "window"
  std::function<void()> pageLifecycle;                 // "page lifecycle", synchronous
  std::function<void()> beacon;                        // "beacon", synchronous
  std::function<void()> installLanguageFailureHandler; // not a step
  std::function<ui::Future<void>()> panelShader;       // "panel shader", not awaited
  std::function<void()> urlLanguage;                   // "url language", synchronous
  std::function<ui::Future<void>()> localization;      // "localization", at most 2500 ms
  std::function<ui::Future<void>()> sound;             // "sound", not awaited
  std::function<void()> modules;                       // "modules", synchronous
  std::function<void()> licences;                      // "licences", synchronous
  // Starts the root view with the boot splash decision.
  std::function<void(bool showBootSplash)> runApp;

  static BootSteps defaults();
};

// Runs the boot in order; completes once the root view has been started.
ui::Future<void> runBootSequence(BootSteps steps);

// The entry point: runBootSequence(BootSteps::defaults()). Command-line arguments are not
// read.
ui::Future<void> hfMain();

}  // namespace hf
