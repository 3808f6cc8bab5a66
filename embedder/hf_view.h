// The view: the GTK widget that runs the app library, presents its frames and feeds it input.
//
// One view per process runs the app. After the view is realized it loads the project's app
// library and, in a later turn of the GLib loop (so that plugins registered right after realize
// are in place), calls its hf_app_main with the project's entry-point arguments. A missing
// library, a missing entry or an entry that reports failure is logged and ends the process with
// status 1. The view emits "first-frame" (no arguments, on the main thread, once) after the
// app presented its first frame. It implements HfPluginRegistry.
#pragma once

#include <gtk/gtk.h>

#include "embedder/hf_plugin_registry.h"
#include "embedder/hf_project.h"

G_BEGIN_DECLS

G_DECLARE_FINAL_TYPE(HfView, hf_view, HF, VIEW, GtkDrawingArea)

// A new (floating) view for `project`; the view takes its own reference to the project.
HfView* hf_view_new(HfProject* project);

// The colour shown where the app's frame does not cover the view, and under transparent pixels.
// Alpha is ignored: the view is opaque.
void hf_view_set_background_color(HfView* view, const GdkRGBA* color);

// The last button press on the view: its button number, its position on the screen in logical
// pixels and its time. Returns FALSE when there was none. Used to start window moves and resizes.
gboolean hf_view_get_last_button_press(HfView* view, guint* button, gint* root_x, gint* root_y,
                                       guint32* time);

G_END_DECLS
