// The animated boot splash: laid over the whole app by the app root while the boot decided it
// is due. Its first frame shows the still logo on the launch colour (the launcher view's
// background) and lets the held first frame through; then the logo cross-fades into its
// animation, and at the end either flies onto the header bar's logo while the dark background
// fades, or the whole splash fades out. It then calls `onEnd` (once). It never takes input and
// is hidden from assistive technology. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/widgets/framework.h"

namespace ui {
class Canvas;
}

namespace hf {

struct FrameworkErrorDetails;

inline constexpr ui::Color kLaunchColor = ui::Color(0xFF080A0E);
inline constexpr ui::Duration kBootCrossFadeDuration = ui::Duration(67742);
inline constexpr ui::Duration kBootLogoDuration = ui::Duration(1400000);
inline constexpr ui::Duration kBootFlightDuration = ui::Duration(500000);
inline constexpr ui::Duration kBootFadeDuration = ui::Duration(220000);
// How long the still logo stays when the animation cannot run (reduced motion, no logo).
inline constexpr ui::Duration kBootFastEndDelay = ui::Duration(320000);
inline constexpr ui::Duration kBootTargetWaitLimit = ui::Duration(2000000);
inline constexpr ui::Duration kBootTargetWaitStep = ui::Duration(50000);
inline constexpr double kBootLogoAnimationSeconds = 3.72;
// Windows narrower than this are mobile-class: the splash always fades.
inline constexpr double kMobileWindowWidth = 768;

// The animated logo the splash plays: paints the logo's 1024-unit design box at animation
// time `seconds` (0..3.72) with `opacity`; `pixelScale` is device pixels per design unit.
class BootLogoAnimation {
 public:
  virtual ~BootLogoAnimation() = default;
  virtual void paint(ui::Canvas& canvas, double seconds, double opacity, double pixelScale) const = 0;
};
using BootLogoAnimationRef = std::shared_ptr<const BootLogoAnimation>;

// Where the logo lands: the header bar's logo. Owned by the app root; outlives the splash.
class BootLogoTransition {
 public:
  virtual ~BootLogoTransition() = default;
  // The global rectangle of the header logo once it is laid out with a size, else none.
  virtual std::optional<ui::Rect> targetRect() const = 0;
  // True once the root content has shown its first frame.
  virtual bool contentReady() const = 0;
  // The splash is over: the header shows its own logo.
  virtual void finish() = 0;
};

// min(width, height) x 1.98, clamped to 585..945.
double bootLogoSquareSide(ui::Size size);
struct BootLogoLayout {
  ui::Rect still;   // the 134x104 still logo, centred in the square
  ui::Rect square;  // centred in the size
};
BootLogoLayout bootLogoLayout(ui::Size size);
struct BootFlight {
  ui::Offset offset;
  double scale = 1;
};
// Moves and scales the logo square so that the art's centre lands on the target's centre.
BootFlight bootFlightTransform(const ui::Rect& target, const ui::Rect& logoSquare);

// Draws the still logo fitted and centred in `rect`.
void paintBootStillLogo(ui::Canvas& canvas, const ui::Rect& rect, double opacity);

class AnimatedBootSplash final : public ui::StatefulWidget {
 public:
  struct Props {
    ui::KeyRef key;
    std::function<void()> onEnd;
    // Lets the held first frame through (called after the splash's first frame).
    std::function<void()> removeNativeSplash;
    // Handed over by the app root; the splash does not call it.
    std::function<void()> releaseFirstFrame;
    // Loads the logo animation; empty: there is none, and the still logo fades out as after a
    // failed load (nothing is reported).
    std::function<ui::Future<BootLogoAnimationRef>()> loadLogo;
    BootLogoTransition* transition = nullptr;  // not owned; none: the splash fades
    // Where a failed load is reported; empty: the installed client error reporter, else the
    // debug log.
    std::function<void(const FrameworkErrorDetails&)> reportError;
  };
  explicit AnimatedBootSplash(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<ui::State> createState() const override;

 private:
  Props props_;
};

}  // namespace hf
