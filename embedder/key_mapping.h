// GDK key values, key codes and modifier state to the embedder's key identifiers.
#pragma once

#include <cstdint>

namespace hf::embedder {

// The USB HID keyboard usage (HF_PHYSICAL_USB_PAGE | usage) of an X11/evdev key code (evdev code
// + 8), or HF_PHYSICAL_PLANE_NATIVE | keycode when the key has none.
uint64_t physicalKeyFromKeycode(uint32_t keycode);

// The logical key of `keyval`, the value the key gives without modifiers in the current layout
// (callers pass the level-0 keyval of the key code; see HfKeyEvent.logical). Printable keys give
// their lower-case code point, named keys HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_*, others
// HF_LOGICAL_PLANE_NATIVE | keyval.
uint64_t logicalKeyFromKeyval(uint32_t keyval);

// HF_MODIFIER_* bits of a GdkModifierType state.
uint32_t modifiersFromGdkState(uint32_t state);

}  // namespace hf::embedder
