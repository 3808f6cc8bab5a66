// Screen information, channel "hoopforge/screen_info". Logical pixels throughout.
//
//   "getAllDisplays"  args: none
//     -> ok: [{"id": text, "name": text, "primary": bool,
//              "position": {"x", "y"}, "size": {"width", "height"},          (whole monitor)
//              "visiblePosition": {"x", "y"}, "visibleSize": {"width", "height"}, (work area)
//              "scaleFactor": number}, ...] in the desktop's monitor order
//     -> error "NoDisplays" when the desktop reports no monitor
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void screen_info_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
