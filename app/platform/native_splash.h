// The first-frame hold. The launcher shows the window only once the first frame is drawn, so
// holding the first frame keeps the window hidden while the app boots. `main` holds it before
// the boot steps; the boot splash (after its own first frame) or, when no splash is due, the
// app root (after its first built frame) lets it through. Every operation is guarded by two
// process-wide flags, so the binding's deferral count never drops below where `preserve`
// found it. Loop thread only.
#pragma once

namespace hf {

// What defers the first frame: the app's binding to the toolkit (its scheduler's first-frame
// deferral count). While deferred, frames are built but none is sent to the screen.
class FirstFrameDeferral {
 public:
  virtual ~FirstFrameDeferral() = default;
  virtual void deferFirstFrame() = 0;
  // When no deferral is left and no frame was sent yet, schedules a warm-up frame.
  virtual void allowFirstFrame() = 0;
};

class NativeSplash {
 public:
  // The binding used when an operation is given none (not owned; null clears it). The app's
  // binding installs itself.
  static void setDefaultBinding(FirstFrameDeferral* binding);

  // Holds the first frame, unless already held or removed.
  static void preserve(FirstFrameDeferral* binding = nullptr);
  // Lets the first frame through when held.
  static void releaseFirstFrame(FirstFrameDeferral* binding = nullptr);
  // Dismisses the splash for good (a later preserve does nothing), releasing a hold.
  static void remove(FirstFrameDeferral* binding = nullptr);

  static bool isHeld();
  static bool isRemoved();
  // Back to the process's initial state (tests).
  static void resetForTesting();
};

}  // namespace hf
