// Bringing the window to the front, channel "hoopforge/window_to_front".
//
//   "activate"  args: none  -> ok: null; shows, raises and focuses the app window (used when
//               the user returns from the browser after signing in)
// Error "NoWindow" before the view is in a window.
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void window_to_front_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
