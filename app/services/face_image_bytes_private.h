// Internals of face_image_bytes.cc that its tests reach.
#pragma once

namespace hf::detail {

// Forgets that the face-part compiler fallback was reported, so it is reported again.
void resetFaceSvgFallbackReport();

}  // namespace hf::detail
