#include "plugins/window_manager/window_manager_plugin.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "embedder/hf_view.h"
#include "embedder/method_channel.h"

namespace {

using hf::embedder::Json;
using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

std::optional<double> numberArg(const Json& args, const char* name) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_number()) return std::nullopt;
  return args[name].get<double>();
}

std::optional<bool> boolArg(const Json& args, const char* name) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_boolean()) return std::nullopt;
  return args[name].get<bool>();
}

std::optional<GdkWindowEdge> edgeFromName(const std::string& name) {
  static const std::map<std::string, GdkWindowEdge> edges = {
      {"top", GDK_WINDOW_EDGE_NORTH},          {"bottom", GDK_WINDOW_EDGE_SOUTH},
      {"left", GDK_WINDOW_EDGE_WEST},          {"right", GDK_WINDOW_EDGE_EAST},
      {"topLeft", GDK_WINDOW_EDGE_NORTH_WEST}, {"topRight", GDK_WINDOW_EDGE_NORTH_EAST},
      {"bottomLeft", GDK_WINDOW_EDGE_SOUTH_WEST}, {"bottomRight", GDK_WINDOW_EDGE_SOUTH_EAST},
  };
  auto found = edges.find(name);
  if (found == edges.end()) return std::nullopt;
  return found->second;
}

// Drives the view's toplevel window and reports its changes. Owned by the view; holds the
// window weakly (the window owns the view, so it normally outlives this plugin's use).
class WindowManagerPlugin {
 public:
  explicit WindowManagerPlugin(HfPluginRegistrar* registrar)
      : view_(hf_plugin_registrar_get_view(registrar)),
        channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/window_manager") {
    g_weak_ref_init(&window_, nullptr);
    channel_.setMethodCallHandler([this](MethodCall call) { handle(std::move(call)); });
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    if (GTK_IS_WINDOW(toplevel)) attach(GTK_WINDOW(toplevel));
  }

  ~WindowManagerPlugin() {
    if (GtkWindow* window = window_ref()) {
      g_signal_handlers_disconnect_by_data(window, this);
      g_object_unref(window);
    }
    g_weak_ref_clear(&window_);
  }

 private:
  // A new reference to the window, or null.
  GtkWindow* window_ref() { return static_cast<GtkWindow*>(g_weak_ref_get(&window_)); }

  void attach(GtkWindow* window) {
    g_weak_ref_set(&window_, window);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), this);
    g_signal_connect(window, "configure-event", G_CALLBACK(onConfigure), this);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(onFocusIn), this);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(onFocusOut), this);
  }

  void emitEvent(const char* name) {
    Json args = Json::object();
    args["eventName"] = name;
    channel_.invokeMethod("onEvent", args);
  }

  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WindowManagerPlugin*>(data);
    if (!self->preventClose_) return FALSE;
    self->emitEvent("close");
    return TRUE;
  }

  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<WindowManagerPlugin*>(data);
    const auto changed = event->changed_mask;
    const auto state = event->new_window_state;
    if (changed & GDK_WINDOW_STATE_MAXIMIZED) {
      self->emitEvent(state & GDK_WINDOW_STATE_MAXIMIZED ? "maximize" : "unmaximize");
    }
    if (changed & GDK_WINDOW_STATE_ICONIFIED) {
      self->emitEvent(state & GDK_WINDOW_STATE_ICONIFIED ? "minimize" : "restore");
    }
    if (changed & GDK_WINDOW_STATE_FULLSCREEN) {
      self->emitEvent(state & GDK_WINDOW_STATE_FULLSCREEN ? "enter-full-screen"
                                                          : "leave-full-screen");
    }
    return FALSE;
  }

  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    auto* self = static_cast<WindowManagerPlugin*>(data);
    GdkRectangle now{event->x, event->y, event->width, event->height};
    if (self->lastConfigure_) {
      const GdkRectangle& before = *self->lastConfigure_;
      if (now.x != before.x || now.y != before.y) self->emitEvent("move");
      if (now.width != before.width || now.height != before.height) self->emitEvent("resize");
    }
    self->lastConfigure_ = now;
    return FALSE;
  }

  static gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<WindowManagerPlugin*>(data)->emitEvent("focus");
    return FALSE;
  }

  static gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<WindowManagerPlugin*>(data)->emitEvent("blur");
    return FALSE;
  }

  static GdkWindowState stateOf(GtkWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    return gdkWindow ? gdk_window_get_state(gdkWindow) : static_cast<GdkWindowState>(0);
  }

  static Json boundsOf(GtkWindow* window) {
    GdkRectangle frame{0, 0, 0, 0};
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdkWindow) {
      gdk_window_get_frame_extents(gdkWindow, &frame);
    } else {
      gtk_window_get_position(window, &frame.x, &frame.y);
      gtk_window_get_size(window, &frame.width, &frame.height);
    }
    return Json{{"x", frame.x}, {"y", frame.y}, {"width", frame.width}, {"height", frame.height}};
  }

  static void centre(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkMonitor* monitor = nullptr;
    if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
      if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        monitor = gdk_display_get_monitor_at_point(display, x, y);
      }
    }
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    gtk_window_move(window, area.x + (area.width - width) / 2,
                    area.y + (area.height - height) / 2);
  }

  bool startMove(GtkWindow* window) {
    guint button = 0;
    gint x = 0, y = 0;
    guint32 time = 0;
    if (!hf_view_get_last_button_press(view_, &button, &x, &y, &time)) return false;
    pointerPosition(window, &x, &y);
    gtk_window_begin_move_drag(window, static_cast<gint>(button), x, y, time);
    return true;
  }

  bool startResize(GtkWindow* window, GdkWindowEdge edge) {
    guint button = 0;
    gint x = 0, y = 0;
    guint32 time = 0;
    if (!hf_view_get_last_button_press(view_, &button, &x, &y, &time)) return false;
    pointerPosition(window, &x, &y);
    gtk_window_begin_resize_drag(window, edge, static_cast<gint>(button), x, y, time);
    return true;
  }

  static void pointerPosition(GtkWindow* window, gint* x, gint* y) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
      if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
        gdk_device_get_position(pointer, nullptr, x, y);
      }
    }
  }

  void handle(MethodCall call) {
    GtkWindow* window = window_ref();
    if (!window) {
      GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
      if (!GTK_IS_WINDOW(toplevel)) {
        call.error("NoWindow", "The view is not in a window");
        return;
      }
      attach(GTK_WINDOW(toplevel));
      window = window_ref();
    }
    run(std::move(call), window);
    g_object_unref(window);
  }

  void run(MethodCall call, GtkWindow* window) {
    const std::string& method = call.method();
    const Json& args = call.args();
    auto badArguments = [&call, &method](const char* expected) {
      call.error("BadArguments", method + " needs " + expected);
    };

    if (method == "ensureInitialized" || method == "waitUntilReadyToShow") {
      call.successNull();
    } else if (method == "setTitleBarStyle") {
      if (!args.is_object() || !args.contains("titleBarStyle") ||
          !args["titleBarStyle"].is_string()) {
        return badArguments("{\"titleBarStyle\": \"hidden\" or \"normal\"}");
      }
      const std::string style = args["titleBarStyle"].get<std::string>();
      if (style != "hidden" && style != "normal") {
        return badArguments("{\"titleBarStyle\": \"hidden\" or \"normal\"}");
      }
      gtk_window_set_decorated(window, style == "normal");
      call.successNull();
    } else if (method == "setTitle") {
      if (!args.is_object() || !args.contains("title") || !args["title"].is_string()) {
        return badArguments("{\"title\": text}");
      }
      gtk_window_set_title(window, args["title"].get<std::string>().c_str());
      call.successNull();
    } else if (method == "getBounds") {
      call.success(boundsOf(window));
    } else if (method == "setBounds") {
      const auto x = numberArg(args, "x");
      const auto y = numberArg(args, "y");
      const auto width = numberArg(args, "width");
      const auto height = numberArg(args, "height");
      if (x.has_value() != y.has_value() || width.has_value() != height.has_value() ||
          (width && (*width < 1 || *height < 1))) {
        return badArguments("{\"x\", \"y\"} and/or positive {\"width\", \"height\"}");
      }
      if (width) gtk_window_resize(window, static_cast<int>(*width), static_cast<int>(*height));
      if (x) gtk_window_move(window, static_cast<int>(*x), static_cast<int>(*y));
      call.successNull();
    } else if (method == "setMinimumSize") {
      const auto width = numberArg(args, "width");
      const auto height = numberArg(args, "height");
      if (!width || !height || *width < 0 || *height < 0) {
        return badArguments("{\"width\", \"height\"}");
      }
      GdkGeometry geometry{};
      geometry.min_width = static_cast<int>(*width);
      geometry.min_height = static_cast<int>(*height);
      gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
      call.successNull();
    } else if (method == "center") {
      centre(window);
      call.successNull();
    } else if (method == "show") {
      gtk_widget_show(GTK_WIDGET(window));
      if (!boolArg(args, "inactive").value_or(false)) gtk_window_present(window);
      call.successNull();
    } else if (method == "hide") {
      gtk_widget_hide(GTK_WIDGET(window));
      call.successNull();
    } else if (method == "focus") {
      gtk_window_present(window);
      call.successNull();
    } else if (method == "maximize") {
      gtk_window_maximize(window);
      call.successNull();
    } else if (method == "unmaximize") {
      gtk_window_unmaximize(window);
      call.successNull();
    } else if (method == "minimize") {
      gtk_window_iconify(window);
      call.successNull();
    } else if (method == "restore") {
      gtk_window_deiconify(window);
      gtk_window_present(window);
      call.successNull();
    } else if (method == "setFullScreen") {
      const auto full = boolArg(args, "isFullScreen");
      if (!full) return badArguments("{\"isFullScreen\": bool}");
      if (*full) {
        gtk_window_fullscreen(window);
      } else {
        gtk_window_unfullscreen(window);
      }
      call.successNull();
    } else if (method == "isMaximized") {
      call.success(static_cast<bool>(gtk_window_is_maximized(window)));
    } else if (method == "isMinimized") {
      call.success((stateOf(window) & GDK_WINDOW_STATE_ICONIFIED) != 0);
    } else if (method == "isFullScreen") {
      call.success((stateOf(window) & GDK_WINDOW_STATE_FULLSCREEN) != 0);
    } else if (method == "isFocused") {
      call.success(static_cast<bool>(gtk_window_is_active(window)));
    } else if (method == "isVisible") {
      call.success(static_cast<bool>(gtk_widget_is_visible(GTK_WIDGET(window))));
    } else if (method == "setPreventClose") {
      const auto prevent = boolArg(args, "isPreventClose");
      if (!prevent) return badArguments("{\"isPreventClose\": bool}");
      preventClose_ = *prevent;
      call.successNull();
    } else if (method == "isPreventClose") {
      call.success(preventClose_);
    } else if (method == "close") {
      call.successNull();
      gtk_window_close(window);
    } else if (method == "destroy") {
      call.successNull();
      // Destroy in a later turn, so that the reply is on its way first.
      g_idle_add_full(
          G_PRIORITY_DEFAULT,
          [](gpointer data) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(data));
            return G_SOURCE_REMOVE;
          },
          g_object_ref(window), g_object_unref);
    } else if (method == "startDragging") {
      if (!startMove(window)) {
        call.error("NoPointerPress", "A window move starts from a pointer press on the view");
        return;
      }
      call.successNull();
    } else if (method == "startResizing") {
      std::optional<GdkWindowEdge> edge;
      if (args.is_object() && args.contains("resizeEdge") && args["resizeEdge"].is_string()) {
        edge = edgeFromName(args["resizeEdge"].get<std::string>());
      }
      if (!edge) return badArguments("{\"resizeEdge\": an edge or corner name}");
      if (!startResize(window, *edge)) {
        call.error("NoPointerPress", "A window resize starts from a pointer press on the view");
        return;
      }
      call.successNull();
    } else {
      call.notImplemented();
    }
  }

  HfView* view_;  // owns this plugin
  MethodChannel channel_;
  GWeakRef window_;
  bool preventClose_ = false;
  std::optional<GdkRectangle> lastConfigure_;
};

}  // namespace

void window_manager_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new WindowManagerPlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<WindowManagerPlugin*>(p); });
}
