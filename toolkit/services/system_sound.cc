#include "toolkit/services/system_sound.h"

namespace ui {

Future<void> SystemSound::play(SystemSoundType) { return Future<void>::value(); }
Future<void> HapticFeedback::vibrate() { return Future<void>::value(); }
Future<void> HapticFeedback::lightImpact() { return Future<void>::value(); }
Future<void> HapticFeedback::mediumImpact() { return Future<void>::value(); }
Future<void> HapticFeedback::heavyImpact() { return Future<void>::value(); }
Future<void> HapticFeedback::selectionClick() { return Future<void>::value(); }

}  // namespace ui
