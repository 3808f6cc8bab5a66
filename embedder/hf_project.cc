#include "embedder/hf_project.h"

struct _HfProject {
  GObject parent_instance;
  gchar** arguments;
  gchar* appLibraryPath;
};

G_DEFINE_TYPE(HfProject, hf_project, G_TYPE_OBJECT)

namespace {

void hf_project_finalize(GObject* object) {
  HfProject* self = HF_PROJECT(object);
  g_strfreev(self->arguments);
  g_free(self->appLibraryPath);
  G_OBJECT_CLASS(hf_project_parent_class)->finalize(object);
}

gchar* findAppLibrary() {
  g_autofree gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (!executable) return nullptr;
  g_autofree gchar* directory = g_path_get_dirname(executable);
  g_autofree gchar* joined =
      g_build_filename(directory, "..", "lib", "libhoopforge_app.so", nullptr);
  return g_canonicalize_filename(joined, nullptr);
}

}  // namespace

static void hf_project_class_init(HfProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = hf_project_finalize;
}

static void hf_project_init(HfProject* self) {
  self->arguments = g_new0(gchar*, 1);
  self->appLibraryPath = findAppLibrary();
}

HfProject* hf_project_new(void) { return HF_PROJECT(g_object_new(hf_project_get_type(), nullptr)); }

void hf_project_set_entrypoint_arguments(HfProject* project, char** arguments) {
  g_return_if_fail(HF_IS_PROJECT(project));
  g_strfreev(project->arguments);
  project->arguments = arguments ? g_strdupv(arguments) : g_new0(gchar*, 1);
}

gchar** hf_project_get_entrypoint_arguments(HfProject* project) {
  g_return_val_if_fail(HF_IS_PROJECT(project), nullptr);
  return project->arguments;
}

const gchar* hf_project_get_app_library_path(HfProject* project) {
  g_return_val_if_fail(HF_IS_PROJECT(project), nullptr);
  return project->appLibraryPath;
}
