// URL launching, channel "hoopforge/url_launcher": opens links in the desktop's default
// handler (the browser, the mail program), never through a shell.
//
//   "launch"  args: {"url": text}  -> ok: true once the desktop accepted the launch
// Only absolute https links with a host, http links to the loopback interface (localhost,
// 127.0.0.0/8, [::1]) and mailto links with an address are opened. Errors: "BadArguments" (no
// url text); "RefusedUrl" (any other link; the message says why); "LaunchFailed" (no handler,
// or the handler could not be started).
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void url_launcher_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
