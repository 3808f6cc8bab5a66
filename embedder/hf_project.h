// The project object: which app library a view runs and with which entry-point arguments.
#pragma once

#include <glib-object.h>

G_BEGIN_DECLS

G_DECLARE_FINAL_TYPE(HfProject, hf_project, HF, PROJECT, GObject)

// A project for the app library at lib/libhoopforge_app.so beside the directory of the running
// executable (the file /proc/self/exe names, so a symbolic link to the program does not move
// it). Never looked up from the working directory or the environment. Caller owns the ref.
HfProject* hf_project_new(void);

// Copies `arguments` (NULL-terminated, may be NULL for none); the caller keeps its vector.
void hf_project_set_entrypoint_arguments(HfProject* project, char** arguments);

// The arguments, NULL-terminated; never NULL. Owned by the project.
gchar** hf_project_get_entrypoint_arguments(HfProject* project);

// Absolute path of the app library, or NULL when the executable's path cannot be read.
// Owned by the project.
const gchar* hf_project_get_app_library_path(HfProject* project);

G_END_DECLS
