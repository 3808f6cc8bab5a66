#include "plugins/url_launcher/url_launcher_plugin.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "embedder/hf_view.h"
#include "embedder/method_channel.h"
#include "plugins/url_launcher/url_policy.h"

namespace {

using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

void onLaunched(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<MethodCall> call(static_cast<MethodCall*>(data));
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    call->success(true);
  } else {
    call->error("LaunchFailed", error->message);
    g_error_free(error);
  }
}

class UrlLauncherPlugin {
 public:
  explicit UrlLauncherPlugin(HfPluginRegistrar* registrar)
      : view_(hf_plugin_registrar_get_view(registrar)),
        channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/url_launcher") {
    channel_.setMethodCallHandler([this](MethodCall call) { handle(std::move(call)); });
  }

 private:
  void handle(MethodCall call) {
    if (call.method() != "launch") {
      call.notImplemented();
      return;
    }
    const auto& args = call.args();
    if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
      call.error("BadArguments", "launch needs {\"url\": text}");
      return;
    }
    const std::string url = args["url"].get<std::string>();
    if (auto reason = hf::plugins::urlRefusalReason(url)) {
      call.error("RefusedUrl", *reason);
      return;
    }
    GdkAppLaunchContext* context =
        gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(view_)));
    g_app_info_launch_default_for_uri_async(url.c_str(), G_APP_LAUNCH_CONTEXT(context), nullptr,
                                            onLaunched, new MethodCall(std::move(call)));
    g_object_unref(context);
  }

  HfView* view_;  // owns this plugin
  MethodChannel channel_;
};

}  // namespace

void url_launcher_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new UrlLauncherPlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<UrlLauncherPlugin*>(p); });
}
