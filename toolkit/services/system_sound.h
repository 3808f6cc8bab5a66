// System sounds and haptic feedback. The desktop has neither a click sound the toolkit should
// play nor a haptic engine, so these complete at once and do nothing; they exist so that
// widgets written against them stay portable.
#pragma once

#include "toolkit/async/future.h"

namespace ui {

enum class SystemSoundType { kClick, kAlert };

class SystemSound {
 public:
  static Future<void> play(SystemSoundType type);
};

class HapticFeedback {
 public:
  static Future<void> vibrate();
  static Future<void> lightImpact();
  static Future<void> mediumImpact();
  static Future<void> heavyImpact();
  static Future<void> selectionClick();
};

}  // namespace ui
