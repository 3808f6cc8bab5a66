// Secure storage, channel "hoopforge/secure_storage": named secrets in the desktop's secret
// service (libsecret; the default collection, e.g. the login keyring).
//
//   "read"    args: {"key": text}                 -> ok: the stored text, or null when absent
//   "write"   args: {"key": text, "value": text}  -> ok: null (replaces any stored value)
//   "delete"  args: {"key": text}                 -> ok: null (also when nothing was stored)
// Errors: "BadArguments" (key missing or empty, value not a text); "SecretServiceUnavailable"
// when no secret service is reachable or it refuses the operation (the message says why).
// There is no fallback: nothing is ever written to a plain file.
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void secure_storage_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
