// Connects the seven platform plugins to the view's plugin registry.
#pragma once

#include "embedder/hf_plugin_registry.h"

// Registers, in this order: web-view windows, file selection, secure storage, screen
// information, URL launching, window management and bringing the window to the front.
void register_plugins(HfPluginRegistry* registry);
