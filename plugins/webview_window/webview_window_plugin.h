// Web-view windows, channel "hoopforge/webview_window".
//
// This desktop has no web view: the channel exists so that callers learn that at once.
//   "isAvailable"   args: none        -> ok: false
//   any other       args: any         -> error "WebViewUnavailable", "No web view is available
//                                        on this desktop"
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void webview_window_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
