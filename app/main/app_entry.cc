#include "app/main/app_entry.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/main/boot_sequence.h"
#include "app/main/hf_app.h"
#include "app/platform/native_splash.h"
#include "app/state/error_modal.h"
#include "embedder/hoopforge_embedder.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/glib_event_loop.h"
#include "toolkit/embedding/embedder_host.h"
#include "toolkit/foundation/log.h"
#include "toolkit/painting/fonts.h"
#include "toolkit/services/asset_bundle.h"
#include "toolkit/widgets/binding.h"

namespace hf {
namespace {

namespace fs = std::filesystem;

// The binding's first-frame deferral as the boot's splash hold sees it.
class BindingFrameDeferral final : public FirstFrameDeferral {
 public:
  explicit BindingFrameDeferral(ui::WidgetsBinding& binding) : binding_(binding) {}
  void deferFirstFrame() override { binding_.deferFirstFrame(); }
  void allowFirstFrame() override { binding_.allowFirstFrame(); }

 private:
  ui::WidgetsBinding& binding_;
};

// The installed share/hoopforge/assets beside the program's directory, else the source
// tree's assets (a build tree).
fs::path assetDirectory() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = exe.parent_path().parent_path() / "share/hoopforge/assets";
    if (fs::is_directory(installed, error)) return installed;
  }
  return fs::path(HF_SOURCE_ASSET_DIR);
}

// Everything the entry installs; made once, never destroyed (the process ends with it).
struct AppRuntime {
  explicit AppRuntime(const HfEmbedderApi* api)
      : loopScope(loop), host(api, binding), deferral(binding) {}

  ui::GLibEventLoop loop;  // the default context: the launcher's
  ui::EventLoop::Scope loopScope;
  ui::WidgetsBinding binding;
  ui::EmbedderHost host;
  BindingFrameDeferral deferral;
  ui::Future<void> boot;
};

AppRuntime* gRuntime = nullptr;

}  // namespace

int startApp(const HfEmbedderApi* api) {
  // Every function the app calls must lie inside the table the embedder hands over.
  if (!api || api->structSize < offsetof(HfEmbedderApi, setTextInputState) + sizeof api->setTextInputState) {
    ui::logTagged("app", "The embedder is too old for this app library");
    return 2;
  }
  if (gRuntime) {
    ui::logTagged("app", "The app has already started");
    return 3;
  }
  gRuntime = new AppRuntime(api);
  AppRuntime& runtime = *gRuntime;
  runtime.host.attach();

  ui::setRootBundle(std::make_unique<ui::FileAssetBundle>(assetDirectory()));
  try {
    ui::FontRegistry::registerAssetFonts(ui::FontRegistry::defaultFontDirectory());
  } catch (const ui::FontLoadError& error) {
    // Text still shows, in the system's fonts.
    ui::logTagged("app", std::string("Cannot load the app's fonts: ") + error.what());
  }

  // Errors shown as modals reach the app state's error modal from here on.
  installErrorModalPresenter();

  NativeSplash::setDefaultBinding(&runtime.deferral);
  BootSteps steps = BootSteps::defaults();
  steps.binding = [&runtime]() -> FirstFrameDeferral& { return runtime.deferral; };
  // The root lets the held first frame through (or its boot splash does).
  steps.runApp = [&runtime](bool showBootSplash) {
    runtime.binding.runApp(ui::make<HfApp>({.showBootSplash = showBootSplash}));
  };
  runtime.boot = runBootSequence(std::move(steps));
  return 0;
}

}  // namespace hf

extern "C" __attribute__((visibility("default"))) int hf_app_main(const HfEmbedderApi* api, int argc,
                                                                   const char* const* argv) {
  (void)argc;  // the app reads no command-line arguments
  (void)argv;
  return hf::startApp(api);
}
