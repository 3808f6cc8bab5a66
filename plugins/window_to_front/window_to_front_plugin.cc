#include "plugins/window_to_front/window_to_front_plugin.h"

#include <gdk/gdkx.h>
#include <nlohmann/json.hpp>

#include "embedder/hf_view.h"
#include "embedder/method_channel.h"

namespace {

using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

class WindowToFrontPlugin {
 public:
  explicit WindowToFrontPlugin(HfPluginRegistrar* registrar)
      : view_(hf_plugin_registrar_get_view(registrar)),
        channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/window_to_front") {
    channel_.setMethodCallHandler([this](MethodCall call) { handle(std::move(call)); });
  }

 private:
  void handle(MethodCall call) {
    if (call.method() != "activate") {
      call.notImplemented();
      return;
    }
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    if (!GTK_IS_WINDOW(toplevel)) {
      call.error("NoWindow", "The view is not in a window");
      return;
    }
    GtkWindow* window = GTK_WINDOW(toplevel);
    gtk_widget_show(toplevel);
    // No input event led here (the user was in the browser): name the server's current time,
    // so that the window manager treats the request as fresh rather than as focus stealing.
    guint32 timestamp = GDK_CURRENT_TIME;
    GdkWindow* gdkWindow = gtk_widget_get_window(toplevel);
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) timestamp = gdk_x11_get_server_time(gdkWindow);
    gtk_window_deiconify(window);
    gtk_window_present_with_time(window, timestamp);
    call.successNull();
  }

  HfView* view_;  // owns this plugin
  MethodChannel channel_;
};

}  // namespace

void window_to_front_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new WindowToFrontPlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<WindowToFrontPlugin*>(p); });
}
