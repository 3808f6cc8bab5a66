#include "embedder/key_mapping.h"

#include <gdk/gdk.h>

#include <array>

#include "embedder/hoopforge_embedder.h"

namespace hf::embedder {
namespace {

// HID keyboard usages indexed by evdev key code (0 = no usage).
constexpr std::array<uint8_t, 128> kUsageByEvdev = [] {
  std::array<uint8_t, 128> t{};
  t[1] = 0x29;                                   // Escape
  for (int i = 0; i < 9; ++i) t[2 + i] = 0x1e + i;  // 1..9
  t[11] = 0x27;                                  // 0
  t[12] = 0x2d;                                  // Minus
  t[13] = 0x2e;                                  // Equal
  t[14] = 0x2a;                                  // Backspace
  t[15] = 0x2b;                                  // Tab
  const uint8_t qRow[] = {0x14, 0x1a, 0x08, 0x15, 0x17, 0x1c, 0x18, 0x0c, 0x12, 0x13};
  for (int i = 0; i < 10; ++i) t[16 + i] = qRow[i];  // Q..P
  t[26] = 0x2f;                                      // BracketLeft
  t[27] = 0x30;                                      // BracketRight
  t[28] = 0x28;                                      // Enter
  t[29] = 0xe0;                                      // ControlLeft
  const uint8_t aRow[] = {0x04, 0x16, 0x07, 0x09, 0x0a, 0x0b, 0x0d, 0x0e, 0x0f};
  for (int i = 0; i < 9; ++i) t[30 + i] = aRow[i];  // A..L
  t[39] = 0x33;                                     // Semicolon
  t[40] = 0x34;                                     // Quote
  t[41] = 0x35;                                     // Backquote
  t[42] = 0xe1;                                     // ShiftLeft
  t[43] = 0x31;                                     // Backslash
  const uint8_t zRow[] = {0x1d, 0x1b, 0x06, 0x19, 0x05, 0x11, 0x10};
  for (int i = 0; i < 7; ++i) t[44 + i] = zRow[i];  // Z..M
  t[51] = 0x36;                                     // Comma
  t[52] = 0x37;                                     // Period
  t[53] = 0x38;                                     // Slash
  t[54] = 0xe5;                                     // ShiftRight
  t[55] = 0x55;                                     // NumpadMultiply
  t[56] = 0xe2;                                     // AltLeft
  t[57] = 0x2c;                                     // Space
  t[58] = 0x39;                                     // CapsLock
  for (int i = 0; i < 10; ++i) t[59 + i] = 0x3a + i;  // F1..F10
  t[69] = 0x53;                                       // NumLock
  t[70] = 0x47;                                       // ScrollLock
  t[71] = 0x5f;                                       // Numpad7
  t[72] = 0x60;                                       // Numpad8
  t[73] = 0x61;                                       // Numpad9
  t[74] = 0x56;                                       // NumpadSubtract
  t[75] = 0x5c;                                       // Numpad4
  t[76] = 0x5d;                                       // Numpad5
  t[77] = 0x5e;                                       // Numpad6
  t[78] = 0x57;                                       // NumpadAdd
  t[79] = 0x59;                                       // Numpad1
  t[80] = 0x5a;                                       // Numpad2
  t[81] = 0x5b;                                       // Numpad3
  t[82] = 0x62;                                       // Numpad0
  t[83] = 0x63;                                       // NumpadDecimal
  t[86] = 0x64;                                       // IntlBackslash
  t[87] = 0x44;                                       // F11
  t[88] = 0x45;                                       // F12
  t[96] = 0x58;                                       // NumpadEnter
  t[97] = 0xe4;                                       // ControlRight
  t[98] = 0x54;                                       // NumpadDivide
  t[99] = 0x46;                                       // PrintScreen
  t[100] = 0xe6;                                      // AltRight
  t[102] = 0x4a;                                      // Home
  t[103] = 0x52;                                      // ArrowUp
  t[104] = 0x4b;                                      // PageUp
  t[105] = 0x50;                                      // ArrowLeft
  t[106] = 0x4f;                                      // ArrowRight
  t[107] = 0x4d;                                      // End
  t[108] = 0x51;                                      // ArrowDown
  t[109] = 0x4e;                                      // PageDown
  t[110] = 0x49;                                      // Insert
  t[111] = 0x4c;                                      // Delete
  t[119] = 0x48;                                      // Pause
  t[125] = 0xe3;                                      // MetaLeft
  t[126] = 0xe7;                                      // MetaRight
  t[127] = 0x65;                                      // ContextMenu
  return t;
}();

struct NamedKey {
  uint32_t keyval;
  uint32_t logical;
};

constexpr NamedKey kNamedKeys[] = {
    {GDK_KEY_BackSpace, HF_LOGICAL_BACKSPACE},
    {GDK_KEY_Tab, HF_LOGICAL_TAB},
    {GDK_KEY_ISO_Left_Tab, HF_LOGICAL_TAB},
    {GDK_KEY_KP_Tab, HF_LOGICAL_TAB},
    {GDK_KEY_Return, HF_LOGICAL_ENTER},
    {GDK_KEY_KP_Enter, HF_LOGICAL_ENTER},
    {GDK_KEY_ISO_Enter, HF_LOGICAL_ENTER},
    {GDK_KEY_Escape, HF_LOGICAL_ESCAPE},
    {GDK_KEY_Delete, HF_LOGICAL_DELETE},
    {GDK_KEY_KP_Delete, HF_LOGICAL_DELETE},
    {GDK_KEY_Left, HF_LOGICAL_ARROW_LEFT},
    {GDK_KEY_KP_Left, HF_LOGICAL_ARROW_LEFT},
    {GDK_KEY_Right, HF_LOGICAL_ARROW_RIGHT},
    {GDK_KEY_KP_Right, HF_LOGICAL_ARROW_RIGHT},
    {GDK_KEY_Up, HF_LOGICAL_ARROW_UP},
    {GDK_KEY_KP_Up, HF_LOGICAL_ARROW_UP},
    {GDK_KEY_Down, HF_LOGICAL_ARROW_DOWN},
    {GDK_KEY_KP_Down, HF_LOGICAL_ARROW_DOWN},
    {GDK_KEY_Home, HF_LOGICAL_HOME},
    {GDK_KEY_KP_Home, HF_LOGICAL_HOME},
    {GDK_KEY_End, HF_LOGICAL_END},
    {GDK_KEY_KP_End, HF_LOGICAL_END},
    {GDK_KEY_Page_Up, HF_LOGICAL_PAGE_UP},
    {GDK_KEY_KP_Page_Up, HF_LOGICAL_PAGE_UP},
    {GDK_KEY_Page_Down, HF_LOGICAL_PAGE_DOWN},
    {GDK_KEY_KP_Page_Down, HF_LOGICAL_PAGE_DOWN},
    {GDK_KEY_Insert, HF_LOGICAL_INSERT},
    {GDK_KEY_KP_Insert, HF_LOGICAL_INSERT},
    {GDK_KEY_Menu, HF_LOGICAL_CONTEXT_MENU},
    {GDK_KEY_Print, HF_LOGICAL_PRINT_SCREEN},
    {GDK_KEY_Pause, HF_LOGICAL_PAUSE},
    {GDK_KEY_Caps_Lock, HF_LOGICAL_CAPS_LOCK},
    {GDK_KEY_Num_Lock, HF_LOGICAL_NUM_LOCK},
    {GDK_KEY_Scroll_Lock, HF_LOGICAL_SCROLL_LOCK},
    {GDK_KEY_Shift_L, HF_LOGICAL_SHIFT_LEFT},
    {GDK_KEY_Shift_R, HF_LOGICAL_SHIFT_RIGHT},
    {GDK_KEY_Control_L, HF_LOGICAL_CONTROL_LEFT},
    {GDK_KEY_Control_R, HF_LOGICAL_CONTROL_RIGHT},
    {GDK_KEY_Alt_L, HF_LOGICAL_ALT_LEFT},
    {GDK_KEY_Alt_R, HF_LOGICAL_ALT_RIGHT},
    {GDK_KEY_ISO_Level3_Shift, HF_LOGICAL_ALT_RIGHT},
    {GDK_KEY_Meta_L, HF_LOGICAL_META_LEFT},
    {GDK_KEY_Meta_R, HF_LOGICAL_META_RIGHT},
    {GDK_KEY_Super_L, HF_LOGICAL_META_LEFT},
    {GDK_KEY_Super_R, HF_LOGICAL_META_RIGHT},
};

}  // namespace

uint64_t physicalKeyFromKeycode(uint32_t keycode) {
  if (keycode >= 8 && keycode - 8 < kUsageByEvdev.size() && kUsageByEvdev[keycode - 8] != 0) {
    return HF_PHYSICAL_USB_PAGE | kUsageByEvdev[keycode - 8];
  }
  return HF_PHYSICAL_PLANE_NATIVE | keycode;
}

uint64_t logicalKeyFromKeyval(uint32_t keyval) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.keyval == keyval) return HF_LOGICAL_PLANE_NAMED | named.logical;
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
    return HF_LOGICAL_PLANE_NAMED | (HF_LOGICAL_F1 + (keyval - GDK_KEY_F1));
  }
  const uint32_t codePoint = gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
  if (codePoint >= 0x20 && codePoint != 0x7f && !(codePoint >= 0x80 && codePoint < 0xa0)) {
    return g_unichar_tolower(codePoint);
  }
  return HF_LOGICAL_PLANE_NATIVE | keyval;
}

uint32_t modifiersFromGdkState(uint32_t state) {
  uint32_t modifiers = 0;
  if (state & GDK_SHIFT_MASK) modifiers |= HF_MODIFIER_SHIFT;
  if (state & GDK_CONTROL_MASK) modifiers |= HF_MODIFIER_CONTROL;
  if (state & GDK_MOD1_MASK) modifiers |= HF_MODIFIER_ALT;
  if (state & (GDK_SUPER_MASK | GDK_META_MASK | GDK_MOD4_MASK)) modifiers |= HF_MODIFIER_META;
  if (state & GDK_LOCK_MASK) modifiers |= HF_MODIFIER_CAPS_LOCK;
  if (state & GDK_MOD2_MASK) modifiers |= HF_MODIFIER_NUM_LOCK;
  return modifiers;
}

}  // namespace hf::embedder
