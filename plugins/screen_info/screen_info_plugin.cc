#include "plugins/screen_info/screen_info_plugin.h"

#include <nlohmann/json.hpp>

#include <string>

#include "embedder/hf_view.h"
#include "embedder/method_channel.h"

namespace {

using hf::embedder::Json;
using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

Json describeMonitor(GdkMonitor* monitor, int index, bool primary) {
  GdkRectangle geometry;
  GdkRectangle workarea;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workarea);
  const char* model = gdk_monitor_get_model(monitor);
  Json display = Json::object();
  display["id"] = std::to_string(index);
  display["name"] = model ? model : "Monitor " + std::to_string(index + 1);
  display["primary"] = primary;
  display["position"] = {{"x", geometry.x}, {"y", geometry.y}};
  display["size"] = {{"width", geometry.width}, {"height", geometry.height}};
  display["visiblePosition"] = {{"x", workarea.x}, {"y", workarea.y}};
  display["visibleSize"] = {{"width", workarea.width}, {"height", workarea.height}};
  display["scaleFactor"] = gdk_monitor_get_scale_factor(monitor);
  return display;
}

class ScreenInfoPlugin {
 public:
  explicit ScreenInfoPlugin(HfPluginRegistrar* registrar)
      : view_(hf_plugin_registrar_get_view(registrar)),
        channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/screen_info") {
    channel_.setMethodCallHandler([this](MethodCall call) { handle(std::move(call)); });
  }

 private:
  void handle(MethodCall call) {
    if (call.method() != "getAllDisplays") {
      call.notImplemented();
      return;
    }
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(view_));
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    Json displays = Json::array();
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      if (monitor) displays.push_back(describeMonitor(monitor, i, monitor == primary));
    }
    if (displays.empty()) {
      call.error("NoDisplays", "The desktop reports no display");
      return;
    }
    call.success(displays);
  }

  HfView* view_;  // owns this plugin
  MethodChannel channel_;
};

}  // namespace

void screen_info_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new ScreenInfoPlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<ScreenInfoPlugin*>(p); });
}
