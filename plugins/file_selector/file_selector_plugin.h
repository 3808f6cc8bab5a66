// File selection, channel "hoopforge/file_selector": the desktop's native file dialogs.
//
// One dialog at a time; a call while one is open fails with "AlreadyOpen".
//   "openFile"     args: {"title"?: text, "confirmButtonText"?: text, "initialDirectory"?: text,
//                         "multiple"?: bool (false),
//                         "acceptedTypeGroups"?: [{"label"?: text, "extensions"?: [text],
//                                                  "mimeTypes"?: [text]}]}
//                  -> ok: [absolute path, ...]; [] when the user cancelled
//   "getSavePath"  args: {"title"?, "confirmButtonText"?, "initialDirectory"?,
//                         "suggestedName"?: text, "acceptedTypeGroups"?}
//                  -> ok: absolute path, or null when the user cancelled (overwriting an existing
//                     file is confirmed in the dialog)
// Extensions are given without the dot ("png") and match in any letter case. Wrongly typed
// arguments fail with "BadArguments".
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void file_selector_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
