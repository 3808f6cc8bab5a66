// Window management, channel "hoopforge/window_manager": the app window (the toplevel of the
// view). Logical pixels, screen coordinates. Calls with no answer value reply ok: null.
//
//   "ensureInitialized", "waitUntilReadyToShow"        no-ops (the window exists already)
//   "setTitleBarStyle"  {"titleBarStyle": "hidden"|"normal"}  hidden: no system title bar
//   "setTitle"          {"title": text}
//   "getBounds"         -> {"x", "y", "width", "height"} of the window frame
//   "setBounds"         {"x"?, "y"?, "width"?, "height"?, "animate"? (ignored)} moves and/or
//                       resizes; omitted values keep theirs
//   "setMinimumSize"    {"width", "height"}
//   "center"            centres the window on the monitor holding the pointer (else the
//                       primary monitor), within its work area
//   "show"              {"inactive"?: bool} shows (and, unless inactive, raises and focuses)
//   "hide"
//   "focus"             raises and focuses
//   "maximize"          {"vertically"?: bool (ignored: both directions)}
//   "unmaximize"
//   "minimize"
//   "restore"           brings a minimised window back
//   "setFullScreen"     {"isFullScreen": bool}
//   "isMaximized", "isMinimized", "isFullScreen", "isFocused", "isVisible"  -> bool
//   "setPreventClose"   {"isPreventClose": bool}; "isPreventClose" -> bool
//   "close"             asks to close, as the desktop's close action does: with close
//                       prevention on, the app receives the "close" event instead
//   "destroy"           destroys the window after replying; the program then ends
//   "startDragging"     moves the window with the pointer (while a button, pressed on the view,
//                       is held); error "NoPointerPress" when no press happened yet
//   "startResizing"     {"resizeEdge": "top"|"bottom"|"left"|"right"|"topLeft"|"topRight"|
//                        "bottomLeft"|"bottomRight"} resizes from that edge with the pointer
// Events to the app, method "onEvent" with {"eventName": name}: "focus", "blur", "move",
// "resize", "maximize", "unmaximize", "minimize", "restore", "enter-full-screen",
// "leave-full-screen", "close" (only while close prevention is on).
// Errors: "BadArguments" for missing or wrongly typed arguments; "NoWindow" before the view is
// in a window.
#pragma once

#include "embedder/hf_plugin_registry.h"

G_BEGIN_DECLS

void window_manager_plugin_register_with_registrar(HfPluginRegistrar* registrar);

G_END_DECLS
