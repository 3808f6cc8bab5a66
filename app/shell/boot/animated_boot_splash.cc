#include "app/shell/boot/animated_boot_splash.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/errors/client_error_reporter.h"
#include "toolkit/animation/animation.h"
#include "toolkit/animation/curves.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/log.h"
#include "toolkit/painting/canvas.h"
#include "toolkit/painting/path.h"
#include "toolkit/rendering/box.h"
#include "toolkit/widgets/animated_builder.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/ticker_provider.h"

namespace hf {
namespace {

constexpr double kStillLogoWidth = 134;
constexpr double kStillLogoHeight = 104;
constexpr double kArtUnits = 2964;
constexpr double kDesignBox = 1024;
constexpr ui::Color kLogoOrange = ui::Color(0xFFFF9508);

// Ease-in on each half: e(2x) / 2 below 0.5, 1 - e(2(1 - x)) / 2 above, e = cubic (0.42, 0, 1, 1).
double inOutEase(double x) {
  static const ui::Cubic easeIn(0.42, 0, 1, 1);
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x < 0.5 ? easeIn.transform(2 * x) / 2 : 1 - easeIn.transform(2 * (1 - x)) / 2;
}

double inOutCubic(double x) {
  return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 * (1 - x), 3) / 2;
}

// Reports a failed logo load under "boot splash" to `report` when given and set, else to the
// installed client error reporter, else to the debug log.
void reportLogoFailure(const std::function<void(const FrameworkErrorDetails&)>* report,
                       const std::exception_ptr& error) {
  const FrameworkErrorDetails details{.library = "boot splash", .exception = error, .stack = std::nullopt};
  if (report && *report) return (*report)(details);
  if (ClientErrorReporter* reporter = ClientErrorReporter::instance()) return reporter->onFrameworkError(details);
  ui::logTagged("boot splash", ui::describeException(error));
}

class BootSplashPainter final : public ui::CustomPainter {
 public:
  struct Frame {
    double cross = 0, logo = 0, flight = 0;
  };
  BootSplashPainter(ui::Listenable* repaint, std::function<Frame()> frame, BootLogoAnimationRef animation,
                    BootFlight flight, double devicePixelRatio)
      : CustomPainter(repaint),
        frame_(std::move(frame)),
        animation_(std::move(animation)),
        flight_(flight),
        devicePixelRatio_(devicePixelRatio) {}

  void paint(ui::Canvas& canvas, ui::Size size) const override {
    const Frame f = frame_();
    const double a = inOutCubic(f.flight);
    if (a < 1) {
      canvas.drawRect(ui::Rect::fromLTWH(0, 0, size.width, size.height),
                      ui::Paint{.color = kLaunchColor.withAlpha(int(std::lround((1 - a) * 255)))});
    }
    const BootLogoLayout layout = bootLogoLayout(size);
    const double side = layout.square.width();
    canvas.save();
    const ui::Offset centre = layout.square.center();
    canvas.translate(centre.dx + flight_.offset.dx * a, centre.dy + flight_.offset.dy * a);
    const double scale = (flight_.scale - 1) * a + 1;
    canvas.scale(scale, scale);
    const double c = inOutEase(f.cross);
    if (animation_ && c > 0) {
      canvas.save();
      canvas.translate(-side / 2, -side / 2);
      const double k = side / kArtUnits;
      canvas.scale(k, k);
      canvas.translate(969, 953);
      animation_->paint(canvas, f.logo * kBootLogoAnimationSeconds, c, k * devicePixelRatio_);
      canvas.restore();
    }
    if (1 - c > 0) paintBootStillLogo(canvas, layout.still.shift(-centre), 1 - c);
    canvas.restore();
  }

  bool shouldRepaint(const ui::CustomPainter& oldDelegate) const override {
    const auto* old = dynamic_cast<const BootSplashPainter*>(&oldDelegate);
    return !old || old->animation_ != animation_ || old->flight_.offset != flight_.offset ||
           old->flight_.scale != flight_.scale || old->devicePixelRatio_ != devicePixelRatio_;
  }

 private:
  std::function<Frame()> frame_;
  BootLogoAnimationRef animation_;
  BootFlight flight_;
  double devicePixelRatio_;
};

class AnimatedBootSplashState final : public ui::TickerProviderStateOf<AnimatedBootSplash> {
 public:
  void initState() override {
    cross_ = std::make_unique<ui::AnimationController>(
        ui::AnimationController::Props{.vsync = this, .duration = kBootCrossFadeDuration});
    logo_ = std::make_unique<ui::AnimationController>(
        ui::AnimationController::Props{.vsync = this, .duration = kBootLogoDuration});
    flight_ = std::make_unique<ui::AnimationController>(
        ui::AnimationController::Props{.vsync = this, .duration = kBootFlightDuration});
    fade_ = std::make_unique<ui::AnimationController>(
        ui::AnimationController::Props{.vsync = this, .duration = kBootFadeDuration});
    repaint_ = ui::Listenable::merge({cross_.get(), logo_.get(), flight_.get()});
    endListeners_.push_back(flight_->addStatusListener([this](ui::AnimationStatus status) {
      if (status == ui::AnimationStatus::completed) end();
    }));
    endListeners_.push_back(fade_->addStatusListener([this](ui::AnimationStatus status) {
      if (status == ui::AnimationStatus::completed) end();
    }));

    if (widget().props().loadLogo) {
      std::weak_ptr<bool> alive = alive_;
      ui::Future<BootLogoAnimationRef> load;
      try {
        load = widget().props().loadLogo();
      } catch (...) {
        load = ui::Future<BootLogoAnimationRef>::error(std::current_exception());
      }
      load.onComplete([this, alive](const ui::Future<BootLogoAnimationRef>& done) {
        if (auto error = done.errorOrNull()) {
          if (alive.expired()) return reportLogoFailure(nullptr, error);
          return onLogoFailed(error);
        }
        if (!alive.expired()) onLogoLoaded(done.peek());
      });
    } else {
      logoFailed_ = true;
    }
    std::weak_ptr<bool> alive = alive_;
    ui::WidgetsBinding::instance().addPostFrameCallback([this, alive](ui::Duration) {
      if (!alive.expired()) onFirstFrame();
    });
  }

  void dispose() noexcept override {
    alive_.reset();
    endTimer_.cancel();
    waitTimer_.cancel();
    endListeners_.clear();
    repaint_.reset();
    cross_->dispose();
    logo_->dispose();
    flight_->dispose();
    fade_->dispose();
  }

  ui::WidgetRef build(ui::BuildContext& context) override {
    const double ratio = ui::MediaQuery::maybeOf(context) ? ui::MediaQuery::devicePixelRatioOf(context) : 1.0;
    auto painter = std::make_shared<BootSplashPainter>(
        repaint_.get(),
        [this] {
          return BootSplashPainter::Frame{cross_->value(), logo_->value(), flight_->value()};
        },
        ready_ ? animation_ : nullptr, flightValues_, ratio);
    return ui::make<ui::IgnorePointer>({
        .child = ui::make<ui::ExcludeSemantics>({
            .child = ui::make<ui::AnimatedBuilder>({
                .animation = fade_.get(),
                .builder =
                    [this](ui::BuildContext&, const ui::WidgetRef& child) {
                      return ui::make<ui::Opacity>({.opacity = 1 - inOutEase(fade_->value()), .child = child});
                    },
                .child = ui::make<ui::RepaintBoundary>({
                    .child = ui::make<ui::CustomPaint>({
                        .key = paintKey_,
                        .painter = std::move(painter),
                        .child = ui::SizedBox::expand(),
                    }),
                }),
            }),
        }),
    });
  }

 private:
  bool reduceMotion() {
    const ui::MediaQueryData* media = ui::MediaQuery::maybeOf(context());
    return media && media->disableAnimations;
  }
  bool mobileWindow() {
    const ui::MediaQueryData* media = ui::MediaQuery::maybeOf(context());
    return media && media->size.width < kMobileWindowWidth;
  }

  void onFirstFrame() {
    if (widget().props().removeNativeSplash) widget().props().removeNativeSplash();
    if (reduceMotion()) return scheduleEnd(kBootFastEndDelay, true);
    setState([this] { ready_ = true; });
    if (animation_) {
      startLogo();
    } else if (logoFailed_) {
      started_ = true;
      scheduleEnd(kBootFastEndDelay, true);
    }
  }

  void onLogoLoaded(BootLogoAnimationRef animation) {
    setState([&] { animation_ = std::move(animation); });
    if (ready_ && animation_) startLogo();
    if (!animation_) {
      logoFailed_ = true;
      if (ready_ && !started_) {
        started_ = true;
        scheduleEnd(kBootFastEndDelay, true);
      }
    }
  }

  void onLogoFailed(const std::exception_ptr& error) {
    reportLogoFailure(&widget().props().reportError, error);
    logoFailed_ = true;
    if (!started_ && ready_) {
      started_ = true;
      scheduleEnd(kBootFastEndDelay, true);
    }
  }

  void startLogo() {
    if (started_) return;
    started_ = true;
    cross_->forward().orCancel().ignore();
    logo_->forward().orCancel().ignore();
    scheduleEnd(kBootLogoDuration, false);
  }

  void scheduleEnd(ui::Duration delay, bool fast) {
    endTimer_.cancel();
    endTimer_ = ui::Timer::run(delay, [this, fast] { finish(fast); });
  }

  std::optional<ui::Rect> targetRect() const {
    BootLogoTransition* transition = widget().props().transition;
    return transition ? transition->targetRect() : std::nullopt;
  }

  // The end phase: waits (unless fast) up to 2000 ms for the header logo, then flies or fades.
  void finish(bool fast) {
    fast_ = fast;
    waited_ = ui::Duration(0);
    extraSteps_ = 0;
    if (fast || targetRect()) return leave();
    waitForTarget();
  }

  void waitForTarget() {
    if (waited_ >= kBootTargetWaitLimit) return leave();
    BootLogoTransition* transition = widget().props().transition;
    if (transition && transition->contentReady()) {
      if (mobileWindow() || extraSteps_ > 1) return leave();
      ++extraSteps_;
    }
    waitTimer_ = ui::Timer::run(kBootTargetWaitStep, [this] {
      waited_ += kBootTargetWaitStep;
      if (targetRect()) return leave();
      waitForTarget();
    });
  }

  std::optional<ui::Rect> logoRect() {
    auto* box = dynamic_cast<ui::RenderBox*>(context().findRenderObject());
    if (!box || !box->hasSize()) return std::nullopt;
    const ui::Rect square = bootLogoLayout(box->size()).square;
    return square.shift(box->localToGlobal(ui::Offset{0, 0}));
  }

  void leave() {
    const std::optional<ui::Rect> target = targetRect();
    const std::optional<ui::Rect> square = logoRect();
    if (fast_ || mobileWindow() || !target || !square) {
      fade_->forward().orCancel().ignore();
      return;
    }
    setState([&] { flightValues_ = bootFlightTransform(*target, *square); });
    flight_->forward().orCancel().ignore();
  }

  void end() {
    if (ended_ || !mounted()) return;
    ended_ = true;
    if (BootLogoTransition* transition = widget().props().transition) transition->finish();
    if (widget().props().onEnd) widget().props().onEnd();
  }

  std::unique_ptr<ui::AnimationController> cross_, logo_, flight_, fade_;
  std::unique_ptr<ui::Listenable> repaint_;
  std::vector<ui::Subscription> endListeners_;
  ui::KeyRef paintKey_ = ui::valueKey("AnimatedBootSplash");
  BootLogoAnimationRef animation_;
  bool ready_ = false, started_ = false, logoFailed_ = false;
  bool fast_ = false, ended_ = false;
  ui::Timer endTimer_, waitTimer_;
  ui::Duration waited_{0};
  int extraSteps_ = 0;
  BootFlight flightValues_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

double bootLogoSquareSide(ui::Size size) {
  return std::clamp(std::min(size.width, size.height) * 1.98, 585.0, 945.0);
}

BootLogoLayout bootLogoLayout(ui::Size size) {
  const double side = bootLogoSquareSide(size);
  const ui::Rect square = ui::Rect::fromLTWH((size.width - side) / 2, (size.height - side) / 2, side, side);
  const ui::Offset c = square.center();
  return {.still = ui::Rect::fromCenter(c, kStillLogoWidth, kStillLogoHeight), .square = square};
}

BootFlight bootFlightTransform(const ui::Rect& target, const ui::Rect& logoSquare) {
  const double m = std::min(target.width(), target.height());
  const double w = logoSquare.width();
  const double h = logoSquare.height();
  const double scale = m * kArtUnits / kDesignBox / w;
  return {.offset = {(target.left + target.width() / 2) - (logoSquare.left + w / 2) + 1 * w / kArtUnits * scale,
                     (target.top + target.height() / 2) - (logoSquare.top + h / 2) + 17 * h / kArtUnits * scale},
          .scale = scale};
}

void paintBootStillLogo(ui::Canvas& canvas, const ui::Rect& rect, double opacity) {
  // The mark: a ball in the app's orange with its seams, fitted into the box's height.
  const double radius = std::min(rect.width(), rect.height()) / 2 - 2;
  const ui::Offset c = rect.center();
  const int alpha = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
  canvas.drawCircle(c, radius, ui::Paint{.color = kLogoOrange.withAlpha(alpha)});
  const ui::Paint seam{.color = kLaunchColor.withAlpha(alpha), .style = ui::PaintingStyle::stroke,
                       .strokeWidth = std::max(2.0, radius / 14)};
  canvas.drawLine({c.dx - radius, c.dy}, {c.dx + radius, c.dy}, seam);
  canvas.drawLine({c.dx, c.dy - radius}, {c.dx, c.dy + radius}, seam);
  ui::Path curves;
  const double bend = radius * 0.55;
  curves.moveTo(c.dx - bend, c.dy - radius * 0.83);
  curves.quadraticBezierTo(c.dx - bend * 0.35, c.dy, c.dx - bend, c.dy + radius * 0.83);
  curves.moveTo(c.dx + bend, c.dy - radius * 0.83);
  curves.quadraticBezierTo(c.dx + bend * 0.35, c.dy, c.dx + bend, c.dy + radius * 0.83);
  canvas.drawPath(curves, seam);
}

std::unique_ptr<ui::State> AnimatedBootSplash::createState() const {
  return std::make_unique<AnimatedBootSplashState>();
}

}  // namespace hf
