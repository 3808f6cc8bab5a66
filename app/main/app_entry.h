// The app library's side of the embedder boundary: hf_app_main (declared in
// embedder/hoopforge_embedder.h) installs the GLib event loop, the widgets binding and its
// embedder host (frames, input, platform channels), the asset bundle and the fonts, then runs
// the boot sequence with the binding's first-frame hold and finally shows the root view.
// Everything it makes lives for the rest of the process. Loop thread only.
#pragma once

struct HfEmbedderApi;

namespace hf {

// What hf_app_main does; returns 0 when the app started, else the failure's status (the
// embedder then ends the process).
int startApp(const HfEmbedderApi* api);

}  // namespace hf
