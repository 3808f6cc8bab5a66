// Pango plumbing shared by fonts.cc and text_painter.cc (not part of the public API).
#pragma once

#include <pango/pango.h>

namespace ui::detail {

// The process's font map (our fonts registered first). Loop thread only.
PangoFontMap* fontMap();
// Drops contexts and cached metrics after the font set changed.
void fontsChanged();

}  // namespace ui::detail
