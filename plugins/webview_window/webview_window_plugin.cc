#include "plugins/webview_window/webview_window_plugin.h"

#include <nlohmann/json.hpp>

#include "embedder/method_channel.h"

namespace {

using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

class WebviewWindowPlugin {
 public:
  explicit WebviewWindowPlugin(HfPluginRegistrar* registrar)
      : channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/webview_window") {
    channel_.setMethodCallHandler([](MethodCall call) {
      if (call.method() == "isAvailable") {
        call.success(false);
        return;
      }
      call.error("WebViewUnavailable", "No web view is available on this desktop");
    });
  }

 private:
  MethodChannel channel_;
};

}  // namespace

void webview_window_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new WebviewWindowPlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<WebviewWindowPlugin*>(p); });
}
