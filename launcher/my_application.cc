#include "launcher/my_application.h"

#include "embedder/hf_project.h"
#include "embedder/hf_view.h"
#include "launcher/plugin_registrant.h"

namespace {

// Reverse-domain identifier of the application; also the program name.
constexpr char kApplicationId[] = "net.hoopforge.Hoopforge";
constexpr char kWindowTitle[] = "Hoopforge";
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr char kViewBackground[] = "#080A0E";

}  // namespace

struct _MyApplication {
  GtkApplication parent_instance;
  // Copies of the command-line arguments after the program name; owned.
  char** entrypointArguments;
};

static gpointer my_application_parent_class = nullptr;

static void my_application_init(GTypeInstance*, gpointer) {}

// Shows the window once the view has drawn its first frame.
static void first_frame_cb(MyApplication*, HfView* view) {
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);

  GList* windows = gtk_application_get_windows(GTK_APPLICATION(application));
  if (windows) {
    gtk_window_present(GTK_WINDOW(windows->data));
    return;
  }

  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));

  g_autofree gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (executable) {
    g_autofree gchar* directory = g_path_get_dirname(executable);
    g_autofree gchar* icon = g_build_filename(directory, "data", "app_icon.png", nullptr);
    if (g_file_test(icon, G_FILE_TEST_EXISTS)) gtk_window_set_icon_from_file(window, icon, nullptr);
  }

  gtk_window_set_title(window, kWindowTitle);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_default_size(window, kDefaultWidth, kDefaultHeight);

  g_autoptr(HfProject) project = hf_project_new();
  hf_project_set_entrypoint_arguments(project, self->entrypointArguments);

  HfView* view = hf_view_new(project);
  GdkRGBA background;
  gdk_rgba_parse(&background, kViewBackground);
  hf_view_set_background_color(view, &background);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  g_signal_connect_data(view, "first-frame", G_CALLBACK(first_frame_cb), self, nullptr,
                        G_CONNECT_SWAPPED);
  gtk_widget_realize(GTK_WIDGET(view));

  register_plugins(HF_PLUGIN_REGISTRY(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  // g_autoptr releases the launcher's reference to the project; the view holds its own.
}

static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // Every argument after the program name, unparsed and in order.
  self->entrypointArguments = g_strdupv(*arguments + 1);

  g_autoptr(GError) error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_log(nullptr, G_LOG_LEVEL_WARNING, "Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }
  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

static void my_application_startup(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  g_clear_pointer(&self->entrypointArguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_intern_init(gpointer klass, gpointer) {
  my_application_parent_class = g_type_class_peek_parent(klass);
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
}

static GType my_application_get_type_once(void) {
  return g_type_register_static_simple(
      GTK_TYPE_APPLICATION, g_intern_static_string("MyApplication"),
      sizeof(MyApplicationClass),
      my_application_class_intern_init, sizeof(MyApplication), my_application_init,
      static_cast<GTypeFlags>(0));
}

GType my_application_get_type(void) {
  static gsize typeId = 0;
  if (g_once_init_enter(&typeId)) {
    g_once_init_leave(&typeId, my_application_get_type_once());
  }
  return typeId;
}

MyApplication* my_application_new(void) {
  g_set_prgname(kApplicationId);
  // Default flags (0): one instance per identifier; a later launch activates the running one.
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", kApplicationId,
                                     "flags", G_APPLICATION_DEFAULT_FLAGS, nullptr));
}
