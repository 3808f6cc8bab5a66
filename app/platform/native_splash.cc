#include "app/platform/native_splash.h"

#include "toolkit/foundation/check.h"

namespace hf {

namespace {

struct SplashState {
  bool held = false;
  bool removed = false;
  FirstFrameDeferral* defaultBinding = nullptr;
};

SplashState& state() {
  static SplashState s;
  return s;
}

FirstFrameDeferral& bindingOr(FirstFrameDeferral* binding) {
  FirstFrameDeferral* chosen = binding ? binding : state().defaultBinding;
  HF_CHECK(chosen != nullptr);
  return *chosen;
}

}  // namespace

void NativeSplash::setDefaultBinding(FirstFrameDeferral* binding) {
  state().defaultBinding = binding;
}

void NativeSplash::preserve(FirstFrameDeferral* binding) {
  SplashState& s = state();
  if (s.held || s.removed) return;
  s.held = true;
  bindingOr(binding).deferFirstFrame();
}

void NativeSplash::releaseFirstFrame(FirstFrameDeferral* binding) {
  SplashState& s = state();
  if (!s.held) return;
  s.held = false;
  bindingOr(binding).allowFirstFrame();
}

void NativeSplash::remove(FirstFrameDeferral* binding) {
  SplashState& s = state();
  if (s.removed) return;
  s.removed = true;
  if (!s.held) return;
  s.held = false;
  bindingOr(binding).allowFirstFrame();
}

bool NativeSplash::isHeld() { return state().held; }
bool NativeSplash::isRemoved() { return state().removed; }

void NativeSplash::resetForTesting() {
  SplashState& s = state();
  s.held = false;
  s.removed = false;
}

}  // namespace hf
