#include "launcher/plugin_registrant.h"

#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/screen_info/screen_info_plugin.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/webview_window/webview_window_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "plugins/window_to_front/window_to_front_plugin.h"

void register_plugins(HfPluginRegistry* registry) {
  struct Plugin {
    const char* name;
    void (*registerWithRegistrar)(HfPluginRegistrar* registrar);
  };
  const Plugin plugins[] = {
      {"WebviewWindowPlugin", webview_window_plugin_register_with_registrar},
      {"FileSelectorPlugin", file_selector_plugin_register_with_registrar},
      {"SecureStoragePlugin", secure_storage_plugin_register_with_registrar},
      {"ScreenInfoPlugin", screen_info_plugin_register_with_registrar},
      {"UrlLauncherPlugin", url_launcher_plugin_register_with_registrar},
      {"WindowManagerPlugin", window_manager_plugin_register_with_registrar},
      {"WindowToFrontPlugin", window_to_front_plugin_register_with_registrar},
  };
  constexpr size_t kCount = sizeof plugins / sizeof plugins[0];
  HfPluginRegistrar* registrars[kCount] = {};
  for (size_t i = 0; i < kCount; ++i) {
    registrars[i] = hf_plugin_registry_get_registrar_for_plugin(registry, plugins[i].name);
    plugins[i].registerWithRegistrar(registrars[i]);
  }
  for (size_t i = kCount; i-- > 0;) {
    if (registrars[i]) g_object_unref(registrars[i]);
  }
}
