// The launcher's application: single instance, one undecorated window holding the embedder's
// view, shown at the view's first frame.
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// A new application; the caller owns its one reference.
MyApplication* my_application_new(void);

G_END_DECLS
