#include "toolkit/widgets/gesture_detector.h"

#include <algorithm>

#include "toolkit/gestures/gesture_binding.h"

namespace ui {
namespace {

// Offers every down and trackpad pan/zoom start to the detector's recognizers with the
// transform into its space.
class RenderGestureListener final : public RenderProxyBoxWithHitTestBehavior {
 public:
  using OnDown = std::function<void(const PointerEvent&, const Matrix4&)>;
  explicit RenderGestureListener(HitTestBehavior behavior) : RenderProxyBoxWithHitTestBehavior(behavior) {}
  const char* typeName() const override { return "RenderGestureListener"; }
  void setOnDown(OnDown onDown) { onDown_ = std::move(onDown); }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override {
    const bool starts = event.type == PointerEvent::Type::down || event.type == PointerEvent::Type::panZoomStart;
    if (starts && onDown_) onDown_(event, entry.transform);
  }

 private:
  OnDown onDown_;
};

class GestureListenerWidget final : public SingleChildRenderObjectWidget {
 public:
  GestureListenerWidget(HitTestBehavior behavior, RenderGestureListener::OnDown onDown, WidgetRef child)
      : SingleChildRenderObjectWidget(nullptr, std::move(child)), behavior_(behavior), onDown_(std::move(onDown)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    auto render = std::make_unique<RenderGestureListener>(behavior_);
    render->setOnDown(onDown_);
    return render;
  }
  void updateRenderObject(BuildContext&, RenderObject& renderObject) const override {
    auto& render = static_cast<RenderGestureListener&>(renderObject);
    render.setBehavior(behavior_);
    render.setOnDown(onDown_);
  }

 private:
  HitTestBehavior behavior_;
  RenderGestureListener::OnDown onDown_;
};

class RawGestureDetectorState final : public StateOf<RawGestureDetector> {
 public:
  void initState() override { sync(); }
  void didUpdateWidget(const RawGestureDetector&) override { sync(); }
  void dispose() noexcept override {
    for (auto& [type, recognizer] : recognizers_) recognizer->dispose();
    recognizers_.clear();
  }
  WidgetRef build(BuildContext&) override {
    const auto& p = widget().props();
    const HitTestBehavior behavior = p.behavior.value_or(p.child ? HitTestBehavior::deferToChild : HitTestBehavior::translucent);
    return std::make_shared<GestureListenerWidget>(
        behavior, [this](const PointerEvent& down, const Matrix4& transform) { handleDown(down, transform); }, p.child);
  }

 private:
  // Keeps the factories' order: it is the order in which the recognizers join each arena.
  void sync() {
    std::vector<std::pair<std::type_index, std::unique_ptr<GestureRecognizer>>> next;
    for (const auto& factory : widget().props().gestures) {
      auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                             [&](const auto& entry) { return entry.first == factory->type() && entry.second; });
      std::unique_ptr<GestureRecognizer> recognizer = it != recognizers_.end() ? std::move(it->second) : factory->create();
      factory->configure(*recognizer);
      next.emplace_back(factory->type(), std::move(recognizer));
    }
    for (auto& [type, old] : recognizers_) {
      if (old) old->dispose();
    }
    recognizers_ = std::move(next);
  }
  void handleDown(const PointerEvent& down, const Matrix4& transform) {
    for (auto& [type, recognizer] : recognizers_) {
      if (down.type == PointerEvent::Type::panZoomStart) {
        recognizer->addPointerPanZoom(down, transform);
      } else {
        recognizer->addPointer(down, transform);
      }
    }
  }

  std::vector<std::pair<std::type_index, std::unique_ptr<GestureRecognizer>>> recognizers_;
};

template <class R>
std::shared_ptr<const GestureRecognizerFactory> factory(std::function<void(R&)> init) {
  return std::make_shared<GestureRecognizerFactoryWithHandlers<R>>([] { return std::make_unique<R>(); }, std::move(init));
}

class RenderPointerSignalListener final : public RenderProxyBoxWithHitTestBehavior {
 public:
  const char* typeName() const override { return "RenderPointerSignalListener"; }
  void set(std::function<void(const PointerEvent&)> handler, bool claim) {
    handler_ = std::move(handler);
    claim_ = claim;
  }
  void handleEvent(const PointerEvent& event, const HitTestEntry&) override {
    if (event.type != PointerEvent::Type::scroll || !handler_) return;
    if (!claim_) {
      handler_(event);
      return;
    }
    auto handler = handler_;
    GestureBinding::instance().pointerSignalResolver().registerCallback(event, [handler, event](const PointerEvent&) {
      handler(event);  // the event as this listener saw it (local position included)
    });
  }

 private:
  std::function<void(const PointerEvent&)> handler_;
  bool claim_ = true;
};

}  // namespace

std::unique_ptr<State> RawGestureDetector::createState() const { return std::make_unique<RawGestureDetectorState>(); }

WidgetRef GestureDetector::build(BuildContext&) const {
  const Props& p = props_;
  GestureFactories gestures;
  const auto devices = p.supportedDevices;
  if (p.onTapDown || p.onTapUp || p.onTap || p.onTapCancel || p.onSecondaryTapDown || p.onSecondaryTapUp ||
      p.onSecondaryTap || p.onSecondaryTapCancel || p.onTertiaryTapDown || p.onTertiaryTapUp || p.onTertiaryTap ||
      p.onTertiaryTapCancel) {
    gestures.push_back(factory<TapGestureRecognizer>([p, devices](TapGestureRecognizer& r) {
      r.onTapDown = p.onTapDown;
      r.onTapUp = p.onTapUp;
      r.onTap = p.onTap;
      r.onTapCancel = p.onTapCancel;
      r.onSecondaryTapDown = p.onSecondaryTapDown;
      r.onSecondaryTapUp = p.onSecondaryTapUp;
      r.onSecondaryTap = p.onSecondaryTap;
      r.onSecondaryTapCancel = p.onSecondaryTapCancel;
      r.onTertiaryTapDown = p.onTertiaryTapDown;
      r.onTertiaryTapUp = p.onTertiaryTapUp;
      r.onTertiaryTap = p.onTertiaryTap;
      r.onTertiaryTapCancel = p.onTertiaryTapCancel;
      r.supportedDevices = devices;
    }));
  }
  if (p.onDoubleTap || p.onDoubleTapDown || p.onDoubleTapCancel) {
    gestures.push_back(factory<DoubleTapGestureRecognizer>([p, devices](DoubleTapGestureRecognizer& r) {
      r.onDoubleTapDown = p.onDoubleTapDown;
      r.onDoubleTap = p.onDoubleTap;
      r.onDoubleTapCancel = p.onDoubleTapCancel;
      r.supportedDevices = devices;
    }));
  }
  if (p.onLongPressDown || p.onLongPressCancel || p.onLongPress || p.onLongPressStart || p.onLongPressMoveUpdate ||
      p.onLongPressEnd || p.onLongPressUp) {
    gestures.push_back(factory<LongPressGestureRecognizer>([p, devices](LongPressGestureRecognizer& r) {
      r.onLongPressDown = p.onLongPressDown;
      r.onLongPressCancel = p.onLongPressCancel;
      r.onLongPress = p.onLongPress;
      r.onLongPressStart = p.onLongPressStart;
      r.onLongPressMoveUpdate = p.onLongPressMoveUpdate;
      r.onLongPressEnd = p.onLongPressEnd;
      r.onLongPressUp = p.onLongPressUp;
      r.supportedDevices = devices;
    }));
  }
  auto drag = [dragStartBehavior = p.dragStartBehavior, devices](auto& r, const auto& down, const auto& start, const auto& update, const auto& end,
                             const auto& cancel) {
    r.onDown = down;
    r.onStart = start;
    r.onUpdate = update;
    r.onEnd = end;
    r.onCancel = cancel;
    r.dragStartBehavior = dragStartBehavior;
    r.supportedDevices = devices;
  };
  if (p.onVerticalDragDown || p.onVerticalDragStart || p.onVerticalDragUpdate || p.onVerticalDragEnd ||
      p.onVerticalDragCancel) {
    gestures.push_back(factory<VerticalDragGestureRecognizer>([p, drag](VerticalDragGestureRecognizer& r) {
      drag(r, p.onVerticalDragDown, p.onVerticalDragStart, p.onVerticalDragUpdate, p.onVerticalDragEnd, p.onVerticalDragCancel);
    }));
  }
  if (p.onHorizontalDragDown || p.onHorizontalDragStart || p.onHorizontalDragUpdate || p.onHorizontalDragEnd ||
      p.onHorizontalDragCancel) {
    gestures.push_back(factory<HorizontalDragGestureRecognizer>([p, drag](HorizontalDragGestureRecognizer& r) {
      drag(r, p.onHorizontalDragDown, p.onHorizontalDragStart, p.onHorizontalDragUpdate, p.onHorizontalDragEnd,
           p.onHorizontalDragCancel);
    }));
  }
  if (p.onPanDown || p.onPanStart || p.onPanUpdate || p.onPanEnd || p.onPanCancel) {
    gestures.push_back(factory<PanGestureRecognizer>([p, drag](PanGestureRecognizer& r) {
      drag(r, p.onPanDown, p.onPanStart, p.onPanUpdate, p.onPanEnd, p.onPanCancel);
    }));
  }
  if (p.onScaleStart || p.onScaleUpdate || p.onScaleEnd) {
    gestures.push_back(factory<ScaleGestureRecognizer>([p, devices](ScaleGestureRecognizer& r) {
      r.onStart = p.onScaleStart;
      r.onUpdate = p.onScaleUpdate;
      r.onEnd = p.onScaleEnd;
      r.dragStartBehavior = p.dragStartBehavior;
      r.supportedDevices = devices;
    }));
  }
  return make<RawGestureDetector>({.gestures = std::move(gestures), .behavior = p.behavior, .child = p.child});
}

std::unique_ptr<RenderObject> PointerSignalListener::createRenderObject(BuildContext&) const {
  auto render = std::make_unique<RenderPointerSignalListener>();
  render->set(props_.onPointerSignal, props_.claim);
  render->setBehavior(props_.behavior);
  return render;
}

void PointerSignalListener::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  auto& render = static_cast<RenderPointerSignalListener&>(renderObject);
  render.set(props_.onPointerSignal, props_.claim);
  render.setBehavior(props_.behavior);
}

}  // namespace ui
