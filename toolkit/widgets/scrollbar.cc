#include "toolkit/widgets/scrollbar.h"

#include <algorithm>

#include "toolkit/painting/canvas.h"
#include "toolkit/painting/paint.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/scroll_notification.h"
#include "toolkit/widgets/scrollable.h"

namespace ui {
namespace {

bool verticalOf(const ScrollMetrics& m) { return m.axis() == Axis::vertical; }

class ScrollbarPainter final : public CustomPainter {
 public:
  ScrollbarPainter(std::optional<ScrollMetrics> metrics, ScrollbarThemeData theme, bool visible, bool dragging)
      : metrics_(metrics), theme_(theme), visible_(visible), dragging_(dragging) {}
  void paint(Canvas& canvas, Size size) const override {
    if (!metrics_ || !visible_) return;
    const auto thumb = Scrollbar::thumbRect(*metrics_, size, theme_);
    if (!thumb) return;
    if (theme_.trackColor.alpha() > 0) {
      canvas.drawRect(Scrollbar::trackRect(*metrics_, size, theme_), Paint{.color = theme_.trackColor});
    }
    canvas.drawRRect(RRect::fromRectAndRadius(*thumb, Radius::circular(theme_.radius)),
                     Paint{.color = dragging_ ? theme_.thumbDragColor : theme_.thumbColor});
  }
  bool shouldRepaint(const CustomPainter& old) const override {
    const auto& o = static_cast<const ScrollbarPainter&>(old);
    const bool sameMetrics = o.metrics_.has_value() == metrics_.has_value() &&
                             (!metrics_ || (o.metrics_->pixels == metrics_->pixels &&
                                            o.metrics_->maxScrollExtent == metrics_->maxScrollExtent &&
                                            o.metrics_->viewportDimension == metrics_->viewportDimension));
    return !sameMetrics || !(o.theme_ == theme_) || o.visible_ != visible_ || o.dragging_ != dragging_;
  }
  std::optional<bool> hitTest(Offset) const override { return false; }  // the child below takes the pointer

 private:
  std::optional<ScrollMetrics> metrics_;
  ScrollbarThemeData theme_;
  bool visible_;
  bool dragging_;
};

class ScrollbarState final : public StateOf<Scrollbar> {
 public:
  void dispose() noexcept override { fade_.cancel(); }
  WidgetRef build(BuildContext& context) override {
    const ScrollbarThemeData theme = this->theme(context);
    const bool visible = metrics_ && (theme.thumbVisibility || showing_ || dragging_);
    return make<NotificationListener<ScrollNotification>>({
        .onNotification = [this](const ScrollNotification& n) { return handle(n); },
        .child = make<Listener>({
            .onPointerDown = [this](const PointerEvent& e) { pointerDown(e); },
            .onPointerMove = [this](const PointerEvent& e) { pointerMove(e); },
            .onPointerUp = [this](const PointerEvent&) { endDrag(); },
            .onPointerCancel = [this](const PointerEvent&) { endDrag(); },
            .behavior = HitTestBehavior::translucent,
            .child = make<CustomPaint>({
                .foregroundPainter = std::make_shared<ScrollbarPainter>(metrics_, theme, visible, dragging_),
                .child = widget().props().child,
            }),
        }),
    });
  }

 private:
  ScrollbarThemeData theme(BuildContext& context) const {
    ScrollbarThemeData theme = widget().props().theme.value_or(ScrollbarTheme::of(context));
    if (widget().props().thumbVisibility) theme.thumbVisibility = *widget().props().thumbVisibility;
    return theme;
  }
  bool handle(const ScrollNotification& n) {
    if (n.depth != 0) return false;
    if (auto* element = dynamic_cast<StatefulElement*>(n.context)) {
      scrollable_ = dynamic_cast<ScrollableState*>(&element->state());
    }
    const bool ended = dynamic_cast<const ScrollEndNotification*>(&n) != nullptr;
    setState([&] {
      metrics_ = n.metrics;
      showing_ = true;
    });
    fade_.cancel();
    if (ended) {
      fade_ = Timer::run(theme(context()).fadeDelay, [this] { setState([this] { showing_ = false; }); });
    }
    return false;
  }
  Size size() {
    auto* box = dynamic_cast<RenderBox*>(context().findRenderObject());
    return box && box->hasSize() ? box->size() : Size{};
  }
  void pointerDown(const PointerEvent& e) {
    if (!metrics_ || !scrollable_ || e.kind != PointerDeviceKind::mouse || e.buttons != kPrimaryButton) return;
    const ScrollbarThemeData t = theme(context());
    if (!(t.thumbVisibility || showing_)) return;
    const auto thumb = Scrollbar::thumbRect(*metrics_, size(), t);
    if (!thumb) return;
    if (thumb->contains(e.localPosition)) {
      setState([this] { dragging_ = true; });
      lastDrag_ = e.localPosition;
      return;
    }
    if (Scrollbar::trackRect(*metrics_, size(), t).contains(e.localPosition)) {
      // A click on the track pages towards it.
      const bool vertical = verticalOf(*metrics_);
      const double at = vertical ? e.localPosition.dy : e.localPosition.dx;
      const double thumbStart = vertical ? thumb->top : thumb->left;
      const double page = metrics_->viewportDimension * 0.8;
      ScrollPosition& position = scrollable_->position();
      const double sign = (metrics_->axisDirection == AxisDirection::up || metrics_->axisDirection == AxisDirection::left) ? -1 : 1;
      const double target = position.pixels() + (at < thumbStart ? -page : page) * sign;
      position.jumpTo(std::clamp(target, position.minScrollExtent(), position.maxScrollExtent()));
    }
  }
  void pointerMove(const PointerEvent& e) {
    if (!dragging_ || !metrics_ || !scrollable_) return;
    const ScrollbarThemeData t = theme(context());
    const auto thumb = Scrollbar::thumbRect(*metrics_, size(), t);
    if (!thumb) return;
    const bool vertical = verticalOf(*metrics_);
    const Rect track = Scrollbar::trackRect(*metrics_, size(), t);
    const double travel = (vertical ? track.height() - thumb->height() : track.width() - thumb->width());
    const double moved = vertical ? e.localPosition.dy - lastDrag_.dy : e.localPosition.dx - lastDrag_.dx;
    lastDrag_ = e.localPosition;
    if (travel <= 0) return;
    ScrollPosition& position = scrollable_->position();
    const double range = position.maxScrollExtent() - position.minScrollExtent();
    const double sign = (metrics_->axisDirection == AxisDirection::up || metrics_->axisDirection == AxisDirection::left) ? -1 : 1;
    position.jumpTo(std::clamp(position.pixels() + sign * moved * range / travel, position.minScrollExtent(),
                               position.maxScrollExtent()));
  }
  void endDrag() {
    if (dragging_) setState([this] { dragging_ = false; });
  }

  std::optional<ScrollMetrics> metrics_;
  ScrollableState* scrollable_ = nullptr;
  bool showing_ = false;
  bool dragging_ = false;
  Offset lastDrag_;
  Timer fade_;
};

}  // namespace

ScrollbarThemeData ScrollbarTheme::of(BuildContext& context) {
  auto* theme = context.dependOnInherited<ScrollbarTheme>();
  return theme ? theme->data_ : ScrollbarThemeData{};
}

std::unique_ptr<State> Scrollbar::createState() const { return std::make_unique<ScrollbarState>(); }

Rect Scrollbar::trackRect(const ScrollMetrics& m, Size size, const ScrollbarThemeData& t) {
  if (verticalOf(m)) {
    return Rect::fromLTWH(size.width - t.thickness - t.crossAxisMargin, t.mainAxisMargin, t.thickness,
                          std::max(0.0, size.height - 2 * t.mainAxisMargin));
  }
  return Rect::fromLTWH(t.mainAxisMargin, size.height - t.thickness - t.crossAxisMargin,
                        std::max(0.0, size.width - 2 * t.mainAxisMargin), t.thickness);
}

std::optional<Rect> Scrollbar::thumbRect(const ScrollMetrics& m, Size size, const ScrollbarThemeData& t) {
  const double range = m.maxScrollExtent - m.minScrollExtent;
  if (range <= 0 || m.viewportDimension <= 0) return std::nullopt;
  const Rect track = trackRect(m, size, t);
  const bool vertical = verticalOf(m);
  const double trackLength = vertical ? track.height() : track.width();
  const double content = range + m.viewportDimension;
  const double length = std::clamp(trackLength * m.viewportDimension / content, std::min(t.minThumbLength, trackLength), trackLength);
  double fraction = std::clamp((m.pixels - m.minScrollExtent) / range, 0.0, 1.0);
  if (m.axisDirection == AxisDirection::up || m.axisDirection == AxisDirection::left) fraction = 1 - fraction;
  const double start = fraction * (trackLength - length);
  return vertical ? Rect::fromLTWH(track.left, track.top + start, track.width(), length)
                  : Rect::fromLTWH(track.left + start, track.top, length, track.height());
}

}  // namespace ui
