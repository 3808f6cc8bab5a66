#include "embedder/key_mapping.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "embedder/hoopforge_embedder.h"

namespace hf::embedder {
namespace {

TEST(KeyMapping, PhysicalKeysAreUsbUsagesOfEvdevCodes) {
  struct Case {
    const char* name;
    uint32_t keycode;  // X11 key code = evdev code + 8
    uint64_t physical;
  };
  const Case cases[] = {
      {"A", 38, 0x00070004},          {"Z", 52, 0x0007001d},
      {"1", 10, 0x0007001e},          {"0", 19, 0x00070027},
      {"Enter", 36, 0x00070028},      {"Escape", 9, 0x00070029},
      {"Space", 65, 0x0007002c},      {"F1", 67, 0x0007003a},
      {"F12", 96, 0x00070045},        {"ArrowLeft", 113, 0x00070050},
      {"ShiftLeft", 50, 0x000700e1},  {"MetaRight", 134, 0x000700e7},
      {"unknown code", 250, HF_PHYSICAL_PLANE_NATIVE | 250},
      {"below the evdev range", 3, HF_PHYSICAL_PLANE_NATIVE | 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(physicalKeyFromKeycode(c.keycode), c.physical);
  }
}

TEST(KeyMapping, LogicalKeysAreCharactersOrNamedKeys) {
  struct Case {
    const char* name;
    uint32_t keyval;
    uint64_t logical;
  };
  const Case cases[] = {
      {"a", GDK_KEY_a, 'a'},
      {"A is a", GDK_KEY_A, 'a'},
      {"e acute upper", GDK_KEY_Eacute, 0xe9},
      {"digit", GDK_KEY_1, '1'},
      {"space", GDK_KEY_space, ' '},
      {"Return", GDK_KEY_Return, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_ENTER},
      {"keypad Enter", GDK_KEY_KP_Enter, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_ENTER},
      {"shift-Tab", GDK_KEY_ISO_Left_Tab, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_TAB},
      {"BackSpace", GDK_KEY_BackSpace, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_BACKSPACE},
      {"Delete", GDK_KEY_Delete, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_DELETE},
      {"Left", GDK_KEY_Left, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_ARROW_LEFT},
      {"F5", GDK_KEY_F5, HF_LOGICAL_PLANE_NAMED | (HF_LOGICAL_F1 + 4)},
      {"Control_R", GDK_KEY_Control_R, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_CONTROL_RIGHT},
      {"Super_L", GDK_KEY_Super_L, HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_META_LEFT},
      {"media key", GDK_KEY_AudioPlay, HF_LOGICAL_PLANE_NATIVE | GDK_KEY_AudioPlay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logicalKeyFromKeyval(c.keyval), c.logical);
  }
}

TEST(KeyMapping, ModifierBits) {
  EXPECT_EQ(modifiersFromGdkState(0), 0u);
  EXPECT_EQ(modifiersFromGdkState(GDK_SHIFT_MASK | GDK_CONTROL_MASK),
            uint32_t{HF_MODIFIER_SHIFT | HF_MODIFIER_CONTROL});
  EXPECT_EQ(modifiersFromGdkState(GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_LOCK_MASK | GDK_MOD2_MASK),
            uint32_t{HF_MODIFIER_ALT | HF_MODIFIER_META | HF_MODIFIER_CAPS_LOCK |
                     HF_MODIFIER_NUM_LOCK});
}

}  // namespace
}  // namespace hf::embedder
